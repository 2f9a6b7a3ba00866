// WinPopupMenu: a menu shown at a point until an item is chosen or the menu is left.
#include "pm/core/ThreadContext.h"
#include "pm/menus/MenuModel.h"
#include "pm/menus/MenuSession.h"

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs) {
    if (!pm::menus::MenuModel::of(hwndMenu) || !WinIsWindow(0, hwndParent) ||
        (hwndOwner && !WinIsWindow(0, hwndOwner))) {
        return pm::core::fail(PMERR_INVALID_HWND);
    }
    if (!hwndOwner) hwndOwner = hwndParent;
    bool shown =
        pm::menus::MenuSession::beginPopup(hwndParent, hwndOwner, hwndMenu, {x, y}, idItem, fs);
    return shown ? TRUE : FALSE;
}
