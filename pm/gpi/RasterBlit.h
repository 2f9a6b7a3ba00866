// Combines a picture with the pixels of an image surface by a raster operation, pixel by pixel,
// with a pattern repeated from the presentation space's origin.
#pragma once

#include <cairo.h>

#include "pm/gpi/FillPattern.h"
#include "pm/gpi/RasterOperation.h"

namespace pm::gpi {

class RasterBlit {
  public:
    struct Target {
        cairo_surface_t* surface;    // an image surface with 32-bit pixels
        const cairo_region_t* clip;  // surface pixels that may change
        int left;                    // the presentation space's origin, as in DrawingTarget
        int bottom;
    };

    // Combines the picture, placed with its top left corner at `at` (surface pixels), with the
    // target inside the clip. The result is opaque.
    static void apply(const Target& target, cairo_surface_t* picture,
                      const cairo_rectangle_int_t& at, RasterOperation operation,
                      const FillPattern& pattern);
};

}  // namespace pm::gpi
