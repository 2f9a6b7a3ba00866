/*
 * Turns mouse, keyboard and button messages into presses, check changes and owner notifications. A
 * press starts in mouseDown or key, which set their flag and the hilite; endPress is the common
 * way out, whether the press completes or is cancelled by losing the focus, being disabled or
 * being destroyed. Only a completed press or BM_CLICK reaches click, which either posts a command
 * or changes the check and notifies the owner. Painting reads the resulting state, so each setter
 * redraws when its value changes.
 */
#include "pm/controls/ButtonControl.h"

#include "pm/controls/ButtonGroup.h"
#include "pm/controls/MnemonicText.h"
#include "pm/controls/ResourceName.h"
#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

bool isPlainKey(USHORT flags) {
    return !(flags & (KC_ALT | KC_CTRL));
}

}  // namespace

ButtonControl::ButtonControl(HWND hwnd, const CREATESTRUCT& /*create*/) : ControlWindow(hwnd) {}

bool ButtonControl::isRadio() const {
    return kind() == BS_RADIOBUTTON || kind() == BS_AUTORADIOBUTTON;
}

ULONG ButtonControl::dialogCode() const {
    switch (kind()) {
        case BS_PUSHBUTTON:
            // The default bit is read from the style at each query, so the answer follows what
            // setDefault last stored there.
            return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style() & BS_DEFAULT) ? DLGC_DEFAULT : 0);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return DLGC_BUTTON | DLGC_CHECKBOX;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default:
            return DLGC_BUTTON;
    }
}

MRESULT ButtonControl::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            return mouseDown();
        case WM_MOUSEMOVE:
            // Moves and releases count only after a press that began on this button; a pointer
            // merely passing over takes the default path.
            return pointerPress_ ? mouseMove(mp1) : defaultProcessing(msg, mp1, mp2);
        case WM_BUTTON1UP:
            return pointerPress_ ? mouseUp() : defaultProcessing(msg, mp1, mp2);
        case WM_CHAR:
            return key(mp1, mp2);
        case WM_SETFOCUS:
            focusChanged(SHORT1FROMMP(mp2) != FALSE);
            return nullptr;
        case WM_ENABLE:
            // Disabling the button in mid-press cancels the press, so the later release clicks
            // nothing.
            if (!SHORT1FROMMP(mp1)) endPress();
            redraw();
            return nullptr;
        case WM_DESTROY:
            // Gives back the mouse capture if a press is under way, then the bitmap, which this
            // control owns.
            endPress();
            dropPicture();
            return nullptr;
        case WM_SETWINDOWPARAMS: {
            // The default processing comes first so that the redraw shows the new text, not the
            // old one.
            MRESULT result = defaultProcessing(msg, mp1, mp2);
            redraw();
            return result;
        }
        case WM_QUERYDLGCODE:
            return MRFROMLONG(dialogCode());
        case WM_MATCHMNEMONIC:
            return MRFROMLONG(MnemonicText::matches(windowText(), CHAR1FROMMP(mp1)) ? TRUE : FALSE);
        case BM_CLICK:
            // A disabled button cannot be pressed, not even by its mnemonic.
            if (enabled()) click(false);
            return nullptr;
        case BM_QUERYCHECK:
            return MRFROMSHORT(check_);
        case BM_SETCHECK:
            return setCheck(SHORT1FROMMP(mp1));
        case BM_QUERYCHECKINDEX:
            return checkIndex();
        case BM_QUERYHILITE:
            return MRFROMLONG(hilite_ ? TRUE : FALSE);
        case BM_SETHILITE:
            return setHilite(SHORT1FROMMP(mp1) != FALSE);
        case BM_SETDEFAULT:
            return setDefault(SHORT1FROMMP(mp1) != FALSE);
        default:
            return defaultProcessing(msg, mp1, mp2);
    }
}

