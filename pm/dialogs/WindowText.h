// A window's text as a string, and the procedure of the windows that show theirs.
#pragma once

#include <string>

#include "pm/pmwin.h"

namespace pm::dialogs {

std::string windowText(HWND hwnd);

// WM_PAINT goes to the painter, a new text is painted again, and the default procedure does the
// rest.
MRESULT textWindowProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, void (*paint)(HWND));

}  // namespace pm::dialogs
