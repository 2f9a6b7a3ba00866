/*
 * Tests where text lands relative to its start point, and how clipping, opaque filling and
 * character increments change that. The tests set an alignment on a space, ask GpiQueryTextBox for
 * the expected corners, draw, and compare these with the pixels found on the canvas or with the
 * current position. The alignment is state of the space and affects both the query and the
 * drawing, so it must be set before either. The pixel search takes white as empty and therefore
 * relies on the default fill of PixelCanvas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

namespace {

// Counts the grey edge pixels of smoothed letters as ink, not just the black ones.
bool isInk(std::uint32_t rgb) {
    return rgb != 0xFFFFFF;
}

// The bounds of every pixel that is not white, exclusive right and top; empty when none is.
RECTL inkBounds(const PixelCanvas& canvas, int width, int height) {
    // Starts inside out so that the first ink pixel sets all four sides. A pixel at (5, 7) gives
    // 5, 7, 6, 8, the + 1 making right and top exclusive. Without ink the inverted rectangle is
    // returned as it is.
    RECTL bounds{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isInk(canvas.pixel(x, y))) continue;
            bounds = {std::min<LONG>(bounds.xLeft, x), std::min<LONG>(bounds.yBottom, y),
                      std::max<LONG>(bounds.xRight, x + 1), std::max<LONG>(bounds.yTop, y + 1)};
        }
    }
    return bounds;
}

// Wraps the array so that a function can return it by value.
struct Box {
    POINTL p[TXTBOX_COUNT];
};

// The corners are relative to the start point and depend on the alignment set at the time of the
// call.
Box textBox(HPS hps, const std::string& text) {
    Box box{};
    EXPECT_EQ(GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box.p), TRUE);
    return box;
}

const std::string sample = "Status: 42 lines";

}  // namespace

TEST(TextAlignment, HorizontalAlignmentPlacesTheTextAroundItsStart) {
    const struct {
        LONG alignment;
        double leftOfStart;  // how much of the text lies left of the start point
    } cases[] = {{TA_LEFT, 0}, {TA_NORMAL_HORIZ, 0}, {TA_CENTER, 0.5}, {TA_RIGHT, 1}};
    for (const auto& c : cases) {
        PixelCanvas canvas(300, 30);
        const HPS hps = canvas.ps();
        ASSERT_EQ(GpiSetTextAlignment(hps, c.alignment, TA_NORMAL_VERT), TRUE);
        const Box box = textBox(hps, sample);
        const LONG width = box.p[TXTBOX_TOPRIGHT].x - box.p[TXTBOX_TOPLEFT].x;
        // The conversion to LONG drops the fraction: a centred text 101 wide starts 50 left of the
        // start point.
        EXPECT_EQ(box.p[TXTBOX_BOTTOMLEFT].x, -LONG(width * c.leftOfStart)) << c.alignment;
        const POINTL start{150, 10};
        ASSERT_EQ(GpiCharStringAt(hps, &start, LONG(sample.size()), sample.data()), GPI_OK);
        const RECTL ink = inkBounds(canvas, 300, 30);
        const LONG left = start.x + box.p[TXTBOX_BOTTOMLEFT].x;
        // Ink need not fill the text box exactly, since letters have some space at their sides; it
        // may stick out by one pixel or fall short by three.
        EXPECT_GE(ink.xLeft, left - 1) << c.alignment;
        EXPECT_LE(ink.xLeft, left + 3) << c.alignment;
        EXPECT_LE(ink.xRight, left + width + 1) << c.alignment;
        EXPECT_GE(ink.xRight, left + width - 3) << c.alignment;
        POINTL position{};
        GpiQueryCurrentPosition(hps, &position);
        // The position moves to the point where a following string would join on, which for
        // right-aligned text is not the right end of the box but whatever the query gave as
        // TXTBOX_CONCAT.
        EXPECT_EQ(position.x, start.x + box.p[TXTBOX_CONCAT].x) << "the end of the text";
        EXPECT_EQ(position.y, start.y);
    }
}

TEST(TextAlignment, VerticalAlignmentPutsTheTopBaseOrBottomAtTheStart) {
    // The probe only supplies the metrics of the default font, which the canvases below use as
    // well.
    PixelCanvas probe(10, 10);
    FONTMETRICS m{};
    GpiQueryFontMetrics(probe.ps(), sizeof m, &m);
    // With an ascender of 12 and a descender of 3, top alignment puts the baseline 12 below the
    // start point, bottom alignment 3 above it, and half alignment 4 below it, as 9 / 2 is cut to
    // 4.
    const struct {
        LONG alignment;
        LONG baselineAbove;  // the baseline's height over the start point
    } cases[] = {{TA_NORMAL_VERT, 0},
                 {TA_BASE, 0},
                 {TA_TOP, -m.lMaxAscender},
                 {TA_BOTTOM, m.lMaxDescender},
                 {TA_STANDARD_VERT, m.lMaxDescender},
                 {TA_HALF, -(m.lMaxAscender - m.lMaxDescender) / 2}};
    for (const auto& c : cases) {
        PixelCanvas canvas(100, 60);
        const HPS hps = canvas.ps();
        ASSERT_EQ(GpiSetTextAlignment(hps, TA_LEFT, c.alignment), TRUE);
        const Box box = textBox(hps, "Hxp");
        EXPECT_EQ(box.p[TXTBOX_TOPLEFT].y, c.baselineAbove + m.lMaxAscender) << c.alignment;
        EXPECT_EQ(box.p[TXTBOX_BOTTOMLEFT].y, c.baselineAbove - m.lMaxDescender) << c.alignment;
        const POINTL start{10, 30};
        GpiCharStringAt(hps, &start, 3, "Hxp");
        const RECTL ink = inkBounds(canvas, 100, 60);
        // These limits are strict, with no pixel of tolerance: the font's ascender and descender
        // have to enclose the ink.
        EXPECT_GE(ink.yBottom, start.y + box.p[TXTBOX_BOTTOMLEFT].y) << c.alignment;
        EXPECT_LE(ink.yTop, start.y + box.p[TXTBOX_TOPLEFT].y) << c.alignment;
        // The H stands on the baseline: the row just below it has no ink from the H.
        const LONG hWidth = textBox(hps, "H").p[TXTBOX_CONCAT].x;
        // A row of pixels lies above its y value, so the foot of the H fills the row at the
        // baseline. With the baseline at 30, row 30 has ink and row 29 has none.
        const LONG baseline = start.y + c.baselineAbove;
        EXPECT_GT(canvas.countWhere(isInk, {start.x, baseline, start.x + hWidth, baseline + 1}), 0)
            << c.alignment;
        EXPECT_EQ(canvas.countWhere(isInk, {start.x, baseline - 1, start.x + hWidth, baseline}), 0)
            << c.alignment;
    }
}

TEST(TextAlignment, IsKeptPerSpaceAndCheckedOnTheWayIn) {
    PixelCanvas canvas(10, 10);
    const HPS hps = canvas.ps();
    LONG horizontal = 0, vertical = 0;
    ASSERT_EQ(GpiQueryTextAlignment(hps, &horizontal, &vertical), TRUE);
    EXPECT_EQ(horizontal, TA_NORMAL_HORIZ);
    EXPECT_EQ(vertical, TA_NORMAL_VERT);
    EXPECT_EQ(GpiSetTextAlignment(hps, TA_RIGHT, TA_TOP), TRUE);
    // Each pair joins one value to be refused with a 1 for the other direction, so both arguments
    // are seen to be checked separately.
    for (const auto& [h, v] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 7}}) {
        EXPECT_EQ(GpiSetTextAlignment(hps, h, v), FALSE) << h << "," << v;
    }
    // The refused calls must not have changed anything, not even the half of the pair that was
    // acceptable.
    GpiQueryTextAlignment(hps, &horizontal, &vertical);
    EXPECT_EQ(horizontal, TA_RIGHT);
    EXPECT_EQ(vertical, TA_TOP);
    EXPECT_EQ(GpiQueryTextAlignment(hps, nullptr, &vertical), FALSE);
}

// The text is far wider than the clip and overflows it from each start point. The baseline at 8
// lies below the clip's lower edge at 10, so the feet of the letters have to be cut off too.
TEST(TextAlignment, ClippedStringsLeaveNothingOutsideTheRectangle) {
    const struct {
        LONG alignment;
        POINTL start;
    } cases[] = {{TA_LEFT, {20, 8}}, {TA_CENTER, {60, 8}}, {TA_RIGHT, {100, 8}}};
    for (const auto& c : cases) {
        PixelCanvas canvas(120, 30);
        const HPS hps = canvas.ps();
        GpiSetTextAlignment(hps, c.alignment, TA_NORMAL_VERT);
        const RECTL clip{40, 10, 80, 25};
        const std::string text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
        ASSERT_EQ(GpiCharStringPosAt(hps, &c.start, &clip, CHS_CLIP, LONG(text.size()), text.data(),
                                     nullptr),
                  GPI_OK);
        const RECTL ink = inkBounds(canvas, 120, 30);
        EXPECT_GE(ink.xLeft, clip.xLeft) << c.alignment;
        EXPECT_LE(ink.xRight, clip.xRight) << c.alignment;
        EXPECT_GE(ink.yBottom, clip.yBottom) << c.alignment;
        EXPECT_LE(ink.yTop, clip.yTop) << c.alignment;
        // Needed beside the four limits, because the inverted bounds of an empty canvas would pass
        // them all.
        EXPECT_GT(canvas.countWhere(isInk, clip), 100) << c.alignment;
    }
}

TEST(TextAlignment, OpaqueFillsTheRectangleBeforeTheText) {
    PixelCanvas canvas(120, 30);
    const HPS hps = canvas.ps();
    GpiSetBackColor(hps, CLR_YELLOW);
    const RECTL rect{10, 5, 110, 25};
    const POINTL start{12, 10};
    ASSERT_EQ(GpiCharStringPosAt(hps, &start, &rect, CHS_OPAQUE, 3, "abc", nullptr), GPI_OK);
    // The two yellow points are opposite corners inside the rectangle; the two white ones lie just
    // past its right and top edges, which are exclusive.
    EXPECT_EQ(canvas.pixel(10, 5), 0xFFFF00u);
    EXPECT_EQ(canvas.pixel(109, 24), 0xFFFF00u);
    EXPECT_EQ(canvas.pixel(110, 24), 0xFFFFFFu);
    EXPECT_EQ(canvas.pixel(10, 25), 0xFFFFFFu);
    // Tells the text from its ground by adding up the channels: yellow gives 510, above the limit
    // of 384, and black gives 0.
    auto dark = [](std::uint32_t rgb) {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 128;
    };
    EXPECT_GT(canvas.countWhere(dark, rect), 5) << "the text on the yellow";
}

TEST(TextAlignment, IncrementsSpaceTheCharactersAndLeavePosKeepsThePosition) {
    PixelCanvas canvas(200, 30);
    const HPS hps = canvas.ps();
    const POINTL start{10, 10};
    // Each number is the distance from one character to the next, whatever the letter's own width.
    // Three times 40 from a start at 10 leaves the position at 130.
    const LONG increments[] = {40, 40, 40};
    ASSERT_EQ(GpiCharStringPosAt(hps, &start, nullptr, CHS_VECTOR, 3, "lll", increments), GPI_OK);
    std::vector<int> columns;
    for (int x = 0; x < 200; ++x) {
        // Takes a column only if it is not next to the last one taken, so a stroke two pixels wide
        // is entered once, at its left edge.
        if (isInk(canvas.pixel(x, 12)) && (columns.empty() || columns.back() < x - 1)) {
            columns.push_back(x);
        }
    }
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[1] - columns[0], 40);
    EXPECT_EQ(columns[2] - columns[1], 40);
    POINTL position{};
    GpiQueryCurrentPosition(hps, &position);
    EXPECT_EQ(position.x, 130);

    const POINTL again{10, 20};
    GpiMove(hps, &again);
    // No start point is passed, so the text begins at the current position, and the flag keeps
    // that position from moving on.
    EXPECT_EQ(GpiCharStringPos(hps, nullptr, CHS_LEAVEPOS, 2, "ab", nullptr), GPI_OK);
    GpiQueryCurrentPosition(hps, &position);
    EXPECT_EQ(position.x, 10);
    EXPECT_EQ(position.y, 20);
}

TEST(TextAlignment, PositionedStringsCheckTheirArguments) {
    PixelCanvas canvas(20, 20);
    const HPS hps = canvas.ps();
    const POINTL start{1, 1};
    const RECTL rect{0, 0, 20, 20};
    // Clipping and filling need a rectangle, and the vector flag needs increments. A missing start
    // point and a negative length are refused as well.
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, nullptr, CHS_CLIP, 1, "a", nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, nullptr, CHS_OPAQUE, 1, "a", nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, &rect, CHS_VECTOR, 1, "a", nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, &rect, 0x8000, 1, "a", nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringPosAt(hps, nullptr, &rect, 0, 1, "a", nullptr), GPI_ERROR);
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, &rect, 0, -1, "a", nullptr), GPI_ERROR);
    // All 20 * 20 pixels are still white, so a refused call draws nothing at all.
    EXPECT_EQ(canvas.countInSurface(0xFFFFFF), 400);
    // An inverted rectangle is not treated as a bad argument: the call succeeds and everything is
    // clipped away.
    const RECTL inverted{20, 20, 0, 0};
    EXPECT_EQ(GpiCharStringPosAt(hps, &start, &inverted, CHS_CLIP, 1, "W", nullptr), GPI_OK);
    EXPECT_EQ(canvas.countInSurface(0xFFFFFF), 400) << "an inverted rectangle holds nothing";
}
