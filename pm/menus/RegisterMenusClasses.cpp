/*
 * Registers the menu window class with MenuWindow's procedure, then has MenuSession register its
 * sink class.
 */
#include "pm/core/SystemClasses.h"
#include "pm/menus/MenuSession.h"
#include "pm/menus/MenuWindow.h"

namespace pm::menus {

void registerClasses() {
    HAB hab = WinQueryAnchorBlock(HWND_DESKTOP);
    WinRegisterClass(hab, WC_MENU, MenuWindow::procedure, CS_SYNCPAINT | CS_SAVEBITS, 0);
    MenuSession::registerSinkClass();
}

}  // namespace pm::menus