MRESULT ButtonControl::mouseDown() {
    if (!(style() & BS_NOPOINTERFOCUS)) WinSetFocus(HWND_DESKTOP, hwnd());
    // Moving the focus runs window procedures, and one of them may destroy this button; in that
    // case no capture is taken and no press begins.
    if (!alive()) return MRFROMLONG(TRUE);
    // With the capture, moves and the release arrive here even when the pointer has left the
    // button, which mouseMove and mouseUp depend on.
    WinSetCapture(HWND_DESKTOP, hwnd());
    pointerPress_ = true;
    setHilite(true);
    return MRFROMLONG(TRUE);
}

// While the button is held the face follows the pointer: pressed over the button, raised away
// from it, so that letting go elsewhere cancels the click.
MRESULT ButtonControl::mouseMove(MPARAM mp1) {
    // The casts to SHORT keep the sign: a pointer three pixels left of the button arrives as 65533
    // and must become -3 to count as outside.
    POINTL at{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    RECTL area = rect();
    setHilite(WinPtInRect(anchorBlock(), &area, &at) != FALSE);
    return MRFROMLONG(TRUE);
}

MRESULT ButtonControl::mouseUp() {
    // Must be read before endPress, which clears the hilite; mouseMove has kept it equal to
    // whether the pointer is over the button.
    bool inside = hilite_;
    endPress();
    if (inside) click(true);
    return MRFROMLONG(TRUE);
}

MRESULT ButtonControl::key(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    bool space = (flags & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_SPACE && isPlainKey(flags);
    if (!space) return defaultProcessing(WM_CHAR, mp1, mp2);
    if (!(flags & KC_KEYUP)) {
        // A held space bar repeats its key-down message; keyPress_ lets just the first one start a
        // press, and a press by the pointer is left alone.
        if (!keyPress_ && !pointerPress_) {
            keyPress_ = true;
            setHilite(true);
        }
    } else if (keyPress_) {
        // keyPress_ is gone if the focus was lost meanwhile, so letting go of the space bar then
        // does nothing. The press is ended before the click, and the owner is notified with the
        // button already raised.
        endPress();
        click(false);
    }
    return MRFROMLONG(TRUE);
}

void ButtonControl::focusChanged(bool gained) {
    if (!gained) endPress();
    redraw();
}

void ButtonControl::endPress() {
    // The capture is released only if this button still has it; another window may have taken it
    // since, and must keep it.
    if (pointerPress_ && WinQueryCapture(HWND_DESKTOP) == hwnd()) WinSetCapture(HWND_DESKTOP, 0);
    pointerPress_ = false;
    keyPress_ = false;
    setHilite(false);
}

// A user button is a push button its owner draws: a click is a command like any push button's.
void ButtonControl::click(bool byPointer) {
    if (kind() == BS_PUSHBUTTON || kind() == BS_USERBUTTON) {
        // BS_SYSCOMMAND wins over BS_HELP when both are set.
        ULONG msg = (style() & BS_SYSCOMMAND) ? WM_SYSCOMMAND
                    : (style() & BS_HELP)     ? WM_HELP
                                              : WM_COMMAND;
        if (HWND to = owner()) {
            // Posted, not sent: the owner handles the command after this handler has returned.
            // Without an owner the click has no effect.
            WinPostMsg(to, msg, MPFROMSHORT(id()),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, byPointer ? TRUE : FALSE));
        }
        return;
    }
    changeAutomaticCheck();
    // The check has changed by now, so an owner that asks BM_QUERYCHECK while handling BN_CLICKED
    // gets the new state.
    notifyOwner(BN_CLICKED);
}

void ButtonControl::changeAutomaticCheck() {
    switch (kind()) {
        case BS_AUTOCHECKBOX:
            setCheck(check_ ? 0 : 1);
            break;
        case BS_AUTO3STATE:
            // Steps 0, 1, 2 and back to 0: from 2, (2 + 1) % 3 is 0.
            setCheck(USHORT((check_ + 1) % 3));
            break;
        case BS_AUTORADIOBUTTON:
            for (HWND other : ButtonGroup(hwnd()).radioButtons()) {
                // The other radio buttons are separate windows and are cleared by message; this
                // one is checked last, through its own setter.
                if (other != hwnd()) WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(0), nullptr);
            }
            setCheck(1);
            break;
        default:
            break;
    }
}

