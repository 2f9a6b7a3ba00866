// Where a dialog made on the spot goes: centred over its owner when the owner shows, else over
// the screen, and kept on the screen.
#pragma once

#include "pm/pmwin.h"

namespace pm::dialogs {

class DialogPlacement {
  public:
    static void centre(HWND dialog, HWND owner);
};

}  // namespace pm::dialogs
