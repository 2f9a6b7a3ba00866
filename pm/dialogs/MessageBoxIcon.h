// The icon of a message box: a red stop sign for errors (MB_ICONHAND), a blue question mark
// (MB_ICONQUESTION), a yellow warning triangle (MB_ICONEXCLAMATION) and a blue information sign
// (MB_ICONASTERISK). The window's style carries which one.
#pragma once

#include "pm/pmwin.h"

namespace pm::dialogs {

class MessageBoxIcon {
  public:
    static constexpr PCSZ kClassName = "PM_MessageBoxIcon";
    static constexpr LONG kSize = 32;
    static constexpr LONG kTransparent = -1000;

    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    // The colour index of a pixel of the icon (column, row from the top), or kTransparent.
    static LONG colorAt(ULONG icon, int column, int row);

  private:
    static void paint(HWND hwnd);
};

}  // namespace pm::dialogs
