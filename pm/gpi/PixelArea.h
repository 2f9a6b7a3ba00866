// A set of whole pixels in the platform's coordinates, built from the platform's primitives and
// filled without antialiasing, so that lines and boxes light exactly the pixels the platform
// lights and 3-D borders stay crisp. Only pixels inside a limit rectangle are kept: a line to
// (2^31, 0) costs no more than one across the window.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "pm/pmdef.h"

namespace pm::gpi {

class PixelArea {
  public:
    // The limits are a rectangle with exclusive right and top edges.
    explicit PixelArea(const RECTL& limits) : limits_(limits) {}

    // A rectangle with exclusive right and top edges.
    void addRect(LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
    void addPixel(const POINTL& point) { addRect(point.x, point.y, point.x + 1, point.y + 1); }
    // A one-pixel line including both end points.
    void addLine(const POINTL& from, const POINTL& to);
    // A box between two corner pixels, both included; the corners are rounded by an ellipse
    // whose full axes are hRound and vRound.
    void addBox(const POINTL& corner1, const POINTL& corner2, LONG hRound, LONG vRound,
                bool filled);

    bool empty() const { return rects_.empty(); }
    // The smallest rectangle holding every pixel (exclusive right and top edges).
    const RECTL& bounds() const { return bounds_; }
    // Adds the pixels to the context's path as rectangles in user space.
    void appendPath(cairo_t* cr) const;

  private:
    // Wide enough that one past a corner of any box still fits.
    using Coord = std::int64_t;
    struct Span {
        Coord left;
        Coord right;  // inclusive
    };
    struct RoundedBox {
        Coord x0, y0, x1, y1;  // corner pixels, inclusive
        double rx, ry;         // corner radii
    };

    struct AxisPoint {
        Coord major;
        Coord minor;
    };
    void addMajorAxisLine(AxisPoint start, AxisPoint end, bool horizontal);
    static std::optional<Span> rowSpan(const RoundedBox& box, Coord y);
    void addOutlineRow(const RoundedBox& box, Coord y);
    // Pixels from left to right and bottom to top, all inclusive.
    void addSpans(Coord left, Coord right, Coord bottom, Coord top);
    static void appendAtLeastAPixel(cairo_t* cr, const RECTL& rect);

    RECTL limits_;
    std::vector<RECTL> rects_;
    RECTL bounds_{};
};

}  // namespace pm::gpi
