// The blinking of the editor's cursor: on while the editor has the focus, blinking at the
// system's cursor rate, and shown at once whenever it moves so that a person never loses it.
#pragma once

#include "pm/pmwin.h"

namespace pm::controls {

class MleCaret {
  public:
    // Above the identifiers programs may use for their own timers.
    static constexpr ULONG kTimerId = TID_USERMAX + 1;

    void start(HWND hwnd);
    void stop(HWND hwnd);
    // Shows the cursor and begins a new blink period.
    void restart(HWND hwnd);
    void blink() { visible_ = !visible_; }
    bool active() const { return active_; }
    bool shown() const { return active_ && visible_; }

  private:
    bool active_ = false;
    bool visible_ = false;
};

}  // namespace pm::controls
