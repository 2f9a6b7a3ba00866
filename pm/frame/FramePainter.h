// Paints what a frame shows itself: its border, and when minimized its icon with the title
// below it.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class FramePainter {
  public:
    static void paint(HWND frame);

  private:
    static void paintBorder(HPS hps, HWND frame, const RECTL& rect);
    static void paintIcon(HPS hps, HWND frame, const RECTL& rect);
};

}  // namespace pm::frame
