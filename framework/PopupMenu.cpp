/*
 * Makes the menu window under HWND_OBJECT, where it stays off screen until shown, and destroys the
 * root menu even while a submenu is current.
 */
#include "framework/PopupMenu.h"

#include "framework/WindowObject.h"

PopupMenu::PopupMenu(WindowObject* owner, ULONG identifier, ULONG style) : Menu(owner) {
    HWND ownerWindow = owner != nullptr ? owner->handle() : HWND_DESKTOP;
    attach(WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, style, 0, 0, 0, 0, ownerWindow, HWND_TOP,
                           identifier, nullptr, nullptr));
}

PopupMenu::~PopupMenu() {
    if (rootMenu() != 0) WinDestroyWindow(rootMenu());
}
