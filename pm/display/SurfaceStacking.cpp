/*
 * Merges a requested stacking order into the current one without losing or inventing a surface.
 */
#include "pm/display/SurfaceStacking.h"

#include <algorithm>

namespace pm::display {

std::vector<SurfaceId> restacked(const std::vector<SurfaceId>& requested,
                                 const std::vector<SurfaceId>& current) {
    auto contains = [](const std::vector<SurfaceId>& ids, SurfaceId id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<SurfaceId> order;
    for (SurfaceId id : requested) {
        // Checking `order` as well drops repeats: requested 3, 9, 3 over current 1, 3 gives 3,
        // then 1.
        if (contains(current, id) && !contains(order, id)) order.push_back(id);
    }
    for (SurfaceId id : current) {
        if (!contains(order, id)) order.push_back(id);
    }
    return order;
}

}  // namespace pm::display
