// The headless screen as a person would see it at one moment, read pixel by pixel in a window's
// own coordinates (origin lower left), for tests that look at many pixels.
#pragma once

#include <cstdint>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"

namespace pm::testing {

class ScriptedUser;

class ScreenSnapshot {
  public:
    // What a pixel beyond the screen's edges reads as; no colour of the screen has these bits.
    static constexpr std::uint32_t kOffScreen = 0xFFFFFFFF;

    // Runs the user's loop until idle first, so that every window has painted.
    explicit ScreenSnapshot(ScriptedUser& user);

    // The colour (0xRRGGBB) of a window's pixel.
    std::uint32_t pixel(HWND hwnd, LONG x, LONG y) const;
    // How many pixels of the rectangle, in the window's coordinates, have the colour.
    int count(HWND hwnd, const RECTL& rect, std::uint32_t rgb) const;

  private:
    CairoSurfacePtr image_;
};

}  // namespace pm::testing
