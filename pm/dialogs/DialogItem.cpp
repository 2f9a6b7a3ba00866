/*
 * Works out once, in the constructor, what kind of control a window is, and keeps that as DLGC_
 * flags beside the window's style. The platform's own classes are recognised by name; any other
 * class is asked by message. The predicates read only these two stored values, so an item is a
 * snapshot, and a control that is enabled, hidden or restyled later needs a new one. Only the text
 * is fetched from the window at each call.
 */
#include "pm/dialogs/DialogItem.h"

#include <array>

#include "pm/dialogs/WindowText.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

namespace {

// Cannot be 0, because 0 is the proper code of a list box.
constexpr ULONG kUnknownClass = 0xFFFFFFFF;

std::string classNameOf(HWND hwnd) {
    std::array<char, 64> name{};
    if (WinQueryClassName(hwnd, LONG(name.size()), name.data()) <= 0) return {};
    return name.data();
}

ULONG buttonCode(ULONG style) {
    // The primary style is one number within the masked bits, not a set of flags, so it is
    // compared as a whole. Primary styles not named here count as check boxes.
    switch (style & BS_PRIMARYSTYLES) {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
            return DLGC_BUTTON | DLGC_PUSHBUTTON | ((style & BS_DEFAULT) ? DLGC_DEFAULT : 0);
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default:
            return DLGC_BUTTON | DLGC_CHECKBOX;
    }
}

}  // namespace

DialogItem::DialogItem(HWND hwnd)
    : hwnd_(hwnd), style_(WinQueryWindowULong(hwnd, QWL_STYLE)), code_(0) {
    std::string className = classNameOf(hwnd);
    code_ = codeOfPlatformClass(className);
    if (code_ == kUnknownClass) {
        code_ = LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr));
    }
}

ULONG DialogItem::codeOfPlatformClass(const std::string& className) const {
    if (className == WC_BUTTON) return buttonCode(style_);
    if (className == WC_STATIC) return DLGC_STATIC;
    if (className == WC_ENTRYFIELD) return DLGC_ENTRYFIELD;
    if (className == WC_SCROLLBAR) return DLGC_SCROLLBAR;
    if (className == WC_MLE) return DLGC_MLE;
    if (className == WC_LISTBOX) return 0;
    return kUnknownClass;
}

bool DialogItem::isPushButton() const {
    return (code_ & DLGC_PUSHBUTTON) != 0;
}

bool DialogItem::isDefaultButton() const {
    return isPushButton() && (code_ & DLGC_DEFAULT);
}

bool DialogItem::isRadioButton() const {
    return (code_ & DLGC_RADIOBUTTON) != 0;
}

// The DLGC_ flags do not tell automatic radio buttons from plain ones, so the style decides.
bool DialogItem::isAutoRadioButton() const {
    return isRadioButton() && (style_ & BS_PRIMARYSTYLES) == BS_AUTORADIOBUTTON;
}

// One flag is enough, as a class of another kind may answer with DLGC_PUSHBUTTON but not
// DLGC_BUTTON.
bool DialogItem::isButton() const {
    return (code_ & (DLGC_BUTTON | DLGC_PUSHBUTTON | DLGC_RADIOBUTTON | DLGC_CHECKBOX)) != 0;
}

bool DialogItem::isStatic() const {
    return (code_ & DLGC_STATIC) != 0;
}

// Looks at the item's own style bits only.
bool DialogItem::isUsable() const {
    return (style_ & WS_VISIBLE) && !(style_ & WS_DISABLED);
}

std::string DialogItem::text() const {
    return windowText(hwnd_);
}

}  // namespace pm::dialogs
