// Lays out a frame's controls: the border, the title row (system menu, title bar, window
// buttons), the menu bar, the scroll bars and the client in what is left. The same arithmetic
// answers WM_QUERYFRAMECTLCOUNT, WM_FORMATFRAME and WM_CALCFRAMERECT, and WM_UPDATEFRAME runs
// the whole cycle through the frame's own messages, so that a subclassed frame can add controls.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class FrameFormatter {
  public:
    static LONG borderWidth(HWND frame);
    static ULONG controlCount(HWND frame);
    // Fills one record per control, the client's last; answers how many.
    static ULONG format(HWND frame, SWP* records, RECTL* clientRect);
    static BOOL calcRect(HWND frame, RECTL* rect, bool frameToClient);
    // Asks the frame for its controls' places and applies them.
    static void update(HWND frame);
    // The smallest size that still shows the frame's decorations.
    static SIZEL minimumSize(HWND frame);

  private:
    struct Decoration {
        LONG border = 0;
        LONG titleRow = 0;
        LONG menu = 0;
        LONG vertScroll = 0;
        LONG horzScroll = 0;
    };
    static Decoration decorationFor(HWND frame, LONG innerWidth);
};

}  // namespace pm::frame
