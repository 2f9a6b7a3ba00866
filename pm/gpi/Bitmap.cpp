/*
 * Makes opaque bitmaps, either black or from a picture, and describes them in a header. Both
 * factories check the size, draw on a fresh cairo image and hand it over to the Bitmap, returning
 * null on failure.
 */
#include "pm/gpi/Bitmap.h"

#include "pm/gpi/PixelArtImage.h"

namespace pm::gpi {

namespace {

// Cairo reports failure through an error surface, not a null pointer, so the status has to be
// checked.
CairoSurfacePtr opaqueImage(int width, int height) {
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return image;
}

}  // namespace

std::shared_ptr<Bitmap> Bitmap::blank(LONG width, LONG height) {
    if (!PixelArtImage::isUsableSize(width, height)) return nullptr;
    CairoSurfacePtr image = opaqueImage(width, height);
    if (!image) return nullptr;
    CairoContextPtr cr(cairo_create(image.get()));
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    cairo_paint(cr.get());
    return std::shared_ptr<Bitmap>(new Bitmap(std::move(image)));
}

std::shared_ptr<Bitmap> Bitmap::fromPixelArt(const PixelArt& picture, LONG width, LONG height) {
    if (width < 0 || height < 0 || width > PixelArtImage::maxSide ||
        height > PixelArtImage::maxSide) {
        return nullptr;
    }
    const CairoSurfacePtr art = PixelArtImage::render(picture, width, height);
    if (!art) return nullptr;
    // The size comes from the rendered art, since a requested width or height of 0 stands for the
    // picture's own.
    CairoSurfacePtr image = opaqueImage(cairo_image_surface_get_width(art.get()),
                                        cairo_image_surface_get_height(art.get()));
    if (!image) return nullptr;
    CairoContextPtr cr(cairo_create(image.get()));
    // The image has no alpha, so white goes underneath to show through the transparent parts.
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_source_surface(cr.get(), art.get(), 0, 0);
    cairo_paint(cr.get());
    cr.reset();
    cairo_surface_flush(image.get());
    return std::shared_ptr<Bitmap>(new Bitmap(std::move(image)));
}

BITMAPINFOHEADER2 Bitmap::infoHeader() const {
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    header.cx = ULONG(width());
    header.cy = ULONG(height());
    header.cPlanes = 1;
    header.cBitCount = bitCount;
    // The stride counts cairo's 4 bytes per pixel: 10 x 5 pixels give 40 * 5 = 200 bytes.
    header.cbImage = ULONG(cairo_image_surface_get_stride(surface_.get())) * header.cy;
    return header;
}

}  // namespace pm::gpi
