// Dialog units: the measure in which dialog templates place their items, so that a dialog keeps
// its proportions whatever the dialog font. Across, a unit is a quarter of the font's average
// character width; upwards, an eighth of its character height.
#pragma once

#include "pm/pmdef.h"

namespace pm::dialogs {

class DialogUnits {
  public:
    // The units of the dialog font, the system's default proportional font.
    static DialogUnits ofDialogFont();

    DialogUnits(LONG averageCharWidth, LONG charHeight);

    LONG toPixelsX(LONG units) const;
    LONG toPixelsY(LONG units) const;
    // Both corners are converted, so that items that touch in units still touch in pixels.
    RECTL toPixels(LONG x, LONG y, LONG cx, LONG cy) const;

  private:
    LONG averageCharWidth_;
    LONG charHeight_;
};

}  // namespace pm::dialogs
