/*
 * Converts between lines and x values of the text and window coordinates, whose y grows upwards.
 * Results going to the window are clamped, while those going back to the text stay 64-bit and may
 * lie outside it, so callers must clamp them.
 */
#include "pm/controls/MleView.h"

#include <algorithm>

namespace pm::controls {

namespace {

// Coordinates far outside the window are kept where window arithmetic cannot overflow.
constexpr int64_t kFarAway = 1 << 24;

LONG clampCoordinate(int64_t value) {
    return LONG(std::clamp(value, -kFarAway, kFarAway));
}

}  // namespace

LONG MleView::fullRows(const MleMetrics& metrics) const {
    return std::max<LONG>(1, (area_.yTop - area_.yBottom) / metrics.lineHeight());
}

LONG MleView::partialRows(const MleMetrics& metrics) const {
    LONG height = std::max<LONG>(0, area_.yTop - area_.yBottom);
    return (height + metrics.lineHeight() - 1) / metrics.lineHeight();
}

LONG MleView::rowTop(int64_t line, const MleMetrics& metrics) const {
    int64_t rows = std::clamp<int64_t>(line - topLine_, -kFarAway, kFarAway);
    return clampCoordinate(area_.yTop - rows * metrics.lineHeight());
}

// Division is rounded away from zero above the area, so that rows there count as -1, -2 and so on.
// With yTop 100 and a line height of 16, y 99 to 84 is the top line and y 100 to 115 the line
// before it.
int64_t MleView::lineAtY(LONG y, const MleMetrics& metrics) const {
    int64_t below = int64_t(area_.yTop) - 1 - y;
    int64_t rows = below >= 0 ? below / metrics.lineHeight()
                              : -((-below + metrics.lineHeight() - 1) / metrics.lineHeight());
    return topLine_ + rows;
}

LONG MleView::windowX(int64_t textX) const {
    return clampCoordinate(area_.xLeft + kMargin + textX - scrollX_);
}

}  // namespace pm::controls
