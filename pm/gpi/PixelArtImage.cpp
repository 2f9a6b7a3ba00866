/*
 * Turns character-grid pictures into cairo images and hands images on to a presentation space or a
 * PNG file. Rendering validates the picture first, so the pixel loop can index rows and look up
 * colours without further checks. Drawing takes a finished image and leaves the scaling to the
 * presentation space.
 */
#include "pm/gpi/PixelArtImage.h"

#include <cstdint>
#include <cstring>

#include "pm/gpi/PresentationSpaceTable.h"

namespace pm::gpi {

namespace {

// Premultiplied, as cairo keeps its pixels: an opaque colour is itself, transparency is all zero.
std::uint32_t pixelOf(std::uint32_t color) {
    return color == kTransparent ? 0 : (color & 0xFFFFFF) | 0xFF000000u;
}

}  // namespace

bool PixelArtImage::isUsableSize(long width, long height) {
    // The sides are checked before the product, which therefore stays within 2^28 and cannot
    // overflow a 32-bit long.
    return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
           width * height <= maxPixels;
}

bool PixelArtImage::isValid(const PixelArt& picture) {
    if (picture.rows.empty()) return false;
    const std::size_t width = picture.rows.front().size();
    // Also refuses an empty first row, since its width is 0; the loop then holds the other rows to
    // that width.
    if (!isUsableSize(long(width), long(picture.rows.size()))) return false;
    for (const std::string& row : picture.rows) {
        if (row.size() != width) return false;
        for (const char c : row) {
            const auto color = picture.colors.find(c);
            if (color == picture.colors.end()) return false;
            if (color->second > 0xFFFFFF && color->second != kTransparent) return false;
        }
    }
    return true;
}

CairoSurfacePtr PixelArtImage::render(const PixelArt& picture, int width, int height) {
    if (!isValid(picture)) return nullptr;
    const int columns = int(picture.rows.front().size());
    const int rows = int(picture.rows.size());
    // Each side defaults on its own, so giving only one stretches the picture; negative sizes are
    // refused below.
    if (width == 0) width = columns;
    if (height == 0) height = rows;
    if (!isUsableSize(width, height)) return nullptr;
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(image.get());
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < height; ++y) {
        // Rounding down picks the nearest earlier row and stays below rows: 2 rows at height 5
        // give 0, 0, 0, 1, 1.
        const std::string& row = picture.rows[std::size_t(std::int64_t(y) * rows / height)];
        auto* line = data + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            const char c = row[std::size_t(std::int64_t(x) * columns / width)];
            const std::uint32_t pixel = pixelOf(picture.colors.at(c));
            std::memcpy(line + std::ptrdiff_t(x) * 4, &pixel, sizeof pixel);
        }
    }
    // Cairo must be told that the pixels were written directly, just as the flush had to precede
    // the writing.
    cairo_surface_mark_dirty(image.get());
    return image;
}

bool PixelArtImage::draw(HPS hps, cairo_surface_t* image, const RECTL& target) {
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) {
        return false;
    }
    auto space = PresentationSpaceTable::instance().use(hps);
    return space && space->drawImage(image, target);
}

}  // namespace pm::gpi

pm::PngExport pm::writePictureAsPng(const PixelArt& picture, int width, int height,
                                    const std::string& path) {
    CairoSurfacePtr image = gpi::PixelArtImage::render(picture, width, height);
    // A size out of range or a failed image allocation also ends here, not just an invalid
    // picture.
    if (!image) return PngExport::notAPicture;
    return cairo_surface_write_to_png(image.get(), path.c_str()) == CAIRO_STATUS_SUCCESS
               ? PngExport::written
               : PngExport::notWritten;
}
