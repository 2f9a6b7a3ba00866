/*
 * Runs one font dialog from the caller's record to the answer. show checks the record, the
 * constructor copies what the dialog needs, and run builds and places the window, loops until it
 * is dismissed and then writes the result. During the loop, procedure hands notifications to the
 * handlers for family, style and size, which change choice_ and redraw the sample. The answer
 * comes from choice_, not from the controls, so a handler must update it before anything is shown.
 * filling_ has to be set around changes the dialog makes to its own controls, or they would come
 * back as choices.
 */
#include "pm/dialogs/FontDialog.h"

#include <algorithm>
#include <sstream>

#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"
#include "pm/dialogs/DialogBuilder.h"
#include "pm/dialogs/DialogPlacement.h"
#include "pm/dialogs/DialogUnits.h"
#include "pm/dialogs/FontDialogSample.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/dialogs/WindowText.h"
#include "pm/gpi/Font.h"
#include "pm/gpi/FontAttributes.h"
#include "pm/pmctls.h"
#include "pm/pmframe.h"

namespace pm::dialogs {

namespace {

// A record with a bit outside this set is refused by isAcceptable.
constexpr ULONG kKnownFlags = FNTS_CENTER | FNTS_INITFROMFATTRS;
// Shared by the captions and the group box, since control never has to tell them apart.
constexpr USHORT kLabel = 0xFFFF;
constexpr const char* kDefaultTitle = "Font";
constexpr const char* kDefaultPreview = "abcdABCD";
constexpr int kCommonSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
// The order is the index styleName computes, bold counting 1 and italic 2. The same texts are what
// selectText searches for in the style list.
constexpr const char* kStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};

// Returns false so that a check can set the thread's error and fail in one statement.
bool refuse(ERRORID error) {
    core::currentThread().lastError = error;
    return false;
}

bool isKnownSize(ULONG cbSize) {
    return cbSize == sizeof(FONTDLG) || cbSize == FONTDLG_PLATFORMSIZE;
}

// The record is read only once its size says that it is one.
bool isAcceptable(HWND parent, HWND owner, const FONTDLG* record) {
    if (!record || !isKnownSize(record->cbSize)) return refuse(PMERR_PARAMETER_OUT_OF_RANGE);
    if (record->fl & ~kKnownFlags) return refuse(PMERR_INVALID_FLAG);
    // The family buffer is optional, but one that is given must have room for a whole face name.
    if (record->pszFamilyname && record->usFamilyBufLen < FACESIZE)
        return refuse(PMERR_PARAMETER_OUT_OF_RANGE);
    // An owner of 0 is allowed. A parent of 0 does not get here, as show has replaced it with the
    // desktop.
    if (!WinIsWindow(0, parent) || (owner && !WinIsWindow(0, owner)))
        return refuse(PMERR_INVALID_HWND);
    return true;
}

// The resolution the chosen font is sized for: the presentation space's, else the screen's.
bool resolutionOf(HPS hps, double& dotsPerInch) {
    // The screen's value also stands when the device reports no positive resolution.
    dotsPerInch = gpi::Font::dotsPerInch;
    if (!hps) return true;
    FONTMETRICS metrics{};
    if (!GpiQueryFontMetrics(hps, sizeof metrics, &metrics))
        return refuse(PMERR_PARAMETER_OUT_OF_RANGE);
    if (metrics.sYDeviceRes > 0) dotsPerInch = metrics.sYDeviceRes;
    return true;
}

// A FATTRS names its face in at most FACESIZE - 1 bytes, and face names reach fontconfig as
// they are, so only such families can be chosen.
bool isNameable(const std::string& family) {
    return family.size() < size_t(FACESIZE) &&
           std::all_of(family.begin(), family.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Words that are not sizes are dropped and the caller's order is kept: "8 abc 10.5" gives 8 and
// 10.5. A null list, or one without a single usable size, gives the common sizes.
std::vector<FIXED> sizesOf(PCSZ list) {
    std::vector<FIXED> sizes;
    std::istringstream words(list ? list : "");
    std::string word;
    while (words >> word) {
        if (auto points = FontDialogChoice::parsePoints(word)) sizes.push_back(*points);
    }
    if (sizes.empty()) {
        for (int points : kCommonSizes) sizes.push_back(MAKEFIXED(SHORT(points), 0));
    }
    return sizes;
}

std::string styleName(USHORT style) {
    return kStyleNames[((style & FATTR_SEL_BOLD) ? 1 : 0) + ((style & FATTR_SEL_ITALIC) ? 2 : 0)];
}

// Negative when nothing is selected, which each caller tests before it uses the index.
SHORT selectionOf(HWND dialog, USHORT list) {
    return SHORT(SHORT1FROMMR(WinSendDlgItemMsg(dialog, list, LM_QUERYSELECTION,
                                                MPFROMSHORT(USHORT(LIT_FIRST)), nullptr)));
}

// The buffer suits the texts the dialog puts in: families shorter than FACESIZE, as isNameable
// demands, and short size texts.
std::string itemText(HWND dialog, USHORT list, SHORT index) {
    char text[64] = "";
    WinSendDlgItemMsg(dialog, list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), sizeof text),
                      text);
    return text;
}

// Selects the item with exactly this text, or none.
void selectText(HWND dialog, USHORT list, const std::string& text) {
    const auto found = SHORT(SHORT1FROMMR(WinSendDlgItemMsg(
        dialog, list, LM_SEARCHSTRING, MPFROM2SHORT(0, USHORT(LIT_FIRST)), MPFROMP(text.c_str()))));
    // A search without a match gives a negative index, and passing it on with FALSE clears the
    // selection instead of leaving an old one.
    WinSendDlgItemMsg(dialog, list, LM_SELECTITEM, MPFROMSHORT(USHORT(found)),
                      MPFROMSHORT(found >= 0 ? TRUE : FALSE));
}

DialogItemPlan item(PCSZ windowClass, const std::string& text, ULONG style, const RECTL& rect,
                    USHORT id) {
    return {windowClass, text, WS_VISIBLE | style, rect, id, nullptr};
}

}  // namespace

