// A window's presentation space for drawing outside WM_PAINT, released when the scope ends.
//
//   WindowPresentationSpace space(handle_);
//   if (space.get() != 0) WinInvertRect(space.get(), &rect);
//
// A caller that already draws in a space of the window (a paint in progress) lends it; the
// scope then draws in that space and leaves releasing it to the lender.
#pragma once

#include "pm/pmwin.h"

class WindowPresentationSpace {
  public:
    // No window, no space: get() answers 0.
    explicit WindowPresentationSpace(HWND window, HPS lent = 0);
    ~WindowPresentationSpace();
    WindowPresentationSpace(const WindowPresentationSpace&) = delete;
    WindowPresentationSpace& operator=(const WindowPresentationSpace&) = delete;

    // 0 when the platform gave no space.
    HPS get() const { return hps_; }

  private:
    HPS hps_ = 0;
    bool owned_ = false;
};
