// The wait pointer for as long as an operation of more than a moment runs. Afterwards the
// pointer shown before comes back, unless something chose another meanwhile, and the window
// under the pointer is asked again, so that an editor shows its text pointer at once.
#pragma once

#include "pm/pmwin.h"

class WaitPointer {
  public:
    WaitPointer();
    ~WaitPointer();
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;

    static HPOINTER wait() { return WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE); }

  private:
    HPOINTER before_;
};
