// Reads the source of a blit at the target's size: a rectangle of a picture stretched, shrunk or
// mirrored onto a target rectangle, the part of it that can be seen worked out alone. When it
// shrinks, the BBO_ option merges the pixels that fall together (OR, AND) or keeps one of them.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

// Pixels of an image surface seen in the platform's bottom-up coordinates; what lies outside
// the readable area reads as black.
struct BlitSource {
    cairo_surface_t* surface = nullptr;
    int left = 0;  // platform (x, y) is surface pixel (left + x, bottom - 1 - y)
    int bottom = 0;
    int width = 0;  // the platform area 0 <= x < width, 0 <= y < height that may be read
    int height = 0;
};

// A rectangle whose corners may lie beyond the platform's 32-bit coordinates, as a source or
// target given by a corner and the other rectangle's size can; exclusive right and top.
struct WideRect {
    std::int64_t xLeft;
    std::int64_t yBottom;
    std::int64_t xRight;
    std::int64_t yTop;
};

class Resampler {
  public:
    // The source pixels [first, last) that make one target pixel along one axis.
    struct Span {
        std::int64_t first;
        std::int64_t last;
    };
    struct Mapping {
        WideRect source;     // normalised
        std::int64_t width;  // of the whole target rectangle
        std::int64_t height;
        bool mirrorX;
        bool mirrorY;
        ULONG options;  // BBO_
    };

    // The pixels of the target rectangle's part `window` (relative to the target's lower left
    // corner, no larger than a surface) as an opaque image, its top row first.
    // Null when the source cannot be read.
    static CairoSurfacePtr resample(const BlitSource& source, const Mapping& mapping,
                                    const WideRect& window);

  private:
    static Span spanOf(std::int64_t index, std::int64_t targetLength, std::int64_t sourceStart,
                       std::int64_t sourceLength, bool mirror, bool merge);
};

}  // namespace pm::gpi
