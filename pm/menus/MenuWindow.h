// The WC_MENU window procedure: menu bars, pull-downs, the system menu, the window buttons and
// pop-ups are all menu windows; a menu bar style (MS_ACTIONBAR) lays the items out in rows.
#pragma once

#include "pm/pmmenu.h"

namespace pm::menus {

class MenuWindow {
  public:
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // The height a menu bar needs at a width, for the frame that lays it out.
    static LONG barHeight(HWND menu, LONG width);
    // The menu-bar item whose mnemonic is the character, or -1.
    static int mnemonicItem(HWND menu, UCHAR character);

  private:
    static MRESULT create(HWND hwnd, const CREATESTRUCT* create);
    static MRESULT destroy(HWND hwnd);
    static MRESULT buttonDown(HWND hwnd, ULONG msg, MPARAM mp1);
    static bool forwardToSession(HWND hwnd, ULONG msg, MPARAM mp1);
};

}  // namespace pm::menus
