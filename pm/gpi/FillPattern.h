// The platform's 8 x 8 pixel patterns (PATSYM_), repeated across a presentation space from its
// origin: a set bit takes the foreground colour, a clear one the background colour.
#pragma once

#include <array>
#include <cstdint>

#include "pm/gpi/ColorTable.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class FillPattern {
  public:
    static bool isValid(LONG symbol);

    // An unknown symbol is taken as solid.
    FillPattern(LONG symbol, Rgb foreground, Rgb background);

    // The colour at a point of the presentation space, y upwards.
    Rgb at(LONG x, LONG y) const {
        const bool set = rows_[y & 7] & (0x80u >> (x & 7));
        return set ? foreground_ : background_;
    }

  private:
    // Row 0 is the bottom row of each cell; bit 0x80 its leftmost pixel.
    using Rows = std::array<std::uint8_t, 8>;
    static const Rows* rowsOf(LONG symbol);

    Rows rows_;
    Rgb foreground_;
    Rgb background_;
};

}  // namespace pm::gpi
