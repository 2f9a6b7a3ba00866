// A bitmap: an opaque 24-bit colour image. Its pixels are kept as cairo keeps an image, top row
// first; the platform's bottom-up view of them is taken where bitmaps are drawn and blitted.
#pragma once

#include <memory>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmgpi.h"
#include "pm/pmres.h"

namespace pm::gpi {

class Bitmap {
  public:
    // A black bitmap; null for a size out of range.
    static std::shared_ptr<Bitmap> blank(LONG width, LONG height);
    // The picture scaled to width x height (0: its own width or height); a transparent colour
    // becomes white. Null for a picture PixelArtImage cannot render.
    static std::shared_ptr<Bitmap> fromPixelArt(const PixelArt& picture, LONG width, LONG height);

    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    cairo_surface_t* surface() const { return surface_.get(); }
    // The header with the fields that describe this bitmap filled in, all others 0.
    BITMAPINFOHEADER2 infoHeader() const;

    // The depth bitmaps are reported with: the colour bits kept per pixel.
    static constexpr USHORT bitCount = 24;

  private:
    explicit Bitmap(CairoSurfacePtr surface) : surface_(std::move(surface)) {}

    CairoSurfacePtr surface_;
};

}  // namespace pm::gpi