HWND FontDialog::show(HWND parent, HWND owner, PFONTDLG record) {
    if (!parent) parent = HWND_DESKTOP;
    if (!isAcceptable(parent, owner, record)) {
        // lReturn may be written only when the size shows that the record has such a field.
        // Otherwise the error is told by the return value and the thread's last error alone.
        if (record && isKnownSize(record->cbSize)) record->lReturn = LONG(DID_ERROR);
        return 0;
    }
    double dotsPerInch = 0;
    if (!resolutionOf(record->hpsScreen, dotsPerInch)) {
        record->lReturn = LONG(DID_ERROR);
        return 0;
    }
    // It must be owned by a shared_ptr before the window exists, because procedure calls
    // shared_from_this on WM_INITDLG. The private constructor rules out make_shared.
    std::shared_ptr<FontDialog> dialog(new FontDialog(*record, dotsPerInch));
    return dialog->run(parent, owner, *record);
}

// Titles, sizes and colours are taken over here, with a default for each null pointer or zero
// colour, so the dialog does not go back to the record while it runs.
FontDialog::FontDialog(const FONTDLG& record, double dotsPerInch)
    : choice_(FontDialogChoice::initial(record, dotsPerInch)),
      dotsPerInch_(dotsPerInch),
      flags_(record.fl),
      position_{record.x, record.y},
      title_(record.pszTitle ? record.pszTitle : kDefaultTitle),
      preview_(record.pszPreview ? record.pszPreview : kDefaultPreview),
      sizes_(sizesOf(record.pszPtSizeList)),
      foreground_(record.clrFore ? record.clrFore : CLR_BLACK),
      background_(record.clrBack ? record.clrBack : SYSCLR_WINDOW) {}

// The caller's record is written only after the dialog has ended, and only what the user
// confirmed goes into it.
HWND FontDialog::run(HWND parent, HWND owner, FONTDLG& record) {
    HWND hwnd = build(parent, owner);
    if (!hwnd) {
        record.lReturn = LONG(DID_ERROR);
        return 0;
    }
    place(hwnd, owner);
    const ULONG result = ModalLoop::run(hwnd);
    // The loop may end with the window already gone, so it is destroyed only if it still exists.
    if (WinIsWindow(0, hwnd)) WinDestroyWindow(hwnd);
    if (result == DID_ERROR) {
        record.lReturn = LONG(DID_ERROR);
        return 0;
    }
    // Sized for the caller's resolution, unlike the sample. After a cancel the record's font
    // fields stay as they came.
    if (result == DID_OK) choice_.answer(record, dotsPerInch_);
    // Whatever ended the dialog other than OK or an error is reported as a cancel.
    record.lReturn = LONG(result == DID_OK ? DID_OK : DID_CANCEL);
    // The window no longer exists at this point; the nonzero value says that the dialog ran, and
    // lReturn says how it ended.
    return hwnd;
}

