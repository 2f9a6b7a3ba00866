/*
 * Draws a button from a snapshot of its state, working from the outside in: background, border or
 * mark, then the picture or label, with the focus frame last. Each layer covers part of the one
 * before, so the order of the calls matters. Rectangles have their origin at the lower left and
 * exclude their right and top edges, so a larger y is higher up. Nothing is kept between paints.
 */
#include "pm/controls/ButtonPainter.h"

#include <algorithm>

#include "pm/controls/ControlLook.h"

namespace pm::controls {

namespace {

constexpr LONG kMarkSize = 13;
constexpr LONG kMarkGap = 5;
constexpr LONG kFocusGap = 2;

}  // namespace

ButtonPainter::ButtonPainter(HPS hps, const RECTL& rect, const ButtonLook& look)
    : hps_(hps), rect_(rect), look_(look) {}

void ButtonPainter::paint() const {
    switch (kind()) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            checkBox();
            break;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            radioButton();
            break;
        default:
            pushButton();
            break;
    }
}

void ButtonPainter::pushButton() const {
    ControlLook look(hps_);
    look.fill(rect_, SYSCLR_BUTTONMIDDLE);
    RECTL face = rect_;
    // Each ring drawn shrinks face for the next. With a border, a plain button loses 1 + 2 = 3
    // pixels a side and a default one 4, so an 80 by 24 default button keeps a face of 72 by 16.
    if (!(look_.style & BS_NOBORDER)) {
        look.outline(face, SYSCLR_BUTTONDEFAULT);
        face = inset(face, 1);
        if (look_.style & BS_DEFAULT) {
            look.outline(face, SYSCLR_BUTTONDEFAULT);
            face = inset(face, 1);
        }
        if (look_.hilited) {
            look.edges(face, 1, SYSCLR_BUTTONDARK, SYSCLR_BUTTONMIDDLE);
        } else {
            look.raised(face, 2);
        }
        // Two pixels go whether the edge drawn was one or two wide, so the face has the same size
        // pressed and raised, and its content moves only by the shift below.
        face = inset(face, 2);
    }
    // A pressed face shows its text one pixel to the right and one down, as if pushed in.
    if (look_.hilited) face = {face.xLeft + 1, face.yBottom - 1, face.xRight + 1, face.yTop - 1};
    if (look_.namesPicture) {
        picture(face);
    } else {
        label(face, DT_CENTER | DT_VCENTER);
    }
}

void ButtonPainter::picture(const RECTL& face) const {
    // The header's own size must be set before the query, which then fills in the bitmap's width
    // and height.
    BITMAPINFOHEADER size{sizeof(BITMAPINFOHEADER), 0, 0, 0, 0};
    if (!look_.picture || !GpiQueryBitmapParameters(look_.picture, &size)) return;
    // Centres the picture: a face from 4 to 76 and a picture 32 wide give x = 4 + (72 - 32) / 2 =
    // 24. A picture larger than the face sticks out on both sides.
    POINTL at{face.xLeft + (face.xRight - face.xLeft - size.cx) / 2,
              face.yBottom + (face.yTop - face.yBottom - size.cy) / 2};
    WinDrawBitmap(hps_, look_.picture, nullptr, &at, 0, 0,
                  look_.enabled ? DBM_NORMAL : DBM_HALFTONE);
    if (look_.focused) {
        RECTL around{at.x - kFocusGap, at.y - kFocusGap, at.x + size.cx + kFocusGap,
                     at.y + size.cy + kFocusGap};
        ControlLook(hps_).dottedOutline(around, SYSCLR_WINDOWTEXT);
    }
}

RECTL ButtonPainter::markBox() const {
    // A button lower than the mark shrinks it. At height 20 the box is 13 high and starts (20 -
    // 13) / 2 = 3 above the bottom; at height 10 it is 10 high and starts at 0.
    LONG size = std::min<LONG>(kMarkSize, rect_.yTop - rect_.yBottom);
    LONG bottom = rect_.yBottom + (rect_.yTop - rect_.yBottom - size) / 2;
    return {rect_.xLeft, bottom, rect_.xLeft + size, bottom + size};
}

void ButtonPainter::checkBox() const {
    ControlLook look(hps_);
    look.fill(rect_, SYSCLR_DIALOGBACKGROUND);
    RECTL box = markBox();
    look.fill(inset(box, 2), look_.hilited ? SYSCLR_BUTTONMIDDLE : SYSCLR_ENTRYFIELD);
    look.fieldBorder(box);
    // State 1 gets the tick and state 2, the third state, a halftone over the same inner square; 0
    // leaves it plain.
    if (look_.check == 1) checkMark(inset(box, 2));
    if (look_.check == 2) look.halftone(inset(box, 2), SYSCLR_BUTTONDARK);
    label({box.xRight + kMarkGap, rect_.yBottom, rect_.xRight, rect_.yTop}, DT_LEFT | DT_VCENTER);
}

