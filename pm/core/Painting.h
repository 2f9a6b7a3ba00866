// Update regions and WM_PAINT.
#pragma once

#include "pm/cairo/CairoPtr.h"
#include "pm/core/MessageQueue.h"
#include "pm/pmwin.h"

namespace pm::core {

// Adds the rectangle (none: the whole window) to the window's update region, and to its
// children's where they are painted over or asked for. Owner thread only.
void invalidate(HWND hwnd, const RECTL* rect, bool includeChildren);
// The same for an area of any shape, in window coordinates.
void invalidateRegion(HWND hwnd, const cairo_region_t* region, bool includeChildren);
// The next window of the queue that waits for WM_PAINT, parents before their children.
bool nextPaintMessage(MessageQueue& queue, HWND filter, QMSG& out);
void forgetUpdate(HWND hwnd);
// A presentation space on the window's whole visible area with its children, for what is drawn
// over them for a moment, such as a tracking outline; 0 for an unknown window. Released with
// WinReleasePS like any other.
HPS getPSOverChildren(HWND hwnd);

}  // namespace pm::core
