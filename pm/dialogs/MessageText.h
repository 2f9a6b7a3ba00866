// The text of a message box: a window whose text is the message, shown in lines broken to the
// window's width in the dialog font.
#pragma once

#include "pm/pmwin.h"

namespace pm::dialogs {

class MessageText {
  public:
    static constexpr PCSZ kClassName = "PM_MessageBoxText";

    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

  private:
    static void paint(HWND hwnd);
};

}  // namespace pm::dialogs
