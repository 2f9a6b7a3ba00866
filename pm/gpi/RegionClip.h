// Clipping a cairo context to a region given in device pixels.
#pragma once

#include <cairo.h>

namespace pm::gpi {

// Intersects the context's clip with the region; the region's rectangles are taken in the
// context's current user space, so call this before setting a transform. An empty region clips
// everything away.
inline void clipToRegion(cairo_t* cr, const cairo_region_t* region) {
    for (int i = 0; i < cairo_region_num_rectangles(region); ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

}  // namespace pm::gpi
