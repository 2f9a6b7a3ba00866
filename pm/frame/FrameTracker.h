// Moving and sizing a rectangle with the mouse or the keyboard (WinTrackRect): a loop of its own
// that takes the pointer's moves and the arrow keys until the button comes up, Enter accepts or
// Esc puts everything back. Frames use it to move and size themselves as the user goes.
#pragma once

#include <functional>

#include "pm/pmframe.h"

namespace pm::frame {

class FrameTracker {
public:
    using Step = std::function<void(const RECTL&)>;

    // Tracks in the window's coordinates; `byMouse` ends at the button's release. Each change
    // is handed to the step. Answers whether the user accepted; the info's rectangle holds the
    // result (the original one when cancelled).
    static bool track(HWND hwnd, TRACKINFO& info, bool byMouse, const Step& step);

    // A frame moved or sized by the user, live.
    static bool trackFrame(HWND frame, ULONG flags, bool byMouse);

private:
    FrameTracker(HWND hwnd, TRACKINFO& info, bool byMouse, const Step& step);
    bool run();
    void pointerMoved(POINTL desktopPoint);
    void keyPressed(USHORT flags, USHORT virtualKey);
    void apply();
    RECTL constrained() const;

    HWND hwnd_;
    TRACKINFO& info_;
    bool byMouse_;
    const Step& step_;
    RECTL start_;
    POINTL anchor_{0, 0};
    POINTL pointerDelta_{0, 0};
    POINTL keyDelta_{0, 0};
    bool done_ = false;
    bool accepted_ = false;
};

}  // namespace pm::frame
