/*
 * Checks rectangle fills, inversion and the limits that keep drawing inside a window. Platform
 * coordinates count rows upwards from the window's lower left pixel, while the Cairo surface
 * counts them downwards, so a window pixel (x, y) lands on surface pixel (left + x, bottom - 1 -
 * y). Tests that change the canvas target do so before they first ask for canvas.ps(). Later tests
 * read back the region a space has drawn on, and use targets with no surface, no pixels or a
 * failed surface.
 */
#include <gtest/gtest.h>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::CairoRegionPtr;
using pm::gpi::testing::PixelCanvas;

namespace {
constexpr std::uint32_t white = 0xFFFFFF;
constexpr std::uint32_t grey = 0xCCCCCC;
}  // namespace

TEST(WinFillRect, FillsUpToButExcludingTheRightAndTopEdges) {
    PixelCanvas canvas(20, 20);
    const RECTL rect{0, 0, 10, 10};
    EXPECT_EQ(WinFillRect(canvas.ps(), &rect, SYSCLR_DIALOGBACKGROUND), TRUE);
    // The rectangle 0,0 to 10,10 covers pixels 0 to 9 on each axis, hence 100. The count over the
    // whole surface shows that nothing was painted outside.
    EXPECT_EQ(canvas.count(grey, {0, 0, 10, 10}), 100);
    EXPECT_EQ(canvas.countInSurface(grey), 100);
    EXPECT_EQ(canvas.pixel(9, 9), grey);
    EXPECT_EQ(canvas.pixel(10, 9), white);
    EXPECT_EQ(canvas.pixel(9, 10), white);
}

TEST(WinFillRect, OverpaintsWhateverTheMixAndTakesNoCurrentColour) {
    PixelCanvas canvas(8, 8);
    GpiSetMix(canvas.ps(), FM_XOR);
    GpiSetColor(canvas.ps(), CLR_RED);
    const RECTL rect{2, 2, 6, 6};
    // Filling twice tells overpainting from XOR: a second XOR with the same colour would bring
    // back the white canvas, and a use of the current colour would leave red.
    EXPECT_EQ(WinFillRect(canvas.ps(), &rect, CLR_DARKGRAY), TRUE);
    EXPECT_EQ(WinFillRect(canvas.ps(), &rect, CLR_DARKGRAY), TRUE);
    EXPECT_EQ(canvas.count(0x808080, {2, 2, 6, 6}), 16);
    // Empty and inverted rectangles succeed without drawing, and an inverted one is not turned
    // round. Only a null pointer is a failure.
    const RECTL empty{5, 5, 5, 9}, inverted{6, 6, 2, 2};
    EXPECT_EQ(WinFillRect(canvas.ps(), &empty, CLR_BLACK), TRUE);
    EXPECT_EQ(WinFillRect(canvas.ps(), &inverted, CLR_BLACK), TRUE);
    EXPECT_EQ(canvas.countInSurface(0), 0);
    EXPECT_EQ(WinFillRect(canvas.ps(), nullptr, CLR_BLACK), FALSE);
}

TEST(WinInvertRect, InvertsThePixelsAndTwiceRestoresThem) {
    PixelCanvas canvas(12, 12);
    const RECTL fill{0, 0, 6, 12};
    WinFillRect(canvas.ps(), &fill, SYSCLR_BUTTONDARK);
    // The strip covers x 3 to 8 and y 2 to 4, across the edge of the fill at x = 6. Its grey part
    // turns from 0x808080 to 0x7F7F7F and its white part to black.
    const RECTL strip{3, 2, 9, 5};
    EXPECT_EQ(WinInvertRect(canvas.ps(), &strip), TRUE);
    EXPECT_EQ(canvas.pixel(3, 2), 0x7F7F7F);
    EXPECT_EQ(canvas.pixel(8, 4), 0x000000);
    EXPECT_EQ(canvas.pixel(9, 4), white);
    EXPECT_EQ(canvas.pixel(8, 5), white);
    EXPECT_EQ(WinInvertRect(canvas.ps(), &strip), TRUE);
    EXPECT_EQ(canvas.count(0x808080, {0, 0, 6, 12}), 72);
    EXPECT_EQ(canvas.count(white, {6, 0, 12, 12}), 72);
    EXPECT_EQ(WinInvertRect(canvas.ps(), nullptr), FALSE);
}

