// The colours behind the platform's colour indices: the sixteen standard colours, the named
// colours (CLR_WHITE, CLR_BLACK, ...) and the system colours of the platform's grey 3-D look.
#pragma once

#include <array>
#include <optional>

#include "pm/pmdef.h"

namespace pm::gpi {

// A colour as 0xRRGGBB.
using Rgb = ULONG;

class ColorTable {
  public:
    static const ColorTable& system();

    // The colour of an index for drawing in the foreground; CLR_DEFAULT is the neutral colour.
    std::optional<Rgb> foreground(LONG index) const;
    // The colour of an index as a background; CLR_DEFAULT is the background colour.
    std::optional<Rgb> background(LONG index) const;

    // Whether an index names a colour (CLR_DEFAULT included).
    bool isValid(LONG index) const { return foreground(index).has_value(); }

    // The standard index (CLR_BACKGROUND ... CLR_PALEGRAY) closest to a colour; an exact match
    // wins, and of two exact matches the lower index.
    LONG nearestIndex(Rgb rgb) const;

  private:
    ColorTable();
    std::optional<Rgb> named(LONG index) const;

    static constexpr LONG firstSystemIndex = -50;  // SYSCLR_SHADOWHILITEBGND
    static constexpr LONG lastSystemIndex = -10;   // SYSCLR_HELPHILITE
    std::array<Rgb, 16> standard_{};
    std::array<Rgb, lastSystemIndex - firstSystemIndex + 1> systemColors_{};
};

}  // namespace pm::gpi
