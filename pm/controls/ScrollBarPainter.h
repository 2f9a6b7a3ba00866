// How a scroll bar looks: two raised grey arrow buttons with a black triangle (grey when the bar
// is disabled or has nowhere to go), a light track and a raised grey thumb.
#pragma once

#include "pm/controls/ScrollBarLayout.h"
#include "pm/pmgpi.h"

namespace pm::controls {

struct ScrollBarLook {
    bool enabled = true;
    ScrollBarLayout::Part pressed = ScrollBarLayout::Part::None;
    LONG thumbOffset = 0;  // where the thumb is drawn, which follows the pointer while dragging
};

class ScrollBarPainter {
  public:
    ScrollBarPainter(HPS hps, const ScrollBarLayout& layout, const ScrollBarLook& look);
    void paint() const;

  private:
    enum class Direction { Up, Down, Left, Right };
    void arrowButton(const RECTL& rect, Direction direction, bool pressed) const;
    void triangle(const RECTL& rect, Direction direction, LONG color) const;

    HPS hps_;
    const ScrollBarLayout& layout_;
    ScrollBarLook look_;
};

}  // namespace pm::controls
