// The outline that shows where a tracked rectangle would go: its border, inverted on the screen,
// and inverted once more to take it away. Every top-level window keeps pixels of its own, so the
// outline is inverted in each of them where it shows; the desktop behind them keeps no pixels of
// ours and shows none of it.
#pragma once

#include <optional>

#include "pm/pmwin.h"

namespace pm::frame {

class TrackingOutline {
  public:
    // An outline of rectangles in the window's coordinates, with edges of the given thickness.
    TrackingOutline(HWND space, SIZEL thickness);
    ~TrackingOutline();
    TrackingOutline(const TrackingOutline&) = delete;
    TrackingOutline& operator=(const TrackingOutline&) = delete;

    void show(const RECTL& rect);
    void hide();

  private:
    void invert(const RECTL& desktopRect);

    HWND space_;
    SIZEL thickness_;
    std::optional<RECTL> shown_;  // in desktop coordinates, as drawn
};

}  // namespace pm::frame
