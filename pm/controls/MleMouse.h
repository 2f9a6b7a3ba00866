// The editor's mouse: a click places the cursor (Shift+click extends the selection), a drag
// selects with the pointer captured and scrolls the text while the pointer is past an edge, and
// a double click selects the word under the pointer.
#pragma once

#include "pm/pmwin.h"

namespace pm::controls {

class MleWindow;

class MleMouse {
  public:
    // Above the identifiers programs may use for their own timers, beside the cursor's.
    static constexpr ULONG kTimerId = TID_USERMAX + 2;
    static constexpr ULONG kAutoscrollMs = 50;

    explicit MleMouse(MleWindow& window) : window_(window) {}

    void buttonDown(POINTL point, USHORT keyFlags);
    void doubleClick(POINTL point);
    // Answers whether the move belonged to a selection being dragged.
    bool move(POINTL point);
    void buttonUp();
    void autoscroll();
    // Ends a drag that lost its reason to be: the focus went elsewhere or the window goes away.
    void cancel();
    bool tracking() const { return tracking_; }

  private:
    void track(POINTL point);
    // How far outside the text area the point lies, as rows and columns to scroll per step.
    POINTL overshoot(POINTL point) const;
    void setAutoscroll(bool on);

    MleWindow& window_;
    bool tracking_ = false;
    bool autoscrolling_ = false;
};

}  // namespace pm::controls
