// Ownership of one reference to a cairo surface.
#pragma once

#include <cairo.h>

#include <memory>

namespace pm::display {

struct CairoSurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceRelease>;

// Takes a further reference to a surface the caller keeps owning.
inline CairoSurfacePtr shareSurface(cairo_surface_t* surface) {
    return CairoSurfacePtr(surface ? cairo_surface_reference(surface) : nullptr);
}

}  // namespace pm::display
