// A window-sized image to draw on through a presentation space, with the platform's bottom-up
// coordinates for reading pixels back.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "pm/gpi/DrawingTarget.h"
#include "pm/pmgpi.h"

namespace pm::gpi::testing {

class PixelCanvas {
  public:
    // A surface of the given size filled with one colour; the window covers all of it unless a
    // window rectangle inside it is given later with open().
    PixelCanvas(int surfaceWidth, int surfaceHeight, std::uint32_t fill = 0xFFFFFF)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, surfaceWidth, surfaceHeight)) {
        cairo_t* cr = cairo_create(surface_);
        cairo_set_source_rgb(cr, ((fill >> 16) & 0xFF) / 255.0, ((fill >> 8) & 0xFF) / 255.0,
                             (fill & 0xFF) / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        target_ = {surface_, 0, surfaceHeight, surfaceWidth, surfaceHeight, nullptr};
    }
    ~PixelCanvas() {
        if (hps_) destroyWindowPS(hps_);
        cairo_surface_destroy(surface_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // The presentation space of the window; made on first use with the target as it is then.
    HPS ps() {
        if (!hps_) hps_ = createWindowPS(window, target_);
        return hps_;
    }
    // Places the window inside the surface (and clips it) before the space is made.
    DrawingTarget& target() { return target_; }
    cairo_surface_t* surface() const { return surface_; }

    // The colour 0xRRGGBB of a window pixel in platform coordinates.
    std::uint32_t pixel(int x, int y) const {
        return surfacePixel(target_.left + x, target_.bottom - 1 - y);
    }
    std::uint32_t surfacePixel(int x, int y) const {
        cairo_surface_flush(surface_);
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // How many window pixels in the rectangle (exclusive right and top) have the colour.
    int count(std::uint32_t rgb, const RECTL& area) const {
        return countWhere([rgb](std::uint32_t pixel) { return pixel == rgb; }, area);
    }
    template <typename Predicate>
    int countWhere(Predicate predicate, const RECTL& area) const {
        int n = 0;
        for (int y = area.yBottom; y < area.yTop; ++y) {
            for (int x = area.xLeft; x < area.xRight; ++x) n += predicate(pixel(x, y));
        }
        return n;
    }
    // How many pixels of the whole surface have the colour.
    int countInSurface(std::uint32_t rgb) const {
        int n = 0;
        for (int y = 0; y < cairo_image_surface_get_height(surface_); ++y) {
            for (int x = 0; x < cairo_image_surface_get_width(surface_); ++x) {
                n += surfacePixel(x, y) == rgb;
            }
        }
        return n;
    }

    static constexpr HWND window = 0x1234;

  private:
    cairo_surface_t* surface_;
    DrawingTarget target_;
    HPS hps_ = 0;
};

}  // namespace pm::gpi::testing
