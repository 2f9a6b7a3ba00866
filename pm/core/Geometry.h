// Where windows are: on the screen, within their top-level surface, and which of their pixels
// are theirs to paint.
#pragma once

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"

namespace pm::core {

// The top-level window (a child of the desktop) that holds the window; the window itself when
// it is one; 0 for the desktop, the object window and windows under the object window.
HWND topLevelOf(HWND hwnd);

// The size a window under the parent gets when it asks for cx by cy: none below zero, none
// beyond the 16-bit sizes the platform's messages and restore words carry, and a top-level
// window, whose surface holds every one of its pixels, within two screens each way.
SIZEL boundedSize(HWND parent, LONG cx, LONG cy);

// The window's lower left corner in desktop coordinates; false for an unknown window.
bool desktopOrigin(HWND hwnd, POINTL& origin);

// The window and all its ancestors are visible, and it hangs under the desktop.
bool isShowing(HWND hwnd);

// The window's rectangle in its top-level surface's pixels (y downwards).
cairo_rectangle_int_t surfaceRect(HWND hwnd);

// Converts a rectangle in window coordinates (bottom-up, exclusive right and top) to the
// window's top-level surface pixels.
cairo_rectangle_int_t windowToSurface(HWND hwnd, const RECTL& rect);
RECTL surfaceToWindow(HWND hwnd, const cairo_rectangle_int_t& rect);

// The part of the top-level surface the window may paint: its rectangle within its ancestors,
// less the siblings above it (where it or an ancestor clips siblings) and, when asked, less its
// children. It is empty for a window that is not showing.
CairoRegionPtr visibleRegion(HWND hwnd, bool clipChildren);

}  // namespace pm::core
