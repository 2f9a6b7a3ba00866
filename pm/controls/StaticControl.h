// WC_STATIC: a text aligned as its style says, a group box around other controls, or a plain
// rectangle or frame, or the bitmap or icon its text names. Statics never take the focus and let
// the pointer through to what lies beneath them.
#pragma once

#include <string>

#include "pm/controls/ControlWindow.h"

namespace pm::controls {

class StaticControl : public ControlWindow {
  public:
    StaticControl(HWND hwnd, const CREATESTRUCT& create);

  protected:
    MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) override;

  private:
    ULONG kind() const;
    void paint();
    void paintText(HPS hps, const RECTL& rect) const;
    void paintGroupBox(HPS hps, const RECTL& rect) const;
    void paintGroupBoxInside(HPS hps, const RECTL& rect) const;
    void paintShape(HPS hps, const RECTL& rect, ULONG kind) const;
    void paintPicture(HPS hps, const RECTL& rect, ULONG kind) const;
    MRESULT passThrough(ULONG msg, MPARAM mp1, MPARAM mp2) const;
    static bool isPointerMessage(ULONG msg);
};

}  // namespace pm::controls
