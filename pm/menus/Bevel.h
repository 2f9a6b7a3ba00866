// The platform's 3-D look: raised and sunken edges, and text with its mnemonic underlined.
// Shared by menus, title bars and frame borders.
#pragma once

#include <string_view>

#include "pm/gpi/Font.h"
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

    // Text measured in a font, the system font unless one is named.
    static LONG textWidth(std::string_view text, const gpi::Font* font = nullptr);
    // How many characters from the start of the text fit in the width. A text is as wide as its
    // characters together, so this costs a pass over the ones that fit, however long the text.
    static size_t fittingLength(std::string_view text, LONG width, const gpi::Font* font = nullptr);
    // How many characters from the end of the text fit in the width.
    static size_t fittingTailLength(std::string_view text, LONG width,
                                    const gpi::Font* font = nullptr);
    static LONG textHeight(const gpi::Font* font = nullptr);
    static LONG textDescent(const gpi::Font* font = nullptr);
    // Draws the text with its baseline at the point, and underlines the character at
    // mnemonicAt (none when negative). A named font must be the one selected into the
    // presentation space, so that the underline meets its character.
    static void text(HPS hps, POINTL baseline, std::string_view text, LONG color,
                     int mnemonicAt = -1, const gpi::Font* font = nullptr);
};

}  // namespace pm::menus