TEST(Clipping, AWindowInsideItsSurfaceDrawsOnlyOnItsOwnPixels) {
    PixelCanvas canvas(40, 30);
    // The window is 10 x 8 pixels; its lower left corner is surface pixel (5, 19).
    canvas.target().left = 5;
    canvas.target().bottom = 20;
    canvas.target().width = 10;
    canvas.target().height = 8;
    // Far larger than the window, so only clipping can hold the count down to 10 x 8 = 80 pixels.
    const RECTL everything{-100, -100, 100, 100};
    WinFillRect(canvas.ps(), &everything, CLR_BLUE);
    EXPECT_EQ(canvas.countInSurface(0x0000FF), 80);
    EXPECT_EQ(canvas.surfacePixel(5, 19), 0x0000FF);
    // The window's upper right pixel (9, 7) lands on x = 5 + 9 = 14 and row 20 - 1 - 7 = 12. The
    // three checks below look just past its left, lower and upper edges.
    EXPECT_EQ(canvas.surfacePixel(14, 12), 0x0000FF);
    EXPECT_EQ(canvas.surfacePixel(4, 19), white);
    EXPECT_EQ(canvas.surfacePixel(5, 20), white);
    EXPECT_EQ(canvas.surfacePixel(5, 11), white);
    const POINTL origin{0, 0};
    EXPECT_EQ(GpiQueryPel(canvas.ps(), &origin), CLR_BLUE);
}

TEST(Clipping, AWindowStickingOutOfItsSurfaceChangesOnlyTheSurfacesPixels) {
    PixelCanvas canvas(10, 10);
    // A 20 x 20 window whose lower left quarter lies beyond the surface's left and bottom edges.
    canvas.target() = {canvas.surface(), -5, 15, 20, 20, nullptr};
    const RECTL everything{0, 0, 20, 20};
    // Inversion and XOR work on the pixels that are already there, so both must be cut to the
    // surface before they touch its memory.
    EXPECT_EQ(WinInvertRect(canvas.ps(), &everything), TRUE);
    GpiSetMix(canvas.ps(), FM_XOR);
    GpiSetColor(canvas.ps(), CLR_RED);
    const POINTL from{0, 0}, to{19, 19};
    GpiMove(canvas.ps(), &from);
    EXPECT_EQ(GpiLine(canvas.ps(), &to), GPI_OK);
    // Only window pixels 5 to 14 on each axis lie on the surface, so the diagonal shows 10 of its
    // 20 pixels. XOR with red over the inverted, black surface gives pure red there.
    EXPECT_EQ(canvas.countInSurface(0x000000), 100 - 10);
    EXPECT_EQ(canvas.countInSurface(0xFF0000), 10) << "the diagonal's visible part";
    // Inside the window, but it maps to surface pixel (-4, 13), where there is nothing to read.
    const POINTL offSurface{1, 1};
    EXPECT_EQ(GpiQueryPel(canvas.ps(), &offSurface), CLR_ERROR);
}

TEST(Clipping, AnEmptyClipRegionHidesEverything) {
    PixelCanvas canvas(10, 10);
    CairoRegionPtr nothing(cairo_region_create());
    canvas.target().clip = nothing.get();
    const RECTL everything{0, 0, 10, 10};
    // Being clipped away completely counts as success, not as an error.
    EXPECT_EQ(WinFillRect(canvas.ps(), &everything, CLR_BLACK), TRUE);
    EXPECT_EQ(WinInvertRect(canvas.ps(), &everything), TRUE);
    const POINTL start{1, 1};
    EXPECT_EQ(GpiCharStringAt(canvas.ps(), &start, 1, "W"), GPI_OK);
    EXPECT_EQ(canvas.countInSurface(white), 100);
}

TEST(Clipping, TheTargetsClipRegionLimitsEveryKindOfDrawing) {
    PixelCanvas canvas(20, 20);
    // Surface pixels x 0..9 of every row: the left half of the window.
    const cairo_rectangle_int_t leftHalf{0, 0, 10, 20};
    CairoRegionPtr clip(cairo_region_create_rectangle(&leftHalf));
    canvas.target().clip = clip.get();
    // The target holds a bare pointer to the region, so the space has to be obtained before the
    // region is released on the next line.
    const HPS hps = canvas.ps();
    clip.reset();  // the presentation space keeps its own copy

    GpiSetColor(hps, CLR_BLACK);
    const POINTL from{0, 3}, to{19, 3};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
    // The line is 20 pixels long and the clip keeps the left 10; the inverted band below keeps 5
    // rows of 10.
    EXPECT_EQ(canvas.count(0, {0, 3, 20, 4}), 10);
    const RECTL rect{0, 10, 20, 15};
    WinInvertRect(hps, &rect);
    EXPECT_EQ(canvas.count(0, {0, 10, 20, 15}), 50);
    const char text[] = "WWWWWWWWWW";
    const POINTL start{2, 16};
    GpiCharStringAt(hps, &start, 10, text);
    EXPECT_EQ(canvas.count(white, {10, 0, 20, 20}), 10 * 20) << "nothing lands right of the clip";

    // The returned region belongs to the caller, so it goes into an owning pointer. It reports
    // what was drawn after clipping, hence a right edge of 10 and not 20.
    CairoRegionPtr drawn(pm::gpi::drawnRegionOfPS(hps));
    ASSERT_TRUE(drawn);
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(drawn.get(), &extents);
    EXPECT_EQ(extents.x, 0);
    EXPECT_EQ(extents.x + extents.width, 10);
    EXPECT_EQ(cairo_region_contains_point(drawn.get(), 5, 19 - 3), TRUE);
    EXPECT_EQ(cairo_region_contains_point(drawn.get(), 5, 19 - 12), TRUE);
}

