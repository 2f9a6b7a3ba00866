// The windows of one thread that wait for WM_PAINT, kept in the order they are painted: by depth
// in the window tree, parents before their children, then by handle. Taking the next window
// then costs a look at the front instead of a walk over every waiting window and its ancestors,
// which made a loop painting many windows grow with their square. Owner thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "pm/pmwin.h"

namespace pm::core {

class PaintQueue {
  public:
    enum class Verdict { Take, Skip, Drop };

    // The window waits at the depth given (its number of ancestors); a window already waiting
    // keeps its place.
    void add(HWND hwnd, int depth);
    void remove(HWND hwnd);
    bool contains(HWND hwnd) const { return depths_.count(hwnd) != 0; }

    // The first window in paint order that the judge takes, or 0. Windows judged on the way
    // are skipped or dropped from the queue.
    HWND first(const std::function<Verdict(HWND)>& judge);

    // The depths were given while the tree had this link count; after windows changed parents
    // they are given anew.
    std::uint64_t depthsOfLinkCount() const { return depthsOfLinkCount_; }
    void redepth(std::uint64_t linkCount, const std::function<int(HWND)>& depthOf);

  private:
    std::map<HWND, int> depths_;
    std::set<std::pair<int, HWND>> order_;
    std::uint64_t depthsOfLinkCount_ = 0;
};

}  // namespace pm::core
