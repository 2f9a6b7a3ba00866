// Draws the editor: the background in the owner's colour, the visible lines only, the selection
// inverted and the cursor. Lines outside the update rectangle are not even looked at.
#pragma once

#include "pm/controls/MleDocument.h"
#include "pm/controls/MleMetrics.h"
#include "pm/controls/MleView.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::controls {

struct MlePaintState {
    const text::TextStore& store;
    const MleMetrics& metrics;
    const MleView& view;
    MleSelection selection;
    LONG textColor = SYSCLR_WINDOWTEXT;
    LONG backColor = SYSCLR_ENTRYFIELD;
    bool cursorShown = false;
    bool overtype = false;
    RECTL window{0, 0, 0, 0};
    bool border = false;
    RECTL corner{0, 0, 0, 0};  // the square between two scroll bars, or empty
};

class MlePainter {
  public:
    MlePainter(HPS hps, const MlePaintState& state) : hps_(hps), state_(state) {}

    void paint(const RECTL& update);

    // Where the cursor shows for a position: a thin bar, or in overtype mode a box as wide as
    // the character it would replace.
    static RECTL cursorBox(const text::TextStore& store, const MleMetrics& metrics,
                           const MleView& view, int64_t position, bool overtype);

  private:
    void paintLine(int64_t line);
    void invertSelection(int64_t line);
    void drawBorder();
    // The part of a line's row between two x values of the text, cut to the text area.
    RECTL rowSpan(int64_t line, int64_t fromX, int64_t toX) const;

    HPS hps_;
    const MlePaintState& state_;
};

}  // namespace pm::controls