MRESULT ButtonControl::setCheck(USHORT state) {
    USHORT previous = check_;
    if (kind() == BS_PUSHBUTTON) return MRFROMSHORT(0);
    // States above 2 count as checked: 5 is stored as 1. The plain check box is not held to 0 and
    // 1, so a 2 set by message stays 2.
    check_ = state > 2 ? 1 : state;
    if (check_ != previous) redraw();
    return MRFROMSHORT(previous);
}

MRESULT ButtonControl::setHilite(bool hilite) {
    bool previous = hilite_;
    hilite_ = hilite;
    // Redrawing on a change alone keeps pointer moves within the button from repainting it each
    // time.
    if (hilite_ != previous) redraw();
    return MRFROMLONG(previous ? TRUE : FALSE);
}

MRESULT ButtonControl::setDefault(bool isDefault) {
    if (kind() != BS_PUSHBUTTON) return MRFROMLONG(FALSE);
    ULONG old = style();
    ULONG updated = isDefault ? (old | BS_DEFAULT) : (old & ~BS_DEFAULT);
    if (updated != old) {
        WinSetWindowULong(hwnd(), QWL_STYLE, updated);
        redraw();
    }
    return MRFROMLONG(TRUE);
}

MRESULT ButtonControl::checkIndex() const {
    // The index counts radio buttons alone, from 0: in a group of three with the second checked,
    // each of them answers 1. Other buttons, and groups with none checked, answer -1 as a USHORT.
    if (!isRadio()) return MRFROMSHORT(USHORT(-1));
    SHORT index = 0;
    for (HWND radio : ButtonGroup(hwnd()).radioButtons()) {
        if (SHORT1FROMMR(WinSendMsg(radio, BM_QUERYCHECK, nullptr, nullptr)))
            return MRFROMSHORT(USHORT(index));
        ++index;
    }
    return MRFROMSHORT(USHORT(-1));
}

ULONG ButtonControl::drawState() const {
    ULONG state = 0;
    if (hilite_) state |= BDS_HILITED;
    if (!enabled()) state |= BDS_DISABLED;
    if (style() & BS_DEFAULT) state |= BDS_DEFAULT;
    return state;
}

HBITMAP ButtonControl::picture(HPS hps, std::optional<ULONG> name) {
    if (!name) return 0;
    // The name alone does not prove a hit, because dropPicture leaves pictureId_ as it was. A
    // failed load leaves picture_ at 0, so the next paint tries again.
    if (picture_ && pictureId_ == *name) return picture_;
    dropPicture();
    picture_ = GpiLoadBitmap(hps, 0, *name, 0, 0);
    pictureId_ = *name;
    return picture_;
}

void ButtonControl::dropPicture() {
    if (picture_) GpiDeleteBitmap(picture_);
    picture_ = 0;
}

void ButtonControl::paint() {
    HPS hps = WinBeginPaint(hwnd(), 0, nullptr);
    if (!hps) return;
    if (kind() == BS_USERBUTTON) {
        // The owner gets the state to draw and the state last drawn; pressing an enabled,
        // non-default button gives BDS_HILITED and 0. The record is on the stack and hps ends with
        // this paint, so neither may be kept.
        USERBUTTON record{hwnd(), hps, drawState(), paintedState_};
        paintedState_ = record.fsState;
        notifyOwner(BN_PAINT, &record);
    } else {
        std::string text = windowText();
        // Text that yields no number leaves name empty, and the button then shows it as an
        // ordinary label.
        std::optional<ULONG> name =
            (style() & BS_BITMAP) ? ResourceName::number(text) : std::nullopt;
        ButtonLook look{style(),   check_, hilite_,          focused(),
                        enabled(), text,   name.has_value(), picture(hps, name)};
        ButtonPainter(hps, rect(), look).paint();
    }
    WinEndPaint(hps);
}

}  // namespace pm::controls
