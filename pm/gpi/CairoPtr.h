// Owning pointers for cairo and fontconfig objects, so that every early return releases them.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace pm::gpi {

// A stateless deleter that takes the library's release function as a template argument, so it adds
// no data to the aliases below. Each alias takes over one reference: wrap only what the caller
// owns, such as the result of a create call, because a borrowed pointer would be released once too
// often.
template <typename T, void (*Release)(T*)>
struct ReleaseWith {
    void operator()(T* object) const {
        // unique_ptr skips a null pointer by itself; the test covers a direct call.
        if (object) Release(object);
    }
};

using CairoContextPtr = std::unique_ptr<cairo_t, ReleaseWith<cairo_t, cairo_destroy>>;
using CairoSurfacePtr =
    std::unique_ptr<cairo_surface_t, ReleaseWith<cairo_surface_t, cairo_surface_destroy>>;
using CairoRegionPtr =
    std::unique_ptr<cairo_region_t, ReleaseWith<cairo_region_t, cairo_region_destroy>>;
using CairoFontFacePtr =
    std::unique_ptr<cairo_font_face_t, ReleaseWith<cairo_font_face_t, cairo_font_face_destroy>>;
using CairoScaledFontPtr =
    std::unique_ptr<cairo_scaled_font_t,
                    ReleaseWith<cairo_scaled_font_t, cairo_scaled_font_destroy>>;
using CairoFontOptionsPtr =
    std::unique_ptr<cairo_font_options_t,
                    ReleaseWith<cairo_font_options_t, cairo_font_options_destroy>>;
using FcPatternPtr = std::unique_ptr<FcPattern, ReleaseWith<FcPattern, FcPatternDestroy>>;

}  // namespace pm::gpi
