// WC_SCROLLBAR: a vertical (SBS_VERT) or horizontal bar that tells its owner what the user asks
// for with WM_VSCROLL or WM_HSCROLL: a line from the arrows, a page from the track, repeated
// while the button is held, SB_SLIDERTRACK while the thumb is dragged and SB_SLIDERPOSITION
// where it is let go, then SB_ENDSCROLL. The owner moves the thumb with SBM_SETPOS.
#pragma once

#include "pm/controls/ControlWindow.h"
#include "pm/controls/ScrollBarLayout.h"

namespace pm::controls {

class ScrollBarControl : public ControlWindow {
  public:
    ScrollBarControl(HWND hwnd, const CREATESTRUCT& create);

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    using Part = ScrollBarLayout::Part;

    bool vertical() const;
    ScrollBarLayout layout() const;
    void paint();

    MRESULT press(MPARAM mp1);
    MRESULT move(MPARAM mp1);
    MRESULT release();
    void repeat();
    MRESULT key(MPARAM mp1, MPARAM mp2);
    MRESULT forwardWheel(ULONG msg, MPARAM mp2);
    // Ends whatever the button started: the capture, the repeat and the pressed look.
    void endPress();

    void notify(USHORT command, SHORT position = 0);
    static USHORT commandOf(Part part);

    MRESULT setScrollBar(MPARAM mp1, MPARAM mp2);
    MRESULT setPosition(SHORT position);

    ScrollRange range_;
    Part pressed_ = Part::None;
    bool pressedInside_ = false;
    LONG grabOffset_ = 0;      // where in the thumb the pointer took hold of it
    SHORT trackPosition_ = 0;  // the position the dragged thumb stands for
    LONG trackOffset_ = 0;
};

}  // namespace pm::controls
