// Menus made from menu templates: WinLoadMenu for a registered resource, WinCreateMenu for a
// template in hand. Each pull-down becomes a menu window of its own, hidden until it opens.
#pragma once

#include "pm/pmmenu.h"
#include "pm/pmres.h"

namespace pm::menus {

class MenuLoader {
  public:
    // A menu bar (MS_ACTIONBAR) with the items of the template.
    static HWND build(HWND parent, HWND owner, ULONG id, const MenuTemplate& menu);
    static bool fill(HWND menu, const std::vector<MenuItemTemplate>& items);
    static HWND pullDown(HWND owner, USHORT id, const std::vector<MenuItemTemplate>& items);
};

}  // namespace pm::menus
