#include "pm/controls/UncoveredArea.h"

#include <utility>

#include "pm/pmwin.h"

namespace pm::controls {

UncoveredArea::UncoveredArea(const RECTL& area) {
    if (!WinIsRectEmpty(0, &area)) parts_.push_back(area);
}

// Each part the hole overlaps splits into the bands above and below the hole and the pieces
// left and right of it.
void UncoveredArea::remove(const RECTL& hole) {
    if (WinIsRectEmpty(0, &hole)) return;
    std::vector<RECTL> left;
    for (const RECTL& p : parts_) {
        RECTL overlap{};
        if (!WinIntersectRect(0, &overlap, &p, &hole)) {
            left.push_back(p);
            continue;
        }
        const LONG bottom = overlap.yBottom, top = overlap.yTop;
        RECTL pieces[] = {{p.xLeft, top, p.xRight, p.yTop},
                          {p.xLeft, p.yBottom, p.xRight, bottom},
                          {p.xLeft, bottom, overlap.xLeft, top},
                          {overlap.xRight, bottom, p.xRight, top}};
        for (const RECTL& piece : pieces) {
            if (!WinIsRectEmpty(0, &piece)) left.push_back(piece);
        }
    }
    parts_ = std::move(left);
}

}  // namespace pm::controls
