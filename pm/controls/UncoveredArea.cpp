#include "pm/controls/UncoveredArea.h"

#include <algorithm>

namespace pm::controls {

namespace {

bool isEmpty(const RECTL& r) {
    return r.xLeft >= r.xRight || r.yBottom >= r.yTop;
}

}  // namespace

UncoveredArea::UncoveredArea(const RECTL& area) {
    if (!isEmpty(area)) parts_.push_back(area);
}

// Each part the hole overlaps splits into the bands above and below the hole and the pieces
// left and right of it.
void UncoveredArea::remove(const RECTL& hole) {
    if (isEmpty(hole)) return;
    std::vector<RECTL> left;
    for (const RECTL& p : parts_) {
        if (hole.xLeft >= p.xRight || hole.xRight <= p.xLeft || hole.yBottom >= p.yTop ||
            hole.yTop <= p.yBottom) {
            left.push_back(p);
            continue;
        }
        LONG bottom = std::max(p.yBottom, hole.yBottom), top = std::min(p.yTop, hole.yTop);
        RECTL pieces[] = {{p.xLeft, top, p.xRight, p.yTop},
                          {p.xLeft, p.yBottom, p.xRight, bottom},
                          {p.xLeft, bottom, std::max(p.xLeft, hole.xLeft), top},
                          {std::min(p.xRight, hole.xRight), bottom, p.xRight, top}};
        for (const RECTL& piece : pieces) {
            if (!isEmpty(piece)) left.push_back(piece);
        }
    }
    parts_ = std::move(left);
}

}  // namespace pm::controls
