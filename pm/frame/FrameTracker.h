// Moving and sizing a rectangle with the mouse or the keyboard (WinTrackRect): a loop of its own
// that takes the pointer's moves and the arrow keys until the button comes up, Enter accepts or
// Esc puts everything back, with the rectangle's outline on the screen all the while. Frames use
// it to move and size themselves, and go where the outline was once the user accepts. A frame
// on the desktop has no pixels of ours around it to draw an outline on, so it follows the
// rectangle itself while it is tracked.
#pragma once

#include "pm/frame/TrackingOutline.h"
#include "pm/pmframe.h"

namespace pm::frame {

class FrameTracker {
  public:
    // Tracks in the coordinates of `space` with the pointer and keys taken through `input`;
    // `byMouse` ends at the button's release. Answers whether the user accepted; the info's
    // rectangle holds the result (the original one when cancelled).
    static bool track(HWND space, HWND input, TRACKINFO& info, bool byMouse);

    // A frame moved or sized by the user.
    static bool trackFrame(HWND frame, ULONG flags, bool byMouse);

  private:
    FrameTracker(HWND space, HWND input, TRACKINFO& info, bool byMouse, HWND follower);
    bool run();
    void dispatch(HAB hab, QMSG& message);
    void pointerMoved(POINTL desktopPoint);
    void keyPressed(USHORT flags, USHORT virtualKey);
    void apply();
    void showFeedback();
    void endFeedback();
    RECTL constrained() const;

    HWND input_;
    TRACKINFO& info_;
    bool byMouse_;
    HWND follower_;  // the frame that moves with the rectangle, or 0 for the outline
    TrackingOutline outline_;
    RECTL start_;
    POINTL anchor_{0, 0};
    POINTL pointerDelta_{0, 0};
    POINTL keyDelta_{0, 0};
    bool done_ = false;
    bool accepted_ = false;
};

}  // namespace pm::frame
