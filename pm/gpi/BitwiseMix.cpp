/*
 * Changes the colour bits of an image under a painted shape, in two stages. The painter first
 * draws into an 8-bit mask the size of the clipped bounds, then the covered pixels of the target
 * are combined with the operand directly in memory. Mask and target share no origin: mask pixel
 * (0, 0) lies at the corner of the bounds.
 */
#include "pm/gpi/BitwiseMix.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pm/cairo/CairoPtr.h"
#include "pm/gpi/RegionClip.h"

namespace pm::gpi {

namespace {

// Coverage runs from 0 to 255, so 127 leaves a pixel alone and 128 changes it.
constexpr unsigned char halfCovered = 128;

// Rectangles that only touch have no common pixel: spans 0 to 10 and 10 to 20 give left = right =
// 10 and false, with rect left unchanged.
bool intersect(cairo_rectangle_int_t& rect, const cairo_rectangle_int_t& other) {
    const int left = std::max(rect.x, other.x);
    const int top = std::max(rect.y, other.y);
    const int right = std::min(rect.x + rect.width, other.x + other.width);
    const int bottom = std::min(rect.y + rect.height, other.y + other.height);
    if (left >= right || top >= bottom) return false;
    rect = {left, top, right - left, bottom - top};
    return true;
}

CairoSurfacePtr paintMask(const cairo_rectangle_int_t& bounds, const cairo_region_t* clip,
                          const cairo_matrix_t& userToDevice, const BitwiseMix::Painter& painter) {
    CairoSurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, bounds.width, bounds.height));
    CairoContextPtr cr(cairo_create(mask.get()));
    // The order matters: the shift moves surface pixels to the mask's origin, the clip is set
    // while coordinates are still surface pixels, and only then does the painter's own mapping
    // come on top.
    cairo_translate(cr.get(), -bounds.x, -bounds.y);
    clipToRegion(cr.get(), clip);
    cairo_transform(cr.get(), &userToDevice);
    // Keeps the edges of shapes hard; a painter can still leave partial coverage, as with text, so
    // the threshold is needed too.
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr.get(), 0, 0, 0, 1);
    painter(cr.get());
    cairo_surface_flush(mask.get());
    return mask;
}

}  // namespace

bool BitwiseMix::canApply(cairo_surface_t* surface) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
    return cairo_image_surface_get_data(surface) != nullptr;
}

bool BitwiseMix::apply(cairo_surface_t* surface, const cairo_region_t* clip,
                       cairo_rectangle_int_t bounds, const cairo_matrix_t& userToDevice,
                       const Painter& painter, Operation operation, Rgb operand) {
    if (!canApply(surface)) return false;
    const cairo_rectangle_int_t whole{0, 0, cairo_image_surface_get_width(surface),
                                      cairo_image_surface_get_height(surface)};
    // A shape wholly outside the surface is a success with nothing to do; false is kept for
    // surfaces that cannot be changed.
    if (!intersect(bounds, whole)) return true;
    const CairoSurfacePtr mask = paintMask(bounds, clip, userToDevice, painter);

    // Cairo must finish pending drawing before the pixels are touched directly, and be told
    // afterwards which part changed.
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* coverage = cairo_image_surface_get_data(mask.get());
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    // Mixed pixels become opaque: a pixel of a window or bitmap has no transparency of its own,
    // and flipped colour bits under a partial alpha would no longer be valid premultiplied data.
    const std::uint32_t bits = (operand & 0xFFFFFF) | 0xFF000000u;
    for (int row = 0; row < bounds.height; ++row) {
        auto* line =
            pixels + std::ptrdiff_t(bounds.y + row) * stride + std::ptrdiff_t(bounds.x) * 4;
        const unsigned char* covered = coverage + std::ptrdiff_t(row) * maskStride;
        for (int column = 0; column < bounds.width; ++column) {
            if (covered[column] < halfCovered) continue;
            std::uint32_t pixel;
            // Cairo keeps a pixel as one 32-bit value in native byte order; memcpy reads it
            // without breaking aliasing rules.
            std::memcpy(&pixel, line + column * 4, sizeof pixel);
            // XOR of 0xFF102030 with 0xFFFFFF gives 0xFFEFDFCF, and a second time gives 0xFF102030
            // again. OR has no such way back.
            pixel = operation == Operation::Or ? (pixel | bits) : ((pixel ^ operand) | 0xFF000000u);
            std::memcpy(line + column * 4, &pixel, sizeof pixel);
        }
    }
    cairo_surface_mark_dirty_rectangle(surface, bounds.x, bounds.y, bounds.width, bounds.height);
    return true;
}

}  // namespace pm::gpi
