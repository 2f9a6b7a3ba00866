/*
 * Dispatches the messages of a menu window: MenuMessages gets first refusal, and what it leaves is
 * handled here or goes to WinDefWindowProc. The state of a menu sits in a MenuModel that is made
 * on WM_CREATE and looked up by window handle, and callers here check for a handle without one.
 * Button presses start a MenuSession; later pointer input goes to the active session if it
 * involves the window. Hiding or destroying a menu also informs the session.
 */
#include "pm/menus/MenuWindow.h"

#include "pm/menus/MenuLayout.h"
#include "pm/menus/MenuMessages.h"
#include "pm/menus/MenuModel.h"
#include "pm/menus/MenuPainter.h"
#include "pm/menus/MenuSession.h"
#include "pm/pmframe.h"

namespace pm::menus {

MRESULT MenuWindow::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MRESULT result = nullptr;
    if (MenuMessages::handle(hwnd, msg, mp1, mp2, result)) return result;
    switch (msg) {
        case WM_CREATE:
            return create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
        case WM_DESTROY:
            return destroy(hwnd);
        case WM_PAINT:
            if (MenuModel* model = MenuModel::of(hwnd)) {
                MenuPainter::paint(hwnd, *model);
                return nullptr;
            }
            break;
        case WM_SIZE:
            // The layout depends on the window's size, so it is dropped before the repaint is
            // requested.
            if (MenuModel* model = MenuModel::of(hwnd)) model->invalidateLayout();
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return nullptr;
        case WM_PRESPARAMCHANGED:
            // A new font changes the sizes of the items. The break still lets the default
            // procedure see the message.
            if (LONGFROMMP(mp1) == PP_FONTNAMESIZE) MenuMessages::itemsChanged(hwnd);
            break;
        case WM_SHOW:
            // A zero first half means the menu is being hidden.
            if (!SHORT1FROMMP(mp1)) MenuSession::endIfInvolves(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON2DOWN:
        case WM_BUTTON3DOWN:
        case WM_BUTTON1DBLCLK:
            return buttonDown(hwnd, msg, mp1);
        case WM_MOUSEMOVE:
        case WM_BUTTON1UP:
        case WM_BUTTON2UP:
        case WM_BUTTON3UP:
            if (forwardToSession(hwnd, msg, mp1)) return MRFROMLONG(TRUE);
            break;
        default:
            break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT MenuWindow::create(HWND hwnd, const CREATESTRUCT* create) {
    MenuModel::create(hwnd, create ? create->flStyle : 0);
    return nullptr;
}

MRESULT MenuWindow::destroy(HWND hwnd) {
    // The session hears of it first, while the submenus it may be using still exist.
    MenuSession::menuGoing(hwnd);
    MenuMessages::destroySubmenus(hwnd);
    return nullptr;
}

// A double click on the system menu closes the window, as everywhere on the platform.
MRESULT MenuWindow::buttonDown(HWND hwnd, ULONG msg, MPARAM mp1) {
    // The halves are unsigned; the SHORT cast restores the sign, so 0xFFF6 becomes -10 and not
    // 65526.
    POINTL at{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    if (msg == WM_BUTTON1DBLCLK && WinQueryWindowUShort(hwnd, QWS_ID) == FID_SYSMENU) {
        MenuSession::endIfInvolves(hwnd);
        HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        // Posted rather than sent, so this handler has returned before the close is acted on.
        WinPostMsg(owner ? owner : WinQueryWindow(hwnd, QW_PARENT), WM_SYSCOMMAND,
                   MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        return MRFROMLONG(TRUE);
    }
    // A double click elsewhere is passed on as a plain press.
    if (MenuSession::beginMouse(hwnd, msg == WM_BUTTON1DBLCLK ? WM_BUTTON1DOWN : msg, at))
        return MRFROMLONG(TRUE);
    return WinDefWindowProc(hwnd, msg, mp1, nullptr);
}

// Input that reached a menu before its session took the pointer belongs to the session.
bool MenuWindow::forwardToSession(HWND hwnd, ULONG msg, MPARAM mp1) {
    MenuSession* session = MenuSession::active();
    if (!session || !session->involves(hwnd)) return false;
    POINTL at{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    // The session takes points in desktop coordinates, while the message carries them relative to
    // this menu.
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
    session->mouse(msg, at);
    return true;
}

LONG MenuWindow::barHeight(HWND menu, LONG width) {
    MenuModel* model = MenuModel::of(menu);
    return model ? MenuLayout::barHeight(*model, width) : 0;
}

int MenuWindow::mnemonicItem(HWND menu, UCHAR character) {
    MenuModel* model = MenuModel::of(menu);
    if (!model) return -1;
    const auto& entries = model->entries();
    // The result is a position in the entries, not an item id. Disabled items are passed over, so
    // a later enabled item with the same mnemonic can match.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (mnemonicMatches(entries[i], character) && !(entries[i].item.afAttribute & MIA_DISABLED))
            return int(i);
    }
    return -1;
}

}  // namespace pm::menus
