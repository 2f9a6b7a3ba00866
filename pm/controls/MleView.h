// Which part of the text the editor shows: the rectangle the text is drawn in, the line at its
// top and how far it is scrolled to the right, and the mapping between window points and rows
// and x values of the text.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pm/controls/MleMetrics.h"
#include "pm/pmdef.h"

namespace pm::controls {

class MleView {
  public:
    // Room left of the text, so that a cursor at the start of a line is not lost in the edge.
    static constexpr LONG kMargin = 2;

    void setArea(const RECTL& area) { area_ = area; }
    const RECTL& area() const { return area_; }
    // The width the text itself has, margin excluded.
    LONG textWidth() const { return std::max<LONG>(0, area_.xRight - area_.xLeft - kMargin); }
    // Rows shown whole (at least one), and rows shown at all.
    LONG fullRows(const MleMetrics& metrics) const;
    LONG partialRows(const MleMetrics& metrics) const;

    int64_t topLine() const { return topLine_; }
    int64_t scrollX() const { return scrollX_; }
    void setTopLine(int64_t line) { topLine_ = line; }
    void setScrollX(int64_t x) { scrollX_ = x; }

    // Window y of the top edge of a line's row; far away lines are clamped to just outside.
    LONG rowTop(int64_t line, const MleMetrics& metrics) const;
    LONG baseline(int64_t line, const MleMetrics& metrics) const {
        return rowTop(line, metrics) - metrics.ascent();
    }
    // The line whose row holds the window y (before the first or beyond the last line too).
    int64_t lineAtY(LONG y, const MleMetrics& metrics) const;
    // Window x of an x in the text, and back.
    LONG windowX(int64_t textX) const;
    int64_t textX(LONG windowX) const {
        return int64_t(windowX) - area_.xLeft - kMargin + scrollX_;
    }

  private:
    RECTL area_{0, 0, 0, 0};
    int64_t topLine_ = 0;
    int64_t scrollX_ = 0;
};

}  // namespace pm::controls
