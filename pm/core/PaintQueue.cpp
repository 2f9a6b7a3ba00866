/*
 * Holds the waiting windows twice: a map from window to depth, and a set sorted by depth and
 * handle whose front is painted next. Both must change together, since the depth in the map is
 * needed to find the entry in the set.
 */
#include "pm/core/PaintQueue.h"

namespace pm::core {

void PaintQueue::add(HWND hwnd, int depth) {
    if (!depths_.emplace(hwnd, depth).second) return;
    order_.emplace(depth, hwnd);
}

void PaintQueue::remove(HWND hwnd) {
    auto it = depths_.find(hwnd);
    if (it == depths_.end()) return;
    order_.erase({it->second, hwnd});
    depths_.erase(it);
}

HWND PaintQueue::first(const std::function<Verdict(HWND)>& judge) {
    for (auto it = order_.begin(); it != order_.end();) {
        HWND hwnd = it->second;
        switch (judge(hwnd)) {
            case Verdict::Take:
                return hwnd;
            case Verdict::Skip:
                ++it;
                break;
            case Verdict::Drop:
                depths_.erase(hwnd);
                // Erasing yields the following entry, so the walk goes on without touching the
                // erased one.
                it = order_.erase(it);
                break;
        }
    }
    return 0;
}

void PaintQueue::redepth(std::uint64_t linkCount, const std::function<int(HWND)>& depthOf) {
    // Depth is part of the sort key, so the set is rebuilt rather than altered in place.
    order_.clear();
    for (auto& [hwnd, depth] : depths_) {
        depth = depthOf(hwnd);
        order_.emplace(depth, hwnd);
    }
    depthsOfLinkCount_ = linkCount;
}

}  // namespace pm::core
