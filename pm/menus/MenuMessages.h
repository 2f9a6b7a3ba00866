// The MM_ messages by which programs read and change a menu's items.
#pragma once

#include "pm/pmmenu.h"

namespace pm::menus {

class MenuMessages {
  public:
    // Answers whether the message is one of them, and its result.
    static bool handle(HWND menu, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& result);

    // A changed menu repaints; a menu bar whose height no longer fits asks its frame for room.
    static void itemsChanged(HWND menu);
    // Destroys the submenu windows the menu holds (they are top-level windows of their own).
    static void destroySubmenus(HWND menu);
};

}  // namespace pm::menus
