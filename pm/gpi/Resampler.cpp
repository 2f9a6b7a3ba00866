/*
 * Builds the wanted part of a stretched, shrunk or mirrored picture by finding, for each target
 * pixel, the source columns and rows that fall on it and merging that block into one colour. Both
 * axes use the same arithmetic, the columns once in advance and the rows while the image is
 * filled. Reads go through a helper that knows the readable limits, so a mapping may reach beyond
 * the source.
 */
#include "pm/gpi/Resampler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pm/gpi/BitwiseMix.h"

namespace pm::gpi {

namespace {

using Wide = __int128;

// Keeps a reference to the source, which must therefore outlive it.
class SourcePixels {
  public:
    explicit SourcePixels(const BlitSource& source) : source_(source) {
        cairo_surface_flush(source.surface);
        data_ = cairo_image_surface_get_data(source.surface);
        stride_ = cairo_image_surface_get_stride(source.surface);
        // The readable area is the source's, cut to the surface it lies on.
        const int surfaceWidth = cairo_image_surface_get_width(source.surface);
        const int surfaceHeight = cairo_image_surface_get_height(source.surface);
        xFirst_ = std::max(0, -source.left);
        xLast_ = std::min(source.width, surfaceWidth - source.left);
        // The surface row bottom - 1 - y has to exist: with bottom 100 and a surface 80 high, y =
        // 19 would be row 80, one too far, so reading starts at y = 20.
        yFirst_ = std::max(0, source.bottom - surfaceHeight);
        yLast_ = std::min(source.height, source.bottom);
    }

    // Merges the pixels of a block; a block reaching outside the readable area takes in black.
    std::uint32_t merge(Resampler::Span xs, Resampler::Span ys, bool useAnd) const {
        const std::int64_t x0 = std::max<std::int64_t>(xs.first, xFirst_);
        const std::int64_t x1 = std::min<std::int64_t>(xs.last, xLast_);
        const std::int64_t y0 = std::max<std::int64_t>(ys.first, yFirst_);
        const std::int64_t y1 = std::min<std::int64_t>(ys.last, yLast_);
        const bool partlyOutside = x0 > xs.first || x1 < xs.last || y0 > ys.first || y1 < ys.last;
        // Black clears every bit under AND, so one outside pixel settles the whole block; under OR
        // it adds nothing, and just the part inside needs reading.
        if (x0 >= x1 || y0 >= y1 || (useAnd && partlyOutside)) return 0;
        std::uint32_t result = useAnd ? 0xFFFFFF : 0;
        for (std::int64_t y = y0; y < y1; ++y) {
            for (std::int64_t x = x0; x < x1; ++x) {
                result = useAnd ? result & at(x, y) : result | at(x, y);
            }
        }
        return result;
    }

  private:
    std::uint32_t at(std::int64_t x, std::int64_t y) const {
        const unsigned char* row = data_ + std::ptrdiff_t(source_.bottom - 1 - y) * stride_;
        std::uint32_t pixel;
        std::memcpy(&pixel, row + std::ptrdiff_t(source_.left + x) * 4, sizeof pixel);
        return pixel & 0xFFFFFF;
    }

    const BlitSource& source_;
    const unsigned char* data_;
    int stride_;
    int xFirst_, xLast_, yFirst_, yLast_;
};

}  // namespace

// The products are taken in 128 bits because multiplying two 64-bit values can overflow. The
// target length is a divisor and must not be zero.
Resampler::Span Resampler::spanOf(std::int64_t index, std::int64_t targetLength,
                                  std::int64_t sourceStart, std::int64_t sourceLength, bool mirror,
                                  bool merge) {
    const std::int64_t k = mirror ? targetLength - 1 - index : index;
    if (merge) {
        // Neighbouring spans meet without gap or overlap: 10 source pixels on 4 target pixels give
        // [0, 2), [2, 5), [5, 7) and [7, 10).
        const auto first = std::int64_t(Wide(k) * sourceLength / targetLength);
        const auto last = std::int64_t(Wide(k + 1) * sourceLength / targetLength);
        return {sourceStart + first, sourceStart + std::max(last, first + 1)};
    }
    // The source pixel under the target pixel's centre.
    const auto nearest = std::int64_t(Wide(2 * k + 1) * sourceLength / (2 * Wide(targetLength)));
    // Shrinking 10 pixels to 4 this way keeps offsets 1, 3, 6 and 8; stretching 2 to 4 gives 0, 0,
    // 1 and 1.
    return {sourceStart + nearest, sourceStart + nearest + 1};
}

CairoSurfacePtr Resampler::resample(const BlitSource& source, const Mapping& mapping,
                                    const WideRect& window) {
    if (!BitwiseMix::canApply(source.surface)) return nullptr;
    const int width = int(window.xRight - window.xLeft);
    const int height = int(window.yTop - window.yBottom);
    CairoSurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;

    const std::int64_t sourceWidth = mapping.source.xRight - mapping.source.xLeft;
    const std::int64_t sourceHeight = mapping.source.yTop - mapping.source.yBottom;
    // Each axis is judged by itself: a picture made narrower but taller merges columns and repeats
    // rows.
    const bool mergeX = mapping.options != BBO_IGNORE && sourceWidth > mapping.width;
    const bool mergeY = mapping.options != BBO_IGNORE && sourceHeight > mapping.height;
    std::vector<Span> columns(static_cast<std::size_t>(width));
    for (int i = 0; i < width; ++i) {
        columns[std::size_t(i)] = spanOf(window.xLeft + i, mapping.width, mapping.source.xLeft,
                                         sourceWidth, mapping.mirrorX, mergeX);
    }

    const SourcePixels pixels(source);
    const bool useAnd = mapping.options == BBO_AND;
    cairo_surface_flush(picture.get());
    unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int j = 0; j < height; ++j) {
        const Span row = spanOf(window.yBottom + j, mapping.height, mapping.source.yBottom,
                                sourceHeight, mapping.mirrorY, mergeY);
        // j counts up from the window's bottom while the image's rows count down from its top, so
        // j = 0 fills the last row.
        unsigned char* line = data + std::ptrdiff_t(height - 1 - j) * stride;
        for (int i = 0; i < width; ++i) {
            const std::uint32_t pixel =
                pixels.merge(columns[std::size_t(i)], row, useAnd) | 0xFF000000u;
            std::memcpy(line + std::ptrdiff_t(i) * 4, &pixel, sizeof pixel);
        }
    }
    cairo_surface_mark_dirty(picture.get());
    return picture;
}

}  // namespace pm::gpi
