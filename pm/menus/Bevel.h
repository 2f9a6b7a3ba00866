// The platform's 3-D look: raised and sunken edges, and text with its mnemonic underlined.
// Shared by menus, title bars and frame borders.
#pragma once

#include <string_view>

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::menus {

class Bevel {
public:
    // Light top and left edges, dark bottom and right ones; `width` pixels deep.
    static void raised(HPS hps, const RECTL& rect, int width = 1);
    static void sunken(HPS hps, const RECTL& rect, int width = 1);
    // A filled button face with a raised (or, pressed, sunken) edge.
    static void button(HPS hps, const RECTL& rect, bool pressed);

    static void line(HPS hps, POINTL from, POINTL to, LONG color);
    static void frameRect(HPS hps, const RECTL& rect, LONG color);

    // Text measured and drawn in the system font.
    static LONG textWidth(std::string_view text);
    static LONG textHeight();
    static LONG textDescent();
    // Draws the text with its baseline at the point, and underlines the character at
    // mnemonicAt (none when negative).
    static void text(HPS hps, POINTL baseline, std::string_view text, LONG color, int mnemonicAt = -1);
};

}  // namespace pm::menus