// Laid out in dialog units, like the dialogs of templates.
HWND FontDialog::build(HWND parent, HWND owner) {
    const DialogUnits units = DialogUnits::ofDialogFont();
    auto at = [&](LONG x, LONG y, LONG cx, LONG cy) { return units.toPixels(x, y, cx, cy); };
    constexpr ULONG label = SS_TEXT | DT_LEFT | DT_VCENTER, stop = WS_TABSTOP | WS_GROUP;
    DialogPlan plan;
    plan.parent = parent;
    plan.owner = owner;
    plan.title = title_;
    plan.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    plan.clientSize = {units.toPixelsX(262), units.toPixelsY(174)};
    plan.procedure = procedure;
    // Positions count from the bottom left, so the buttons at y = 4 are lowest and the captions at
    // y = 160 highest. Cancel has no WS_GROUP and so shares the group of OK, which lets the arrow
    // keys move between the two.
    plan.items = {
        item(WC_STATIC, "Family:", label, at(6, 160, 120, 8), kLabel),
        item(WC_LISTBOX, "", stop, at(6, 76, 122, 84), kFamilyList),
        item(WC_STATIC, "Style:", label, at(134, 160, 70, 8), kLabel),
        item(WC_LISTBOX, "", stop, at(134, 108, 70, 52), kStyleList),
        item(WC_STATIC, "Size:", label, at(210, 160, 46, 8), kLabel),
        item(WC_ENTRYFIELD, "", stop | ES_MARGIN | ES_AUTOSCROLL, at(212, 148, 42, 8), kSizeField),
        item(WC_LISTBOX, "", stop, at(210, 76, 46, 68), kSizeList),
        item(WC_STATIC, "Sample", SS_GROUPBOX, at(6, 24, 250, 48), kLabel),
        item(FontDialogSample::kClassName, preview_, 0, at(12, 28, 238, 34), kSample),
        item(WC_BUTTON, "OK", stop | BS_PUSHBUTTON | BS_DEFAULT, at(6, 4, 40, 14), USHORT(DID_OK)),
        item(WC_BUTTON, "Cancel", WS_TABSTOP | BS_PUSHBUTTON, at(50, 4, 40, 14),
             USHORT(DID_CANCEL)),
    };
    // The pointer passed here comes back as mp2 of WM_INITDLG, where procedure picks it up.
    return DialogBuilder::build(plan, this).hwnd;
}

void FontDialog::place(HWND dialog, HWND owner) const {
    if (flags_ & FNTS_CENTER) {
        DialogPlacement::centre(dialog, owner);
    } else {
        // SWP_MOVE alone makes the call ignore the zero width and height and leave the window's
        // order as it is.
        WinSetWindowPos(dialog, 0, position_.x, position_.y, 0, 0, SWP_MOVE);
    }
}

MRESULT FontDialog::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        auto* dialog = static_cast<FontDialog*>(mp2);
        // Attached before the controls are filled, so that the notifications this raises find the
        // dialog and are dropped by control.
        core::WindowStates::attach(hwnd, dialog->shared_from_this());
        dialog->initialize(hwnd);
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kFamilyList));
        // TRUE tells the system that the focus has been set and must not be moved to the first
        // control.
        return MRFROMLONG(TRUE);
    }
    // Nothing is found for messages that come before WM_INITDLG; they go to the default procedure.
    const auto dialog = core::WindowStates::find<FontDialog>(hwnd);
    if (dialog && msg == WM_CONTROL) {
        dialog->control(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return nullptr;
    }
    // Only OK needs a check first. Cancel falls through to WinDefDlgProc, which dismisses the
    // dialog with the command's identifier.
    if (dialog && msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_OK) {
        // A size that is not one keeps the dialog up until the user corrects it.
        if (!FontDialogChoice::parsePoints(windowText(WinWindowFromID(hwnd, kSizeField)))) {
            WinAlarm(HWND_DESKTOP, WA_ERROR);
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, kSizeField));
            return nullptr;
        }
        WinDismissDlg(hwnd, DID_OK);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The three fills run muted and the sample is drawn once afterwards, when fillStyles has settled
// the style.
void FontDialog::initialize(HWND dialog) {
    filling_ = true;
    fillFamilies(dialog);
    fillStyles(dialog);
    fillSizes(dialog);
    filling_ = false;
    showSample(dialog);
}

void FontDialog::fillFamilies(HWND dialog) const {
    for (const std::string& family : gpi::FontAttributes::families()) {
        if (!isNameable(family)) continue;
        WinSendDlgItemMsg(dialog, kFamilyList, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)),
                          MPFROMP(family.c_str()));
    }
    // A family that is not in the list leaves nothing selected, while choice_ keeps its name.
    selectText(dialog, kFamilyList, choice_.family());
}

