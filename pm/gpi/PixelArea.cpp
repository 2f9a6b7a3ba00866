/*
 * Collects shapes as a list of rectangles and replays them into a cairo path. Lines and boxes are
 * worked out in 64-bit inclusive pixel coordinates, cut into horizontal or vertical runs, and
 * passed through addSpans to addRect, the one place that clips to the limits, drops what is empty
 * and grows the bounds. Rectangles may overlap and are not merged, so the path has to be filled
 * with a rule under which overlaps stay filled. appendPath chooses between exact rectangles and
 * ones widened to a device pixel.
 */
#include "pm/gpi/PixelArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace pm::gpi {

namespace {

using Wide = __int128;

// n / d rounded to the nearest whole number, halves upwards; d > 0.
std::int64_t roundedQuotient(Wide n, Wide d) {
    // Computes floor((2n + d) / 2d), which is n / d plus one half, rounded down. For n = 3, d = 2
    // that is 8 / 4 = 2; for n = -3, d = 2 it is -4 / 4 = -1, so -1.5 also goes upwards.
    const Wide twice = 2 * n + d;
    const Wide divisor = 2 * d;
    Wide quotient = twice / divisor;
    // Integer division cuts towards zero, so a negative inexact result is one too high for a
    // floor. With n = -5, d = 3, -7 / 6 gives -1 and this step makes it -2.
    if (twice % divisor != 0 && twice < 0) --quotient;
    return static_cast<std::int64_t>(quotient);
}

LONG clampToLong(std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Rectangles that are empty, reversed or wholly outside the limits vanish here, which lets callers
// pass in shapes unchecked. bounds_ means something only once rects_ has an entry: the first
// rectangle replaces it instead of being joined to the initial zeros.
void PixelArea::addRect(LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
    const RECTL rect{std::max(xLeft, limits_.xLeft), std::max(yBottom, limits_.yBottom),
                     std::min(xRight, limits_.xRight), std::min(yTop, limits_.yTop)};
    if (rect.xLeft >= rect.xRight || rect.yBottom >= rect.yTop) return;
    if (rects_.empty()) {
        bounds_ = rect;
    } else {
        bounds_ = {std::min(bounds_.xLeft, rect.xLeft), std::min(bounds_.yBottom, rect.yBottom),
                   std::max(bounds_.xRight, rect.xRight), std::max(bounds_.yTop, rect.yTop)};
    }
    rects_.push_back(rect);
}

void PixelArea::addLine(const POINTL& from, const POINTL& to) {
    // Widened before subtracting, because the distance between two far apart LONG values does not
    // fit in a LONG.
    const Coord dx = Coord(to.x) - from.x;
    const Coord dy = Coord(to.y) - from.y;
    if (std::abs(dx) >= std::abs(dy)) {
        // The line is always walked towards growing major coordinates. addMajorAxisLine relies on
        // that, and a line drawn backwards lights the same pixels although halves round one way
        // only.
        const bool forwards = dx >= 0;
        const POINTL& start = forwards ? from : to;
        const POINTL& end = forwards ? to : from;
        addMajorAxisLine({start.x, start.y}, {end.x, end.y}, true);
    } else {
        const bool forwards = dy >= 0;
        const POINTL& start = forwards ? from : to;
        const POINTL& end = forwards ? to : from;
        addMajorAxisLine({start.y, start.x}, {end.y, end.x}, false);
    }
}

// Walks only the steps of the major axis inside the limits, computes each pixel's minor
// coordinate directly from its major one, and gathers pixels of equal minor coordinate into
// runs.
void PixelArea::addMajorAxisLine(AxisPoint start, AxisPoint end, bool horizontal) {
    const Coord major = end.major - start.major;
    const Coord minor = end.minor - start.minor;
    const Coord low = horizontal ? limits_.xLeft : limits_.yBottom;
    const Coord high = (horizontal ? Coord(limits_.xRight) : Coord(limits_.yTop)) - 1;
    const Coord first = std::max(start.major, low);
    const Coord last = std::min(end.major, high);
    if (first > last) return;
    auto minorAt = [&](Coord step) {
        // A major length of zero means both ends are the same pixel, so there is no slope to
        // divide by. The product is taken in 128 bits since two 33-bit distances can overflow 64.
        return major == 0 ? start.minor
                          : start.minor + roundedQuotient(Wide(step - start.major) * minor, major);
    };
    Coord runStart = first;
    Coord runMinor = minorAt(first);
    // Goes one step past the end, where the minor coordinate is made to differ so that the last
    // run is written too. From (0,0) to (4,2) the minor values are 0, 1, 1, 2, 2, giving the runs
    // 0-0, 1-2 and 3-4.
    for (Coord step = first + 1; step <= last + 1; ++step) {
        const Coord stepMinor = step <= last ? minorAt(step) : runMinor + 1;
        if (stepMinor == runMinor) continue;
        if (horizontal) {
            addSpans(runStart, step - 1, runMinor, runMinor);
        } else {
            addSpans(runMinor, runMinor, runStart, step - 1);
        }
        runStart = step, runMinor = stepMinor;
    }
}

void PixelArea::addBox(const POINTL& corner1, const POINTL& corner2, LONG hRound, LONG vRound,
                       bool filled) {
    RoundedBox box{std::min(corner1.x, corner2.x),
                   std::min(corner1.y, corner2.y),
                   std::max(corner1.x, corner2.x),
                   std::max(corner1.y, corner2.y),
                   0,
                   0};
    const double width = double(box.x1 - box.x0 + 1);
    const double height = double(box.y1 - box.y0 + 1);
    // The arguments are full axes, hence the halving; capping them at the side first keeps
    // opposite corners from overlapping.
    box.rx = std::min<double>(std::max<LONG>(hRound, 0), width) / 2;
    box.ry = std::min<double>(std::max<LONG>(vRound, 0), height) / 2;
    if (box.rx <= 0 || box.ry <= 0) {
        if (filled) {
            addSpans(box.x0, box.x1, box.y0, box.y1);
        } else {
            addSpans(box.x0, box.x1, box.y0, box.y0);
            addSpans(box.x0, box.x1, box.y1, box.y1);
            addSpans(box.x0, box.x0, box.y0, box.y1);
            addSpans(box.x1, box.x1, box.y0, box.y1);
        }
        return;
    }
    // Only rows inside the limits are visited, so a huge box costs no more than its visible
    // height.
    const Coord firstRow = std::max<Coord>(box.y0, limits_.yBottom);
    const Coord lastRow = std::min<Coord>(box.y1, Coord(limits_.yTop) - 1);
    for (Coord y = firstRow; y <= lastRow; ++y) {
        if (!filled) {
            addOutlineRow(box, y);
        } else if (const auto span = rowSpan(box, y)) {
            addSpans(span->left, span->right, y, y);
        }
    }
}

void PixelArea::addSpans(Coord left, Coord right, Coord bottom, Coord top) {
    // Turns inclusive ends into exclusive ones while still in 64 bits, then clamps, so that adding
    // one to the largest LONG cannot wrap.
    addRect(clampToLong(left), clampToLong(bottom), clampToLong(right + 1), clampToLong(top + 1));
}

// The pixels of a row whose centres lie inside the rounded box.
std::optional<PixelArea::Span> PixelArea::rowSpan(const RoundedBox& box, Coord y) {
    if (y < box.y0 || y > box.y1) return std::nullopt;
    const double centre = double(y) + 0.5;
    double intoCorner = 0;
    // Measures how far the row's centre reaches into a corner ellipse. With y0 = 0 and both radii
    // 4, row 0 has its centre 3.5 into the corner, the inset is about 2.06, and the first pixel
    // with its centre inside is 2.
    if (centre < double(box.y0) + box.ry) {
        intoCorner = double(box.y0) + box.ry - centre;
    } else if (centre > double(box.y1) + 1.0 - box.ry) {
        intoCorner = centre - (double(box.y1) + 1.0 - box.ry);
    }
    if (intoCorner <= 0) return Span{box.x0, box.x1};
    const double ratio = std::min(intoCorner / box.ry, 1.0);
    const double inset = box.rx * (1 - std::sqrt(1 - ratio * ratio));
    const auto left = Coord(std::ceil(double(box.x0) + inset - 0.5));
    // Mirrors the left inset instead of rounding again, which keeps both sides symmetric.
    const Coord right = box.x1 - (left - box.x0);
    if (left > right) return std::nullopt;
    return Span{left, right};
}

// The outline is every pixel of the shape with a neighbour outside it; in a row that is the span
// less the pixels whose left, right, upper and lower neighbours are all inside.
void PixelArea::addOutlineRow(const RoundedBox& box, Coord y) {
    const auto span = rowSpan(box, y);
    if (!span) return;
    const auto below = rowSpan(box, y - 1);
    const auto above = rowSpan(box, y + 1);
    // With no row above or below, the range 0 to -1 is empty on purpose, so the whole span counts
    // as outline.
    const Coord innerLeft =
        below && above ? std::max({span->left + 1, below->left, above->left}) : 0;
    const Coord innerRight =
        below && above ? std::min({span->right - 1, below->right, above->right}) : -1;
    if (innerLeft > innerRight) {
        addSpans(span->left, span->right, y, y);
        return;
    }
    addSpans(span->left, innerLeft - 1, y, y);
    addSpans(innerRight + 1, span->right, y, y);
}

void PixelArea::appendPath(cairo_t* cr) const {
    double unitWidth = 1, unitHeight = 1;
    cairo_user_to_device_distance(cr, &unitWidth, &unitHeight);
    const bool shrunk = std::abs(unitWidth) < 1 || std::abs(unitHeight) < 1;
    for (const RECTL& r : rects_) {
        if (shrunk) {
            appendAtLeastAPixel(cr, r);
        } else {
            cairo_rectangle(cr, r.xLeft, r.yBottom, double(r.xRight) - r.xLeft,
                            double(r.yTop) - r.yBottom);
        }
    }
}

// Where a unit is smaller than a pixel, a one-unit line would fall between the pixel centres
// and vanish: each rectangle lights at least the pixel it starts in.
void PixelArea::appendAtLeastAPixel(cairo_t* cr, const RECTL& r) {
    double x0 = r.xLeft, y0 = r.yBottom, x1 = r.xRight, y1 = r.yTop;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    double left = std::round(std::min(x0, x1)), right = std::round(std::max(x0, x1));
    double top = std::round(std::min(y0, y1)), bottom = std::round(std::max(y0, y1));
    // An extent from 10.1 to 10.4 rounds to 10 on both sides and is widened to end at 11.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    // The path is in user space, so the snapped device corners are mapped back before the
    // rectangle is added.
    cairo_device_to_user(cr, &left, &top);
    cairo_device_to_user(cr, &right, &bottom);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
}

}  // namespace pm::gpi
