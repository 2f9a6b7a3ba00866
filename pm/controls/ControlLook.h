// The platform's grey 3-D look, drawn into a presentation space: raised and sunken edges,
// outlines, dotted focus frames and the halftone that greys out disabled parts.
#pragma once

#include "pm/pmgpi.h"

namespace pm::controls {

// A rectangle made smaller by the amount on every side.
RECTL inset(const RECTL& rect, LONG amount);

class ControlLook {
  public:
    explicit ControlLook(HPS hps) : hps_(hps) {}

    void fill(const RECTL& rect, LONG color) const;
    void line(POINTL from, POINTL to, LONG color) const;
    // A one-pixel outline just inside the rectangle.
    void outline(const RECTL& rect, LONG color) const;
    // Edges just inside the rectangle, `width` pixels deep: the top and left in one colour,
    // the bottom and right in the other.
    void edges(const RECTL& rect, LONG width, LONG topLeft, LONG bottomRight) const;
    void raised(const RECTL& rect, LONG width) const;
    void sunken(const RECTL& rect, LONG width) const;
    // The two-line sunken border of fields and lists: dark grey and white outside, black and
    // grey inside.
    void fieldBorder(const RECTL& rect) const;
    // A groove: a dark line with a white line beside it, as group boxes are framed.
    void etchedOutline(const RECTL& rect) const;
    // Every other pixel of the outline, as the keyboard focus is shown.
    void dottedOutline(const RECTL& rect, LONG color) const;
    // Covers every other pixel of the rectangle with the colour, in a checkerboard, so that what
    // was drawn there looks greyed.
    void halftone(const RECTL& rect, LONG color) const;

  private:
    HPS hps_;
};

}  // namespace pm::controls
