// WM_SYSCOMMAND of a frame: close, minimize, maximize, restore, move, size, hide, next window,
// the menu bar and the system menu; and the system menu and buttons following the frame's state.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class SystemCommands {
  public:
    // Moving and sizing follow the keyboard (and the pointer) until Enter or a click.
    static MRESULT run(HWND frame, USHORT command);
    // Enables the system menu items and swaps the maximize and restore buttons for a state.
    static void stateChanged(HWND frame, ULONG newStateFlags);

  private:
    static void activateNext(HWND frame);
    static void enterMenuBar(HWND frame);
    static void openSystemMenu(HWND frame);
};

}  // namespace pm::frame
