/*
 * Gathers one region per parent from the rectangles handed in, then has each parent's own thread
 * invalidate its region in one go.
 */
#include "pm/core/ExposedAreas.h"

#include <algorithm>

#include "pm/core/Delivery.h"
#include "pm/core/Painting.h"

namespace pm::core {

void ExposedAreas::add(HWND parent, const RECTL& rect) {
    if (rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
    // The region keeps the parent's bottom-up coordinates: left 10, bottom 20, right 30, top 50
    // becomes 20 by 30 at (10, 20).
    cairo_rectangle_int_t area{rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft,
                               rect.yTop - rect.yBottom};
    auto known = std::find_if(areas_.begin(), areas_.end(),
                              [parent](const auto& entry) { return entry.first == parent; });
    if (known == areas_.end()) {
        areas_.emplace_back(parent, regionOf(area));
    } else {
        cairo_region_union_rectangle(known->second.get(), &area);
    }
}

void ExposedAreas::invalidate() {
    for (const auto& [parent, area] : areas_) {
        // A parent gone by now is skipped, with PMERR_INVALID_HWND left as the calling thread's
        // error.
        withOwner(
            parent,
            [parent = parent, region = area.get()] {
                invalidateRegion(parent, region, true);
                return TRUE;
            },
            FALSE);
    }
    areas_.clear();
}

}  // namespace pm::core
