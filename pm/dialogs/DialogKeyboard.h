// What the keys mean in a dialog, for the keys its items leave alone: Tab and Shift+Tab move
// between tab stops, the arrow keys within a group (choosing an automatic radio button as they
// reach it), Enter presses the focused push button or else the default one, Esc cancels, and a
// mnemonic letter (with Alt, or alone while the focus is on a button) chooses the item marked
// with it, or the item after a static text marked with it.
#pragma once

#include <optional>

#include "pm/dialogs/DialogItems.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

class DialogKeyboard {
  public:
    explicit DialogKeyboard(HWND dialog);

    // Acts on a WM_CHAR that reached the dialog; false when the key means nothing to it.
    bool handle(MPARAM mp1, MPARAM mp2);

  private:
    bool virtualKey(USHORT key, USHORT flags);
    bool moveToTabStop(bool backward);
    bool moveInGroup(bool backward);
    bool pressEnter();
    bool cancel();
    bool mnemonic(UCHAR character, bool withAlt);
    bool lettersChooseItems() const;
    void choose(HWND hwnd);
    static void click(HWND button);

    HWND dialog_;
    DialogItems items_;
    HWND focus_;
    std::optional<size_t> focusIndex_;
};

}  // namespace pm::dialogs
