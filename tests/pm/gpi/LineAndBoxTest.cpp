/*
 * Draws lines, polylines and boxes into a small white image and checks exactly which pixels
 * changed. The fixture makes the presentation space and sets black; its helpers take bottom-up
 * window coordinates, and pixels are read back from the image itself. Lines and boxes start at the
 * current position, so the tests move there first. Expected counts treat both end points as part
 * of the figure, so a side from 3 to 12 is 10 pixels long.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

namespace {

constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t black = 0x000000;

class LineAndBox : public ::testing::Test {
  protected:
    // The first ps() call creates the space with the target as it is now, so the window covers the
    // whole surface in these tests.
    LineAndBox() : canvas(20, 20) { GpiSetColor(canvas.ps(), CLR_BLACK); }

    void moveTo(LONG x, LONG y) {
        const POINTL p{x, y};
        // ASSERT_EQ needs a void function and returns only from this helper; the calling test goes
        // on after a failure.
        ASSERT_EQ(GpiMove(canvas.ps(), &p), TRUE);
    }
    LONG lineTo(LONG x, LONG y) {
        const POINTL p{x, y};
        return GpiLine(canvas.ps(), &p);
    }
    LONG boxTo(LONG control, LONG x, LONG y, LONG hRound = 0, LONG vRound = 0) {
        const POINTL p{x, y};
        return GpiBox(canvas.ps(), control, &p, hRound, vRound);
    }
    // Every black pixel of the window.
    std::set<std::pair<int, int>> blackPixels() const {
        std::set<std::pair<int, int>> found;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (canvas.pixel(x, y) == black) found.insert({x, y});
            }
        }
        return found;
    }

    PixelCanvas canvas;
};

}  // namespace

TEST_F(LineAndBox, PlatformOriginIsTheLowerLeftPixel) {
    const POINTL origin{0, 0};
    EXPECT_EQ(GpiSetPel(canvas.ps(), &origin), GPI_OK);
    // Window row 0 is surface row 20 - 1 - 0 = 19, because the surface counts its rows from the
    // top.
    EXPECT_EQ(canvas.surfacePixel(0, 19), black);
    EXPECT_EQ(canvas.countInSurface(black), 1);
}

TEST_F(LineAndBox, HorizontalLineLightsBothEndPointsAndNothingElse) {
    moveTo(0, 0);
    EXPECT_EQ(lineTo(9, 0), GPI_OK);
    std::set<std::pair<int, int>> expected;
    for (int x = 0; x <= 9; ++x) expected.insert({x, 0});
    EXPECT_EQ(blackPixels(), expected);
    POINTL position{};
    GpiQueryCurrentPosition(canvas.ps(), &position);
    EXPECT_EQ(position.x, 9);
    EXPECT_EQ(position.y, 0);
}

TEST_F(LineAndBox, LinesInEveryDirectionAreUnbrokenAndEndWhereAsked) {
    const struct {
        POINTL from, to;
    } cases[] = {
        {{5, 2}, {5, 12}}, {{5, 12}, {5, 2}},  {{1, 1}, {15, 6}},  {{15, 6}, {1, 1}},
        {{2, 17}, {7, 3}}, {{0, 0}, {19, 19}}, {{19, 0}, {0, 19}}, {{4, 4}, {4, 4}},
    };
    for (const auto& c : cases) {
        // A new canvas for each case keeps earlier lines out of the pixel count below.
        PixelCanvas fresh(20, 20);
        GpiSetColor(fresh.ps(), CLR_BLACK);
        GpiMove(fresh.ps(), &c.from);
        ASSERT_EQ(GpiLine(fresh.ps(), &c.to), GPI_OK);
        EXPECT_EQ(fresh.pixel(c.from.x, c.from.y), black);
        EXPECT_EQ(fresh.pixel(c.to.x, c.to.y), black);
        // One pixel per step along the longer axis: no gaps, no doubled pixels.
        const int dx = std::abs(c.to.x - c.from.x), dy = std::abs(c.to.y - c.from.y);
        // From (1,1) to (15,6) the steps are 14 and 5, so 15 pixels; the line from (4,4) to itself
        // still lights one.
        EXPECT_EQ(fresh.countInSurface(black), std::max(dx, dy) + 1)
            << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST_F(LineAndBox, PolyLineJoinsItsPointsFromTheCurrentPosition) {
    moveTo(2, 2);
    const POINTL points[] = {{10, 2}, {10, 8}, {2, 8}};
    EXPECT_EQ(GpiPolyLine(canvas.ps(), 3, points), GPI_OK);
    EXPECT_EQ(canvas.pixel(2, 2), black);
    EXPECT_EQ(canvas.pixel(10, 5), black);
    EXPECT_EQ(canvas.pixel(2, 8), black);
    EXPECT_EQ(canvas.pixel(2, 5), white) << "a polyline is not closed";
    // The first side covers x 2 to 10, 9 pixels; the other two add 6 and 8, as their starting
    // corners are already counted.
    EXPECT_EQ(canvas.countInSurface(black), 9 + 6 + 8);
    POINTL position{};
    GpiQueryCurrentPosition(canvas.ps(), &position);
    EXPECT_EQ(position.x, 2);
    EXPECT_EQ(position.y, 8);
    EXPECT_EQ(GpiPolyLine(canvas.ps(), -1, points), GPI_ERROR);
    EXPECT_EQ(GpiPolyLine(canvas.ps(), 2, nullptr), GPI_ERROR);
}

TEST_F(LineAndBox, XorLineTwiceRestoresAndASharedCornerChangesOnce) {
    GpiSetMix(canvas.ps(), FM_XOR);
    GpiSetColor(canvas.ps(), CLR_RED);
    moveTo(1, 1);
    const POINTL corner[] = {{8, 1}, {8, 6}};
    GpiPolyLine(canvas.ps(), 2, corner);
    // 0xFFFFFF XOR 0xFF0000 is 0x00FFFF. Were the corner drawn by both segments, it would be white
    // again.
    EXPECT_EQ(canvas.pixel(8, 1), 0x00FFFF) << "white XOR red at the shared corner";
    EXPECT_EQ(canvas.pixel(8, 6), 0x00FFFF);
    moveTo(1, 1);
    GpiPolyLine(canvas.ps(), 2, corner);
    // The second pass undoes the first, so all 20 x 20 pixels are white.
    EXPECT_EQ(canvas.countInSurface(white), 400);
}

TEST_F(LineAndBox, OutlineBoxIncludesBothCornersAndLeavesTheInsideAlone) {
    moveTo(3, 4);
    EXPECT_EQ(boxTo(DRO_OUTLINE, 12, 9), GPI_OK);
    for (const auto& [x, y] : {std::pair{3, 4}, {12, 4}, {3, 9}, {12, 9}, {7, 4}, {3, 6}}) {
        EXPECT_EQ(canvas.pixel(x, y), black) << x << "," << y;
    }
    EXPECT_EQ(canvas.count(white, {4, 5, 12, 9}), 8 * 4) << "inside untouched";
    // Two full rows of 10, and two sides of 4 between them, so that no corner counts twice.
    EXPECT_EQ(canvas.countInSurface(black), 2 * 10 + 2 * 4);
    POINTL position{};
    GpiQueryCurrentPosition(canvas.ps(), &position);
    EXPECT_EQ(position.x, 3) << "a box leaves the current position where it was";
    EXPECT_EQ(position.y, 4);
}

TEST_F(LineAndBox, FilledBoxCoversBothCornersWhicheverWayItIsDrawn) {
    moveTo(12, 9);
    EXPECT_EQ(boxTo(DRO_FILL, 3, 4), GPI_OK);
    // The counting rectangle excludes its right and top edges, hence 13 and 10 for a box that ends
    // at 12 and 9.
    EXPECT_EQ(canvas.count(black, {3, 4, 13, 10}), 10 * 6);
    EXPECT_EQ(canvas.countInSurface(black), 10 * 6);
    moveTo(0, 0);
    EXPECT_EQ(boxTo(DRO_OUTLINEFILL, 1, 1), GPI_OK);
    EXPECT_EQ(canvas.count(black, {0, 0, 2, 2}), 4);
    EXPECT_EQ(boxTo(7, 1, 1), GPI_ERROR);
}

TEST_F(LineAndBox, RoundedCornersCutTheCornerPixelsSymmetrically) {
    moveTo(2, 2);
    EXPECT_EQ(boxTo(DRO_FILL, 17, 17, 8, 8), GPI_OK);
    for (const auto& [x, y] : {std::pair{2, 2}, {17, 2}, {2, 17}, {17, 17}}) {
        EXPECT_EQ(canvas.pixel(x, y), white) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{9, 2}, {2, 9}, {17, 10}, {10, 17}, {10, 10}}) {
        EXPECT_EQ(canvas.pixel(x, y), black) << x << "," << y;
    }
    // Mirror symmetry in both axes.
    for (int y = 2; y <= 17; ++y) {
        for (int x = 2; x <= 17; ++x) {
            // The box spans 2 to 17, so x mirrors to 2 + 17 - x: column 2 is compared with column
            // 17.
            ASSERT_EQ(canvas.pixel(x, y), canvas.pixel(19 - x, y)) << x << "," << y;
            ASSERT_EQ(canvas.pixel(x, y), canvas.pixel(x, 19 - y)) << x << "," << y;
        }
    }
}

TEST_F(LineAndBox, RoundedOutlineIsOnePixelRingWithAnEmptyInside) {
    moveTo(2, 2);
    EXPECT_EQ(boxTo(DRO_OUTLINE, 17, 17, 10, 10), GPI_OK);
    EXPECT_EQ(canvas.pixel(2, 2), white);
    EXPECT_EQ(canvas.pixel(9, 2), black);
    EXPECT_EQ(canvas.pixel(9, 3), white);
    EXPECT_EQ(canvas.pixel(2, 10), black);
    EXPECT_EQ(canvas.pixel(3, 10), white);
    EXPECT_EQ(canvas.count(white, {5, 5, 15, 15}), 100);
    // The ring is closed: every ring pixel has a ring neighbour on two sides at least.
    for (const auto& [x, y] : blackPixels()) {
        // Counts all eight surrounding pixels but not the pixel itself; the loose end of a broken
        // ring would have only one. The ring stays within 2 to 17, so the neighbours read are
        // inside the image.
        int neighbours = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                neighbours += (dx || dy) && canvas.pixel(x + dx, y + dy) == black;
            }
        }
        EXPECT_GE(neighbours, 2) << x << "," << y;
    }
}

TEST_F(LineAndBox, CoordinatesFarOutsideTheWindowAreClippedCheaply) {
    moveTo(-2000000000, 5);
    EXPECT_EQ(lineTo(2000000000, 5), GPI_OK);
    EXPECT_EQ(canvas.count(black, {0, 5, 20, 6}), 20);
    moveTo(INT32_MIN, INT32_MIN);
    // The width of this box does not fit in 32 bits. Its current position also serves the filled
    // box below, since a box does not move it.
    EXPECT_EQ(boxTo(DRO_OUTLINE, INT32_MAX, INT32_MAX, 100, 100), GPI_OK);
    EXPECT_EQ(boxTo(DRO_FILL, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX), GPI_OK);
    EXPECT_EQ(canvas.countInSurface(black), 400);
}
