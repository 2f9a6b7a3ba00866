// A menu with a window of its own, made empty and filled by its holder, and shown as a pop-up
// at the pointer. Freeing it destroys its window.
#pragma once

#include "framework/Menu.h"

class PopupMenu : public Menu {
  public:
    // The menu window is owned by the owner's window, or by the desktop without an owner.
    PopupMenu(WindowObject* owner, ULONG identifier, ULONG style);
    ~PopupMenu() override;
};
