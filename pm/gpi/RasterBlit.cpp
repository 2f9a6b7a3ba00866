/*
 * Works out which pixels the picture's rectangle, the clip and the surface have in common, then
 * walks them one rectangle at a time, combining pattern, source and destination and writing the
 * result back in place. The pixels are reached through raw memory, so cairo is flushed beforehand
 * and told of the changes afterwards.
 */
#include "pm/gpi/RasterBlit.h"

#include <cstdint>
#include <cstring>

#include "pm/cairo/CairoPtr.h"

namespace pm::gpi {

void RasterBlit::apply(const Target& target, cairo_surface_t* picture,
                       const cairo_rectangle_int_t& at, RasterOperation operation,
                       const FillPattern& pattern) {
    CairoRegionPtr area(cairo_region_create_rectangle(&at));
    cairo_region_intersect(area.get(), target.clip);
    const cairo_rectangle_int_t whole{0, 0, cairo_image_surface_get_width(target.surface),
                                      cairo_image_surface_get_height(target.surface)};
    // The loops below check no bounds, so this keeps them inside the target's memory even when the
    // clip or `at` reaches past it.
    cairo_region_intersect_rectangle(area.get(), &whole);

    cairo_surface_flush(target.surface);
    cairo_surface_flush(picture);
    unsigned char* pixels = cairo_image_surface_get_data(target.surface);
    const int stride = cairo_image_surface_get_stride(target.surface);
    const unsigned char* sources = cairo_image_surface_get_data(picture);
    const int sourceStride = cairo_image_surface_get_stride(picture);
    const bool patterned = operation.usesPattern();
    for (int n = 0; n < cairo_region_num_rectangles(area.get()); ++n) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(area.get(), n, &r);
        for (int y = r.y; y < r.y + r.height; ++y) {
            unsigned char* line = pixels + std::ptrdiff_t(y) * stride;
            const unsigned char* sourceLine = sources + std::ptrdiff_t(y - at.y) * sourceStride;
            // Surface rows count down from the top but pattern rows count up from the origin: with
            // bottom 100, row 99 is pattern row 0 and row 90 is pattern row 9.
            const LONG patternY = target.bottom - 1 - y;
            for (int x = r.x; x < r.x + r.width; ++x) {
                std::uint32_t destination, source;
                std::memcpy(&destination, line + std::ptrdiff_t(x) * 4, sizeof destination);
                std::memcpy(&source, sourceLine + std::ptrdiff_t(x - at.x) * 4, sizeof source);
                const std::uint32_t p = patterned ? pattern.at(x - target.left, patternY) : 0;
                // An operation that inverts also flips the top byte, so that byte is cleared and
                // set to 0xFF.
                const std::uint32_t result =
                    (operation.apply(p, source, destination) & 0xFFFFFF) | 0xFF000000u;
                std::memcpy(line + std::ptrdiff_t(x) * 4, &result, sizeof result);
            }
        }
        cairo_surface_mark_dirty_rectangle(target.surface, r.x, r.y, r.width, r.height);
    }
}

}  // namespace pm::gpi
