/*
 * Works out the lengths of arrows, track and thumb once, in the constructor, and answers later
 * questions from them. Drawing goes from a distance along the bar through span() to a rectangle,
 * and hit testing goes from a point through along() to a part. thumbOffset() and
 * positionForOffset() convert between positions and distances into the track.
 */
#include "pm/controls/ScrollBarLayout.h"

#include <algorithm>

#include "pm/pmwin.h"

namespace pm::controls {

ScrollBarLayout::ScrollBarLayout(const RECTL& rect, bool vertical, const ScrollRange& range)
    : rect_(rect), vertical_(vertical), range_(range) {
    length_ = vertical ? rect.yTop - rect.yBottom : rect.xRight - rect.xLeft;
    LONG thickness = vertical ? rect.xRight - rect.xLeft : rect.yTop - rect.yBottom;
    LONG arrow = WinQuerySysValue(HWND_DESKTOP, vertical ? SV_CYVSCROLLARROW : SV_CXHSCROLLARROW);
    // A bar too short for two full arrows gives each one half: with length 21 and arrow 16 both
    // become 10, and the track is the 1 left over.
    arrowLength_ = std::min(arrow, length_ / 2);
    trackLength_ = std::max<LONG>(0, length_ - 2 * arrowLength_);
    LONG smallest = WinQuerySysValue(HWND_DESKTOP, vertical ? SV_CYVSLIDER : SV_CXHSLIDER);
    // With a track of 200 and 10 of 40 visible the thumb is 50 long.
    LONG proportional =
        range.total > 0 && range.visible > 0
            ? LONG(std::int64_t(trackLength_) * std::min(range.visible, range.total) / range.total)
            : thickness;
    thumbLength_ = std::min(trackLength_, std::max(smallest, proportional));
}

RECTL ScrollBarLayout::span(LONG from, LONG to) const {
    // y grows upward, so distances from the top are subtracted: with yTop 100, span(0, 16) runs
    // from 84 to 100.
    if (vertical_) return {rect_.xLeft, rect_.yTop - to, rect_.xRight, rect_.yTop - from};
    return {rect_.xLeft + from, rect_.yBottom, rect_.xLeft + to, rect_.yTop};
}

RECTL ScrollBarLayout::backArrow() const {
    return span(0, arrowLength_);
}
RECTL ScrollBarLayout::forwardArrow() const {
    return span(length_ - arrowLength_, length_);
}
RECTL ScrollBarLayout::track() const {
    return span(arrowLength_, arrowLength_ + trackLength_);
}

RECTL ScrollBarLayout::thumbAt(LONG offset) const {
    LONG start = arrowLength_ + std::clamp<LONG>(offset, 0, trackLength_ - thumbLength_);
    return span(start, start + thumbLength_);
}

LONG ScrollBarLayout::thumbOffset(SHORT position) const {
    LONG range = range_.last - range_.first;
    if (range <= 0) return 0;
    LONG clamped = std::clamp<LONG>(position, range_.first, range_.last) - range_.first;
    return LONG(std::int64_t(trackLength_ - thumbLength_) * clamped / range);
}

LONG ScrollBarLayout::along(POINTL point) const {
    // The top edge is exclusive, so the topmost row, yTop - 1, is distance 0.
    return vertical_ ? rect_.yTop - 1 - point.y : point.x - rect_.xLeft;
}

ScrollBarLayout::Part ScrollBarLayout::partAt(POINTL point) const {
    if (point.x < rect_.xLeft || point.x >= rect_.xRight || point.y < rect_.yBottom ||
        point.y >= rect_.yTop) {
        return Part::None;
    }
    LONG at = along(point);
    if (at < arrowLength_) return Part::LineBack;
    if (at >= length_ - arrowLength_) return Part::LineForward;
    if (!hasThumb()) return Part::None;
    LONG thumbStart = arrowLength_ + thumbOffset(range_.position);
    if (at < thumbStart) return Part::PageBack;
    if (at >= thumbStart + thumbLength_) return Part::PageForward;
    return Part::Thumb;
}

SHORT ScrollBarLayout::positionForOffset(LONG offset) const {
    LONG room = trackLength_ - thumbLength_;
    if (room <= 0) return range_.first;
    offset = std::clamp<LONG>(offset, 0, room);
    LONG range = range_.last - range_.first;
    // Half of room is added to round to the nearest position: with room 100 and a range of 0 to
    // 10, offset 26 gives (260 + 50) / 100 = 3.
    return SHORT(range_.first + (std::int64_t(offset) * range + room / 2) / room);
}

}  // namespace pm::controls