// The family's styles, with the one closest to the current choice selected: the same, else
// without italic, else regular.
void FontDialog::fillStyles(HWND dialog) {
    // Runs again for each family chosen, so the previous family's styles have to go first.
    WinSendDlgItemMsg(dialog, kStyleList, LM_DELETEALL, nullptr, nullptr);
    const std::vector<USHORT> styles = gpi::FontAttributes::stylesOf(choice_.family());
    for (USHORT style : styles) {
        const std::string name = styleName(style);
        const auto index = SHORT(
            SHORT1FROMMR(WinSendDlgItemMsg(dialog, kStyleList, LM_INSERTITEM,
                                           MPFROMSHORT(USHORT(LIT_END)), MPFROMP(name.c_str()))));
        // The style bits travel with the item as its handle, so styleChosen reads them back
        // without parsing the name or relying on the item's position.
        WinSendDlgItemMsg(dialog, kStyleList, LM_SETITEMHANDLE, MPFROMSHORT(USHORT(index)),
                          MPFROMLONG(style));
    }
    USHORT kept = 0;
    // With Bold Italic chosen and a family that has only Regular and Bold, the first try fails and
    // the second, without italic, keeps Bold.
    for (USHORT wanted : {choice_.style(), USHORT(choice_.style() & ~FATTR_SEL_ITALIC)}) {
        if (std::find(styles.begin(), styles.end(), wanted) != styles.end()) {
            kept = wanted;
            break;
        }
    }
    // The reduced style replaces the choice, so going back to a family with italics does not bring
    // the italic back.
    choice_.setStyle(kept);
    selectText(dialog, kStyleList, styleName(kept));
}

void FontDialog::fillSizes(HWND dialog) const {
    for (FIXED size : sizes_) {
        const std::string text = FontDialogChoice::formatPoints(size);
        WinSendDlgItemMsg(dialog, kSizeList, LM_INSERTITEM, MPFROMSHORT(USHORT(LIT_END)),
                          MPFROMP(text.c_str()));
    }
    const std::string shown = FontDialogChoice::formatPoints(choice_.pointSize());
    WinSetDlgItemText(dialog, kSizeField, shown.c_str());
    // A size outside the list, such as 13 among the common sizes, still shows in the field but
    // selects no item.
    selectText(dialog, kSizeList, shown);
}

// What the dialog changes itself while it fills or follows one control is not a choice of the
// user's.
void FontDialog::control(HWND dialog, USHORT id, USHORT code) {
    if (filling_) return;
    if (id == kFamilyList && code == LN_SELECT) {
        familyChosen(dialog);
    } else if (id == kStyleList && code == LN_SELECT) {
        styleChosen(dialog);
    } else if (id == kSizeList && code == LN_SELECT) {
        sizeChosen(dialog);
    } else if (id == kSizeField && code == EN_CHANGE) {
        sizeTyped(dialog);
    }
}

void FontDialog::familyChosen(HWND dialog) {
    const SHORT index = selectionOf(dialog, kFamilyList);
    if (index < 0) return;
    // The family must be set before fillStyles, which asks for the styles of choice_.family(). Its
    // new selection would otherwise arrive here as a style choice, hence filling_.
    choice_.setFamily(itemText(dialog, kFamilyList, index));
    filling_ = true;
    fillStyles(dialog);
    filling_ = false;
    showSample(dialog);
}

void FontDialog::styleChosen(HWND dialog) {
    const SHORT index = selectionOf(dialog, kStyleList);
    if (index < 0) return;
    choice_.setStyle(USHORT(LONGFROMMR(WinSendDlgItemMsg(dialog, kStyleList, LM_QUERYITEMHANDLE,
                                                         MPFROMSHORT(USHORT(index)), nullptr))));
    showSample(dialog);
}

void FontDialog::sizeChosen(HWND dialog) {
    const SHORT index = selectionOf(dialog, kSizeList);
    if (index < 0) return;
    const std::string text = itemText(dialog, kSizeList, index);
    const auto points = FontDialogChoice::parsePoints(text);
    if (!points) return;
    choice_.setPointSize(*points);
    // Writing the field raises EN_CHANGE, which would run sizeTyped and select in the list again.
    filling_ = true;
    WinSetDlgItemText(dialog, kSizeField, text.c_str());
    filling_ = false;
    showSample(dialog);
}

void FontDialog::sizeTyped(HWND dialog) {
    const auto points =
        FontDialogChoice::parsePoints(windowText(WinWindowFromID(dialog, kSizeField)));
    // A text that is no size yet, such as an emptied field, leaves the last good size and its
    // sample in place.
    if (!points) return;
    choice_.setPointSize(*points);
    filling_ = true;
    // The number is formatted anew, so that a typed "12.0" selects the item "12".
    selectText(dialog, kSizeList, FontDialogChoice::formatPoints(*points));
    filling_ = false;
    showSample(dialog);
}

// The sample shows the font as the screen draws it.
void FontDialog::showSample(HWND dialog) const {
    // The screen's resolution is used instead of dotsPerInch_, which may belong to a printer and
    // would make the sample far too large.
    FontDialogSample::show(WinWindowFromID(dialog, kSample),
                           choice_.attributes(gpi::Font::dotsPerInch), foreground_, background_);
}

}  // namespace pm::dialogs

HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntdlg) {
    return pm::dialogs::FontDialog::show(hwndParent, hwndOwner, pfntdlg);
}
