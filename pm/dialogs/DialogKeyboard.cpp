/*
 * Turns one WM_CHAR into a move of the focus, a click on a button or a posted cancel. The items
 * and the focus are read once, in the constructor, so an object serves a single key. A key is
 * tried first as a virtual key, then as a mnemonic. True tells WinDefDlgProc that the key is used
 * up; false lets it go on to the frame procedure.
 */
#include "pm/dialogs/DialogKeyboard.h"

#include "pm/controls/MnemonicText.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

// The index needs the items and the focus, so those members must stay declared before it. It is
// empty when the focus is on the dialog itself, on a frame control or outside the dialog.
DialogKeyboard::DialogKeyboard(HWND dialog)
    : dialog_(dialog),
      items_(dialog),
      focus_(WinQueryFocus(HWND_DESKTOP)),
      focusIndex_(items_.indexOf(focus_)) {}

bool DialogKeyboard::handle(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    // Acting on the release as well would move the focus twice for one keystroke.
    if (flags & KC_KEYUP) return false;
    if ((flags & KC_VIRTUALKEY) && virtualKey(SHORT2FROMMP(mp2), flags)) return true;
    USHORT character = SHORT1FROMMP(mp2);
    // A mnemonic has to fit a UCHAR; the space and the control characters below it are none.
    if (!(flags & KC_CHAR) || (flags & KC_CTRL) || character <= ' ' || character > 0xFF)
        return false;
    return mnemonic(UCHAR(character), (flags & KC_ALT) != 0);
}

bool DialogKeyboard::virtualKey(USHORT key, USHORT flags) {
    bool shift = flags & KC_SHIFT;
    if (flags & (KC_CTRL | KC_ALT)) return false;
    switch (key) {
        case VK_TAB:
            return moveToTabStop(shift);
        case VK_BACKTAB:
            return moveToTabStop(true);
        case VK_LEFT:
        case VK_UP:
            return moveInGroup(true);
        case VK_RIGHT:
        case VK_DOWN:
            return moveInGroup(false);
        case VK_ENTER:
        case VK_NEWLINE:
            return pressEnter();
        case VK_ESC:
            return cancel();
        default:
            return false;
    }
}

bool DialogKeyboard::moveToTabStop(bool backward) {
    HWND target = items_.enumerate(focus_, backward ? EDI_PREVTABITEM : EDI_NEXTTABITEM);
    // The key counts as used even when there is nowhere to go.
    if (target && target != focus_) WinSetFocus(HWND_DESKTOP, target);
    return true;
}

bool DialogKeyboard::moveInGroup(bool backward) {
    if (!focusIndex_) return false;
    HWND target = items_.enumerate(focus_, backward ? EDI_PREVGROUPITEM : EDI_NEXTGROUPITEM);
    if (!target || target == focus_) return true;
    WinSetFocus(HWND_DESKTOP, target);
    if (DialogItem(target).isAutoRadioButton()) click(target);
    return true;
}

// A usable focused push button wins over the default one. From any other item Enter goes to the
// default button, and without one the key is passed on.
bool DialogKeyboard::pressEnter() {
    if (focusIndex_) {
        const DialogItem& focused = items_.all()[*focusIndex_];
        if (focused.isPushButton() && focused.isUsable()) {
            click(focused.hwnd());
            return true;
        }
    }
    HWND button = items_.defaultButton();
    if (!button) return false;
    click(button);
    return true;
}

// Cancel comes as if from a push button with the identifier DID_CANCEL, so that a dialog treats
// Esc exactly like its Cancel button.
bool DialogKeyboard::cancel() {
    WinPostMsg(dialog_, WM_COMMAND, MPFROMSHORT(USHORT(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    return true;
}

bool DialogKeyboard::mnemonic(UCHAR character, bool withAlt) {
    if (!withAlt && !lettersChooseItems()) return false;
    const auto& all = items_.all();
    if (all.empty()) return false;
    // The search starts after the focused item and tries that one last, so pressing a letter again
    // moves on among the items that share it. With five items and the focus on 3 the order is 4,
    // 0, 1, 2, 3.
    size_t start = focusIndex_ ? *focusIndex_ + 1 : 0;
    for (size_t step = 0; step < all.size(); ++step) {
        size_t index = (start + step) % all.size();
        const DialogItem& item = all[index];
        if (!item.isUsable() || !controls::MnemonicText::matches(item.text(), character)) continue;
        HWND target = item.isStatic() ? items_.focusableAfter(index) : item.hwnd();
        if (!target) continue;
        choose(target);
        return true;
    }
    return false;
}

// Entry fields and list boxes take letters as input; a letter reaches the dialog as a mnemonic
// only from a button, a static text or the dialog itself.
bool DialogKeyboard::lettersChooseItems() const {
    if (!focusIndex_) return true;
    const DialogItem& focused = items_.all()[*focusIndex_];
    return focused.isButton() || focused.isStatic();
}

// Clicks every kind of button, while the arrow keys click automatic radio buttons only.
void DialogKeyboard::choose(HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (DialogItem(hwnd).isButton()) click(hwnd);
}

// Sent, not posted, so the button handles the click before the key is done.
void DialogKeyboard::click(HWND button) {
    WinSendMsg(button, BM_CLICK, MPFROMSHORT(TRUE), nullptr);
}

}  // namespace pm::dialogs
