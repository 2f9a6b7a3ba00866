/*
 * Draws edges and text with Gpi calls and measures text. Rectangles exclude their right and top
 * sides, so the last pixel drawn there is one less, and y grows upwards. Raised and sunken edges
 * are one drawing with the two colours swapped. Measuring uses the given font, else the system
 * font, else fixed sizes with 7 per character, so that widths and fitting counts agree.
 */
#include "pm/menus/Bevel.h"

#include "pm/gpi/FontCache.h"

namespace pm::menus {

namespace {

// Each pass draws a ring one pixel further in: a 10 by 10 rectangle at 0,0 with width 2 gets lines
// at 0 and 9, then at 1 and 8.
void edges(HPS hps, const RECTL& rect, int width, LONG topLeft, LONG bottomRight) {
    for (int i = 0; i < width; ++i) {
        LONG left = rect.xLeft + i, bottom = rect.yBottom + i;
        LONG right = rect.xRight - 1 - i, top = rect.yTop - 1 - i;
        Bevel::line(hps, {left, bottom}, {left, top}, topLeft);
        Bevel::line(hps, {left, top}, {right, top}, topLeft);
        Bevel::line(hps, {right, top}, {right, bottom}, bottomRight);
        // Ends one pixel short so that the bottom left corner keeps the topLeft colour; the top
        // right corner takes bottomRight, which is drawn over it.
        Bevel::line(hps, {right, bottom}, {left + 1, bottom}, bottomRight);
    }
}

// The font cache keeps every font it made, so the system font's pointer stays good.
const gpi::Font* fontOrSystem(const gpi::Font* font) {
    return font ? font : gpi::FontCache::defaultProportional().get();
}

}  // namespace

void Bevel::line(HPS hps, POINTL from, POINTL to, LONG color) {
    GpiSetColor(hps, color);
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

void Bevel::frameRect(HPS hps, const RECTL& rect, LONG color) {
    LONG right = rect.xRight - 1, top = rect.yTop - 1;
    line(hps, {rect.xLeft, rect.yBottom}, {rect.xLeft, top}, color);
    line(hps, {rect.xLeft, top}, {right, top}, color);
    line(hps, {right, top}, {right, rect.yBottom}, color);
    line(hps, {right, rect.yBottom}, {rect.xLeft, rect.yBottom}, color);
}

void Bevel::raised(HPS hps, const RECTL& rect, int width) {
    edges(hps, rect, width, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
}

void Bevel::sunken(HPS hps, const RECTL& rect, int width) {
    edges(hps, rect, width, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
}

void Bevel::button(HPS hps, const RECTL& rect, bool pressed) {
    WinFillRect(hps, &rect, SYSCLR_BUTTONMIDDLE);
    if (pressed) {
        sunken(hps, rect, 1);
    } else {
        raised(hps, rect, 1);
    }
}

LONG Bevel::textWidth(std::string_view text, const gpi::Font* font) {
    font = fontOrSystem(font);
    return font ? font->width(text) : LONG(text.size()) * 7;
}

size_t Bevel::fittingLength(std::string_view text, LONG width, const gpi::Font* font) {
    font = fontOrSystem(font);
    size_t length = 0;
    for (LONG used = 0; length < text.size(); ++length) {
        used += font ? font->advance(static_cast<unsigned char>(text[length])) : 7;
        // The character that overflows is not counted: without a font, a width of 20 takes two
        // characters (7, 14) and stops at 21.
        if (used > width) break;
    }
    return length;
}

size_t Bevel::fittingTailLength(std::string_view text, LONG width, const gpi::Font* font) {
    font = fontOrSystem(font);
    size_t length = 0;
    for (LONG used = 0; length < text.size(); ++length) {
        // Walks back from the last character; the cast keeps bytes above 0x7F from turning
        // negative where char is signed.
        used +=
            font ? font->advance(static_cast<unsigned char>(text[text.size() - 1 - length])) : 7;
        if (used > width) break;
    }
    return length;
}

LONG Bevel::textHeight(const gpi::Font* font) {
    font = fontOrSystem(font);
    return font ? font->ascent() + font->descent() : 14;
}

LONG Bevel::textDescent(const gpi::Font* font) {
    font = fontOrSystem(font);
    return font ? font->descent() : 3;
}

void Bevel::text(HPS hps, POINTL baseline, std::string_view text, LONG color, int mnemonicAt,
                 const gpi::Font* font) {
    GpiSetColor(hps, color);
    GpiCharStringAt(hps, &baseline, LONG(text.size()), text.data());
    // An index past the end, like a negative one, leaves the text without an underline.
    if (mnemonicAt < 0 || size_t(mnemonicAt) >= text.size()) return;
    // The underline starts after the width of the text before the mnemonic: without a font, index
    // 1 runs from baseline.x + 7 to baseline.x + 13.
    LONG from = baseline.x + textWidth(text.substr(0, size_t(mnemonicAt)), font);
    LONG to = from + textWidth(text.substr(size_t(mnemonicAt), 1), font) - 1;
    line(hps, {from, baseline.y - 2}, {to, baseline.y - 2}, color);
}

}  // namespace pm::menus
