/*
 * Draws the bar from its layout, which supplies the rectangles, and its look, which supplies the
 * state: the track first, then the two arrow buttons, then the thumb if the bar is enabled and has
 * one. The layout is held by reference, so it must outlive the painter.
 */
#include "pm/controls/ScrollBarPainter.h"

#include <algorithm>

#include "pm/controls/ControlLook.h"

namespace pm::controls {

ScrollBarPainter::ScrollBarPainter(HPS hps, const ScrollBarLayout& layout,
                                   const ScrollBarLook& look)
    : hps_(hps), layout_(layout), look_(look) {}

void ScrollBarPainter::paint() const {
    using Part = ScrollBarLayout::Part;
    ControlLook look(hps_);
    look.fill(layout_.track(), SYSCLR_SCROLLBAR);
    bool vertical = layout_.vertical();
    arrowButton(layout_.backArrow(), vertical ? Direction::Up : Direction::Left,
                look_.pressed == Part::LineBack);
    arrowButton(layout_.forwardArrow(), vertical ? Direction::Down : Direction::Right,
                look_.pressed == Part::LineForward);
    if (!look_.enabled || !layout_.hasThumb()) return;
    // The offset comes from the look, since layout_.thumb() would put the thumb where the range's
    // position says.
    RECTL thumb = layout_.thumbAt(look_.thumbOffset);
    look.fill(thumb, SYSCLR_BUTTONMIDDLE);
    look.outline(thumb, SYSCLR_BUTTONDEFAULT);
    look.raised(inset(thumb, 1), 1);
}

void ScrollBarPainter::arrowButton(const RECTL& rect, Direction direction, bool pressed) const {
    ControlLook look(hps_);
    look.fill(rect, SYSCLR_BUTTONMIDDLE);
    look.outline(rect, SYSCLR_BUTTONDEFAULT);
    if (pressed) {
        look.edges(inset(rect, 1), 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONMIDDLE);
    } else {
        look.raised(inset(rect, 1), 1);
    }
    // This is also false when the track has no room for the thumb to move, even if the range has
    // more than one position.
    bool active = look_.enabled && layout_.hasThumb();
    // The face of a pressed button moves one pixel right and down, and down means a smaller y.
    RECTL face =
        pressed ? RECTL{rect.xLeft + 1, rect.yBottom - 1, rect.xRight + 1, rect.yTop - 1} : rect;
    triangle(face, direction, active ? SYSCLR_WINDOWTEXT : SYSCLR_BUTTONDARK);
}

// A solid triangle centred in the button, one row (or column) of pixels at a time.
void ScrollBarPainter::triangle(const RECTL& rect, Direction direction, LONG color) const {
    ControlLook look(hps_);
    LONG width = rect.xRight - rect.xLeft, height = rect.yTop - rect.yBottom;
    LONG size = std::max<LONG>(2, std::min(width, height) / 3);
    LONG cx = rect.xLeft + width / 2, cy = rect.yBottom + height / 2;
    // Each step goes one row or column away from the tip and widens the line by one pixel at both
    // ends. In a 16 by 16 button at the origin size is 5, so Up starts with the point (8, 10) and
    // ends with a line from x 4 to 12 at y 6.
    for (LONG i = 0; i < size; ++i) {
        switch (direction) {
            case Direction::Up:
                look.line({cx - i, cy + size / 2 - i}, {cx + i, cy + size / 2 - i}, color);
                break;
            case Direction::Down:
                look.line({cx - i, cy - size / 2 + i}, {cx + i, cy - size / 2 + i}, color);
                break;
            case Direction::Left:
                look.line({cx - size / 2 + i, cy - i}, {cx - size / 2 + i, cy + i}, color);
                break;
            case Direction::Right:
                look.line({cx + size / 2 - i, cy - i}, {cx + size / 2 - i, cy + i}, color);
                break;
        }
    }
}

}  // namespace pm::controls
