// Owning pointers for cairo and fontconfig objects, so that every early return releases them.
// Every layer of the platform draws or keeps pixels with cairo, the display backend included, so
// these live below all of them and know none of them.
#pragma once

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

namespace pm {

template <typename T, void (*Release)(T*)>
struct ReleaseWith {
    void operator()(T* object) const {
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
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, ReleaseWith<FcObjectSet, FcObjectSetDestroy>>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, ReleaseWith<FcFontSet, FcFontSetDestroy>>;

// Takes a further reference to a surface the caller keeps owning.
inline CairoSurfacePtr shareSurface(cairo_surface_t* surface) {
    return CairoSurfacePtr(surface ? cairo_surface_reference(surface) : nullptr);
}

inline CairoRegionPtr emptyRegion() {
    return CairoRegionPtr(cairo_region_create());
}

inline CairoRegionPtr regionOf(const cairo_rectangle_int_t& rect) {
    return CairoRegionPtr(cairo_region_create_rectangle(&rect));
}

inline CairoRegionPtr copyOf(const cairo_region_t* region) {
    return CairoRegionPtr(cairo_region_copy(region));
}

// Calls the function with each rectangle of the region, in the region's order.
template <typename Function>
void forEachRectangle(const cairo_region_t* region, Function function) {
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
        cairo_rectangle_int_t rect;
        cairo_region_get_rectangle(region, i, &rect);
        function(rect);
    }
}

}  // namespace pm