TEST(Clipping, DrawnRegionCollectsOnlyWhatWasDrawn) {
    PixelCanvas canvas(30, 30);
    const HPS hps = canvas.ps();
    CairoRegionPtr before(pm::gpi::drawnRegionOfPS(hps));
    EXPECT_TRUE(cairo_region_is_empty(before.get()));
    const RECTL a{1, 1, 4, 4}, b{20, 20, 25, 22};
    WinFillRect(hps, &a, CLR_RED);
    WinFillRect(hps, &b, CLR_RED);
    CairoRegionPtr drawn(pm::gpi::drawnRegionOfPS(hps));
    // Surface rows are flipped: platform row y is surface row 29 - y.
    const cairo_rectangle_int_t expectedA{1, 26, 3, 3}, expectedB{20, 8, 5, 2};
    // Rows 1 to 3 of the first rectangle become surface rows 28 to 26, so its region starts at 26.
    // Rows 20 and 21 of the second become 9 and 8.
    CairoRegionPtr expected(cairo_region_create_rectangle(&expectedA));
    cairo_region_union_rectangle(expected.get(), &expectedB);
    EXPECT_TRUE(cairo_region_equal(drawn.get(), expected.get()));
}

TEST(Clipping, SurfaceLessTargetDiscardsDrawingButStillMeasures) {
    // Without a surface, the size alone is set. Drawing calls report success, reading a pixel
    // fails, and text can still be measured.
    pm::gpi::DrawingTarget nothing;
    nothing.width = 50;
    nothing.height = 20;
    const HPS hps = pm::gpi::createWindowPS(0x99, nothing);
    ASSERT_NE(hps, 0u);
    const POINTL to{10, 10};
    const RECTL rect{0, 0, 5, 5};
    EXPECT_EQ(GpiLine(hps, &to), GPI_OK);
    EXPECT_EQ(WinFillRect(hps, &rect, CLR_RED), TRUE);
    EXPECT_EQ(WinInvertRect(hps, &rect), TRUE);
    EXPECT_EQ(GpiQueryPel(hps, &to), CLR_ERROR);
    POINTL box[TXTBOX_COUNT];
    EXPECT_EQ(GpiQueryTextBox(hps, 3, "abc", TXTBOX_COUNT, box), TRUE);
    EXPECT_GT(box[TXTBOX_CONCAT].x, 0);
    CairoRegionPtr drawn(pm::gpi::drawnRegionOfPS(hps));
    EXPECT_TRUE(cairo_region_is_empty(drawn.get()));
    EXPECT_TRUE(pm::gpi::destroyWindowPS(hps));
}

TEST(Clipping, BitwiseMixesNeedPixelsTheyCanReach) {
    // A recording surface stores drawing operations and has no pixels to read. A plain fill can be
    // recorded, but inversion depends on the old pixel values and must fail.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
    pm::gpi::DrawingTarget target{recording, 0, 20, 20, 20, nullptr};
    const HPS hps = pm::gpi::createWindowPS(0x98, target);
    const RECTL rect{0, 0, 5, 5};
    EXPECT_EQ(WinFillRect(hps, &rect, CLR_RED), TRUE);
    EXPECT_EQ(WinInvertRect(hps, &rect), FALSE) << "a surface without pixels cannot be inverted";
    pm::gpi::destroyWindowPS(hps);
    cairo_surface_destroy(recording);

    // Cairo answers an invalid size with a surface in an error state, not with a null pointer, so
    // a null check alone would not catch it.
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_RGB24, -1, -1);
    ASSERT_NE(cairo_surface_status(broken), CAIRO_STATUS_SUCCESS);
    const HPS onBroken = pm::gpi::createWindowPS(0x97, {broken, 0, 20, 20, 20, nullptr});
    EXPECT_EQ(WinInvertRect(onBroken, &rect), FALSE);
    const POINTL inside{1, 1};
    EXPECT_EQ(GpiQueryPel(onBroken, &inside), CLR_ERROR);
    pm::gpi::destroyWindowPS(onBroken);
    cairo_surface_destroy(broken);
}
