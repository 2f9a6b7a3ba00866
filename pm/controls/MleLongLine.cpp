/*
 * Caches x values for one line at a time, identified by the position at which it starts. Walks
 * feed points in through note, and the lookups let a later walk start near its goal. Edits must
 * reach forget before the next lookup, or stale x values would be used.
 */
#include "pm/controls/MleLongLine.h"

#include <algorithm>

namespace pm::controls {

MleLongLine::Point MleLongLine::beforePosition(int64_t lineStart, int64_t position) const {
    if (lineStart != lineStart_) return {lineStart, 0};
    auto after = std::upper_bound(points_.begin(), points_.end(), position,
                                  [](int64_t p, const Point& point) { return p < point.position; });
    return after == points_.begin() ? Point{lineStart, 0} : *(after - 1);
}

MleLongLine::Point MleLongLine::beforeX(int64_t lineStart, int64_t x) const {
    if (lineStart != lineStart_) return {lineStart, 0};
    auto after =
        std::upper_bound(points_.begin(), points_.end(), x,
                         [](int64_t value, const Point& point) { return value < point.x; });
    return after == points_.begin() ? Point{lineStart, 0} : *(after - 1);
}

void MleLongLine::note(int64_t lineStart, Point point) {
    if (lineStart != lineStart_) {
        clear();
        lineStart_ = lineStart;
    }
    int64_t last = points_.empty() ? lineStart : points_.back().position;
    // Only the next point in sequence is kept, so points_ stays sorted without gaps: with a line
    // start of 100, 4196 is accepted first, then 8292.
    if (point.position == last + kStep) points_.push_back(point);
}

void MleLongLine::forget(int64_t from) {
    if (lineStart_ < 0) return;
    if (from < lineStart_) {
        clear();
        return;
    }
    // A point exactly at `from` survives, since its x depends only on the characters before it.
    auto after = std::upper_bound(points_.begin(), points_.end(), from,
                                  [](int64_t p, const Point& point) { return p < point.position; });
    points_.erase(after, points_.end());
}

void MleLongLine::clear() {
    lineStart_ = -1;
    points_.clear();
}

}  // namespace pm::controls
