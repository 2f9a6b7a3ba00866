// Making and destroying windows, and the state changes that every caller shares.
#pragma once

#include "pm/pmwin.h"

namespace pm::core {

// Shows or hides a window, with WM_SHOW and the repainting that follows. Owner thread only.
void showWindow(HWND hwnd, bool show);
// Sends WM_DESTROY to the window and then its descendants, and frees their handles.
bool destroyTree(HWND hwnd);

}  // namespace pm::core
