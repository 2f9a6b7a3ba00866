/*
 * Draws borders, fills and grey patterns through one presentation space, building the 3-D frames
 * from single lines and outlines. Rectangles include their left and bottom edges but not their
 * right and top, so the last pixel drawn is one less than xRight or yTop. The colour and current
 * position set while drawing stay behind in the presentation space.
 */
#include "pm/controls/ControlLook.h"

#include <algorithm>

#include "pm/pmwin.h"

namespace pm::controls {

// A small rectangle can come out inverted: 3 by 3 at the origin, inset by 2, gives {2, 2, 1, 1}.
RECTL inset(const RECTL& rect, LONG amount) {
    return {rect.xLeft + amount, rect.yBottom + amount, rect.xRight - amount, rect.yTop - amount};
}

void ControlLook::fill(const RECTL& rect, LONG color) const {
    if (!WinIsRectEmpty(0, &rect)) WinFillRect(hps_, &rect, color);
}

void ControlLook::line(POINTL from, POINTL to, LONG color) const {
    GpiSetColor(hps_, color);
    GpiMove(hps_, &from);
    GpiLine(hps_, &to);
}

void ControlLook::outline(const RECTL& rect, LONG color) const {
    if (WinIsRectEmpty(0, &rect)) return;
    GpiSetColor(hps_, color);
    POINTL corner{rect.xLeft, rect.yBottom};
    GpiMove(hps_, &corner);
    POINTL opposite{rect.xRight - 1, rect.yTop - 1};
    GpiBox(hps_, DRO_OUTLINE, &opposite, 0, 0);
}

void ControlLook::edges(const RECTL& rect, LONG width, LONG topLeft, LONG bottomRight) const {
    for (LONG i = 0; i < width; ++i) {
        LONG left = rect.xLeft + i, bottom = rect.yBottom + i;
        LONG right = rect.xRight - 1 - i, top = rect.yTop - 1 - i;
        if (left > right || bottom > top) return;
        // The first two lines own the top right and bottom left corners; the other two start and
        // stop a pixel short to leave them alone.
        line({left, bottom}, {left, top}, topLeft);
        line({left, top}, {right, top}, topLeft);
        line({right, top - 1}, {right, bottom}, bottomRight);
        line({right, bottom}, {left + 1, bottom}, bottomRight);
    }
}

void ControlLook::raised(const RECTL& rect, LONG width) const {
    edges(rect, width, SYSCLR_BUTTONLIGHT, SYSCLR_BUTTONDARK);
}

void ControlLook::sunken(const RECTL& rect, LONG width) const {
    edges(rect, width, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
}

void ControlLook::fieldBorder(const RECTL& rect) const {
    edges(rect, 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONLIGHT);
    edges(inset(rect, 1), 1, SYSCLR_BUTTONDEFAULT, SYSCLR_BUTTONMIDDLE);
}

void ControlLook::etchedOutline(const RECTL& rect) const {
    outline({rect.xLeft + 1, rect.yBottom, rect.xRight, rect.yTop - 1}, SYSCLR_BUTTONLIGHT);
    // Drawn second because the two outlines, a pixel apart diagonally, cross at two corners, where
    // the dark line must win.
    outline({rect.xLeft, rect.yBottom + 1, rect.xRight - 1, rect.yTop}, SYSCLR_BUTTONDARK);
}

void ControlLook::dottedOutline(const RECTL& rect, LONG color) const {
    if (WinIsRectEmpty(0, &rect)) return;
    GpiSetColor(hps_, color);
    auto dot = [this](LONG x, LONG y) {
        if ((x + y) % 2 != 0) return;
        POINTL point{x, y};
        GpiSetPel(hps_, &point);
    };
    for (LONG x = rect.xLeft; x < rect.xRight; ++x) {
        dot(x, rect.yBottom);
        dot(x, rect.yTop - 1);
    }
    // The corner rows are already done above.
    for (LONG y = rect.yBottom + 1; y < rect.yTop - 1; ++y) {
        dot(rect.xLeft, y);
        dot(rect.xRight - 1, y);
    }
}

// Diagonal lines through every other pixel make the checkerboard in a few calls: a line at 45
// degrees lights exactly one pixel per row.
void ControlLook::halftone(const RECTL& rect, LONG color) const {
    if (WinIsRectEmpty(0, &rect)) return;
    GpiSetColor(hps_, color);
    LONG width = rect.xRight - rect.xLeft, height = rect.yTop - rect.yBottom;
    // Each diagonal starts on the bottom row or the left column, at an even x + y.
    for (LONG start = -(height - 1); start < width; ++start) {
        LONG x = rect.xLeft + std::max<LONG>(start, 0);
        LONG y = rect.yBottom + std::max<LONG>(-start, 0);
        // Parity comes from window coordinates, not the rectangle's corner, so neighbouring areas
        // continue one pattern.
        if ((x + y) % 2 != 0) continue;
        LONG length = std::min(rect.xRight - x, rect.yTop - y) - 1;
        POINTL from{x, y}, to{x + length, y + length};
        GpiMove(hps_, &from);
        GpiLine(hps_, &to);
    }
}

}  // namespace pm::controls
