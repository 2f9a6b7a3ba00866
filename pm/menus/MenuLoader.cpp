/*
 * Turns a menu template into windows. build() makes the bar and fill() sends it one MM_INSERTITEM
 * per item; for an item with a submenu, fill() first calls pullDown(), which makes a menu window
 * and fills it in turn, so the nesting of the template becomes recursion. A failure at some depth
 * travels back up as false or 0, and each level destroys the menu it had begun. WinLoadMenu and
 * WinCreateMenu settle the parent, owner and identifier before they call build().
 */
#include "pm/menus/MenuLoader.h"

#include "pm/core/ResourceRegistry.h"
#include "pm/core/ThreadContext.h"
#include "pm/pmframe.h"

namespace pm::menus {

HWND MenuLoader::pullDown(HWND owner, USHORT id, const std::vector<MenuItemTemplate>& items) {
    HWND menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, id,
                                nullptr, nullptr);
    if (!menu) return 0;
    if (!fill(menu, items)) {
        WinDestroyWindow(menu);
        return 0;
    }
    return menu;
}

bool MenuLoader::fill(HWND menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& t : items) {
        MENUITEM item{MIT_END, t.style, t.attribute, t.id, 0, 0};
        // A template item counts as a submenu if it has child items or the style alone; with the
        // style alone it gets an empty pull-down.
        if (!t.submenu.empty() || (t.style & MIS_SUBMENU)) {
            item.afStyle |= MIS_SUBMENU;
            item.hwndSubMenu = pullDown(menu, t.id, t.submenu);
            if (!item.hwndSubMenu) return false;
        }
        // MenuModel::insert keeps the text only of MIS_TEXT items, so a plain item must have the
        // style set here or it would lose its label.
        if (!(item.afStyle & (MIS_BITMAP | MIS_SEPARATOR))) item.afStyle |= MIS_TEXT;
        SHORT at =
            SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, &item, const_cast<char*>(t.text.c_str())));
        if (at == MIT_ERROR) return false;
    }
    return true;
}

HWND MenuLoader::build(HWND parent, HWND owner, ULONG id, const MenuTemplate& menu) {
    HWND bar = WinCreateWindow(parent, WC_MENU, nullptr, MS_ACTIONBAR, 0, 0, 0, 0, owner, HWND_TOP,
                               id, nullptr, nullptr);
    if (!bar) return 0;
    if (!fill(bar, menu.items)) {
        WinDestroyWindow(bar);
        return 0;
    }
    return bar;
}

}  // namespace pm::menus

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    const auto* menu = pm::core::ResourceRegistry::instance().find<pm::MenuTemplate>(hmod, idMenu);
    if (!menu) return pm::core::fail<HWND>(PMERR_RESOURCE_NOT_FOUND);
    if (!hwndFrame) hwndFrame = HWND_OBJECT;
    if (!WinIsWindow(0, hwndFrame)) return pm::core::fail<HWND>(PMERR_INVALID_HWND);
    // The desktop and the object window cannot serve as a frame, so the menu then has no owner and
    // keeps the resource's own identifier instead of FID_MENU.
    HWND owner = hwndFrame == HWND_DESKTOP || hwndFrame == HWND_OBJECT ? 0 : hwndFrame;
    bool frame = owner != 0;
    HWND bar = pm::menus::MenuLoader::build(hwndFrame, owner, frame ? FID_MENU : idMenu, *menu);
    // While it was being filled the bar had no width, so MenuMessages::itemsChanged asked the
    // frame for nothing; this one message does it once the items are in.
    if (bar && frame) WinSendMsg(hwndFrame, WM_UPDATEFRAME, MPFROMLONG(FCF_MENU), nullptr);
    return bar;
}

// lpmt must point to a pm::MenuTemplate object. Unlike WinLoadMenu, this sends the parent no
// WM_UPDATEFRAME.
HWND WinCreateMenu(HWND hwndParent, PVOID lpmt) {
    if (!lpmt) return pm::core::fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    if (!hwndParent) hwndParent = HWND_OBJECT;
    if (!WinIsWindow(0, hwndParent)) return pm::core::fail<HWND>(PMERR_INVALID_HWND);
    HWND owner = hwndParent == HWND_DESKTOP || hwndParent == HWND_OBJECT ? 0 : hwndParent;
    return pm::menus::MenuLoader::build(hwndParent, owner, owner ? FID_MENU : 0,
                                        *static_cast<const pm::MenuTemplate*>(lpmt));
}