// A tick three pixels thick: down to the lower left third, then up to the upper right corner.
void ButtonPainter::checkMark(const RECTL& inner) const {
    ControlLook look(hps_);
    LONG size = inner.xRight - inner.xLeft;
    LONG x = inner.xLeft, y = inner.yBottom;
    LONG cornerX = x + size / 3, cornerY = y + 1;
    // The same two strokes are drawn three times, each one pixel higher. In an inner square of 9
    // at the origin the first pass runs from (1, 4) to (3, 1) to (7, 6), and the third ends at (7,
    // 8), still inside.
    for (LONG thickness = 0; thickness < 3; ++thickness) {
        look.line({x + 1, cornerY + size / 3 + thickness}, {cornerX, cornerY + thickness},
                  SYSCLR_WINDOWTEXT);
        look.line({cornerX, cornerY + thickness}, {x + size - 2, cornerY + size - 4 + thickness},
                  SYSCLR_WINDOWTEXT);
    }
}

void ButtonPainter::radioButton() const {
    ControlLook look(hps_);
    look.fill(rect_, SYSCLR_DIALOGBACKGROUND);
    RECTL box = markBox();
    // A box whose corner rounding is as wide and high as the box itself is an ellipse. GpiBox
    // includes both corners, hence the 1 taken off the right and top.
    auto disc = [this](const RECTL& r, LONG color) {
        GpiSetColor(hps_, color);
        POINTL corner{r.xLeft, r.yBottom}, opposite{r.xRight - 1, r.yTop - 1};
        GpiMove(hps_, &corner);
        GpiBox(hps_, DRO_FILL, &opposite, r.xRight - r.xLeft, r.yTop - r.yBottom);
    };
    disc(box, SYSCLR_BUTTONDARK);
    // Leaves the dark disc showing at the upper left and puts light at the lower right, for a
    // sunken rim. The discs that follow are smaller and leave this rim visible.
    disc({box.xLeft + 1, box.yBottom, box.xRight, box.yTop - 1}, SYSCLR_BUTTONLIGHT);
    disc(inset(box, 1), SYSCLR_BUTTONDEFAULT);
    disc(inset(box, 2), look_.hilited ? SYSCLR_BUTTONMIDDLE : SYSCLR_ENTRYFIELD);
    // Any state but 0 shows the dot; in a box of 13 it is 13 - 8 = 5 pixels wide.
    if (look_.check) disc(inset(box, 4), SYSCLR_WINDOWTEXT);
    label({box.xRight + kMarkGap, rect_.yBottom, rect_.xRight, rect_.yTop}, DT_LEFT | DT_VCENTER);
}

void ButtonPainter::label(const RECTL& area, ULONG alignment) const {
    if (look_.text.empty()) return;
    ULONG flags = alignment | DT_MNEMONIC | (look_.enabled ? 0 : DT_HALFTONE);
    // The background behind the text must match the colour the face or control was filled with, or
    // the text would stand in a visible block.
    LONG back = kind() == BS_PUSHBUTTON || kind() == BS_USERBUTTON ? SYSCLR_BUTTONMIDDLE
                                                                   : SYSCLR_DIALOGBACKGROUND;
    RECTL textRect = area;
    WinDrawText(hps_, LONG(look_.text.size()), look_.text.data(), &textRect, SYSCLR_WINDOWTEXT,
                back, flags);
    if (!look_.focused) return;
    RECTL extent = area;
    // DT_QUERYEXTENT draws nothing and reduces the rectangle to the text's extent, so it starts
    // from a fresh copy of the area.
    WinDrawText(hps_, LONG(look_.text.size()), look_.text.data(), &extent, 0, 0,
                flags | DT_QUERYEXTENT);
    // Sideways the frame stays within the area: beside a mark box ending at 13 the text starts at
    // 18, and the frame's left edge is held at 18 instead of 16.
    RECTL focus{std::max(extent.xLeft - kFocusGap, area.xLeft), extent.yBottom - 1,
                std::min(extent.xRight + kFocusGap, area.xRight), extent.yTop + 1};
    ControlLook(hps_).dottedOutline(focus, SYSCLR_WINDOWTEXT);
}

}  // namespace pm::controls
