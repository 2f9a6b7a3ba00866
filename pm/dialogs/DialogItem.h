// One item of a dialog as the dialog manager sees it when it moves the focus or presses a
// button: what kind of control it is, and whether it can take the focus now.
#pragma once

#include <string>

#include "pm/pmwin.h"

namespace pm::dialogs {

class DialogItem {
  public:
    explicit DialogItem(HWND hwnd);

    HWND hwnd() const { return hwnd_; }
    // The item's DLGC_ flags: worked out from the style of the platform's own controls, asked
    // with WM_QUERYDLGCODE of any other class.
    ULONG code() const { return code_; }

    bool isPushButton() const;
    bool isDefaultButton() const;
    bool isRadioButton() const;
    bool isAutoRadioButton() const;
    bool isButton() const;
    bool isStatic() const;
    bool isTabStop() const { return (style_ & WS_TABSTOP) != 0; }
    bool startsGroup() const { return (style_ & WS_GROUP) != 0; }
    // Visible and enabled, so that the user can reach it.
    bool isUsable() const;
    // A usable item that is not a static text or group box.
    bool canTakeFocus() const { return isUsable() && !isStatic(); }

    std::string text() const;

  private:
    ULONG codeOfPlatformClass(const std::string& className) const;

    HWND hwnd_;
    ULONG style_;
    ULONG code_;
};

}  // namespace pm::dialogs
