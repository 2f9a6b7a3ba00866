// What the window system tells the graphics layer about the place a presentation space draws on.
#pragma once

#include "pm/cairo/CairoPtr.h"
#include "pm/pmdef.h"

namespace pm::gpi {

// A window's part of its top-level surface. The platform point (x, y) of the window is the
// surface pixel (left + x, bottom - 1 - y), where bottom is the surface row just below the
// window; the graphics layer makes this flip in one place, its cairo transform.
struct DrawingTarget {
    cairo_surface_t* surface = nullptr;  // no surface: everything drawn is discarded
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    // Where drawing may land, in surface pixels; none means the window's whole rectangle. The
    // presentation space takes its own copy.
    const cairo_region_t* clip = nullptr;
};

// Creates a presentation space drawing on the target and answers its handle.
HPS createWindowPS(HWND hwnd, const DrawingTarget& target);
// Creates a memory presentation space, which draws on the bitmap selected into it with
// GpiSetBitmap, and answers its handle.
HPS createMemoryPS();
// Releases a presentation space made by createWindowPS or createMemoryPS; false for an unknown
// handle. A bitmap selected into the space is free again.
bool destroyWindowPS(HPS hps);
// The window a presentation space draws on, 0 for an unknown handle.
HWND windowOfPS(HPS hps);
// The part of the surface a presentation space may have changed, in surface pixels; null for an
// unknown handle.
CairoRegionPtr drawnRegionOfPS(HPS hps);

}  // namespace pm::gpi
