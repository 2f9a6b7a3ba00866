// The WC_TITLEBAR window: the frame's text on dark blue while the frame is active and on grey
// while it is not; dragging it moves the frame and a double click maximizes or restores it.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class TitleBar {
  public:
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

  private:
    static void paint(HWND hwnd);
    static MRESULT buttonDown(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    static MRESULT doubleClick(HWND hwnd);
    static bool hilited(HWND hwnd);
    static void setHilite(HWND hwnd, bool on);
};

}  // namespace pm::frame
