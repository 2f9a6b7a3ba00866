// The parts of a scroll bar: an arrow at each end, the track between them and the thumb in the
// track, whose place stands for the position within the range and whose length, when the owner
// tells how much of the whole is visible, for that share. Distances along the bar are measured
// from its "back" end: the top of a vertical bar, the left of a horizontal one.
#pragma once

#include <algorithm>

#include "pm/pmdef.h"

namespace pm::controls {

struct ScrollRange {
    SHORT first = 0;
    SHORT last = 0;
    SHORT position = 0;
    SHORT visible = 0;  // thumb size: the visible share of `total`; 0 for the default thumb
    SHORT total = 0;
};

class ScrollBarLayout {
  public:
    enum class Part { None, LineBack, PageBack, Thumb, PageForward, LineForward };

    ScrollBarLayout(const RECTL& rect, bool vertical, const ScrollRange& range);

    bool vertical() const { return vertical_; }
    bool hasThumb() const { return range_.last > range_.first && thumbLength_ < trackLength_; }
    RECTL backArrow() const;
    RECTL forwardArrow() const;
    RECTL track() const;
    // The thumb with its back edge at the given distance into the track.
    RECTL thumbAt(LONG offset) const;
    RECTL thumb() const { return thumbAt(thumbOffset(range_.position)); }
    LONG thumbOffset(SHORT position) const;

    Part partAt(POINTL point) const;
    // The distance of a point along the bar from its back end, and from the back of the track.
    LONG along(POINTL point) const;
    LONG intoTrack(POINTL point) const { return along(point) - arrowLength_; }
    LONG maxThumbOffset() const { return std::max<LONG>(0, trackLength_ - thumbLength_); }
    // The position whose thumb starts at the given distance into the track.
    SHORT positionForOffset(LONG offset) const;

  private:
    RECTL span(LONG from, LONG to) const;  // a piece of the bar between two distances

    RECTL rect_;
    bool vertical_;
    ScrollRange range_;
    LONG length_;
    LONG arrowLength_;
    LONG trackLength_;
    LONG thumbLength_;
};

}  // namespace pm::controls
