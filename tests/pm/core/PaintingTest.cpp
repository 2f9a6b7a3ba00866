/*
 * Checks what reaches the screen when windows are painted, which windows get WM_PAINT and in what
 * order, and how window sizes are limited. A test gives its windows a reaction that fills them
 * with a known colour, lets runUntilIdle deliver the pending paints, then reads single pixels back
 * or compares what a MessageSpy counted. Coordinates run from the lower left corner upwards, both
 * within a window and on the desktop. Invalidating only marks an area, so questions about the
 * update rectangle must be asked before the next run.
 */
#include "CoreFixture.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

class PaintingTest : public CoreTest {};

// The values that pixel returns, as 0xRRGGBB. They are kept apart from the CLR_ constants used for
// filling, which are colour indexes and not RGB values.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;
constexpr std::uint32_t kGreen = 0x00FF00;

TEST_F(PaintingTest, PaintedPixelsLandAtPlatformCoordinates) {
    HWND top = make(HWND_DESKTOP, 100, 50, 200, 100);
    on(top, WM_PAINT, [](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
        RECTL rect;
        HPS hps = WinBeginPaint(h, 0, &rect);
        // The blue fill has to come first, since the red corner is drawn over it.
        WinFillRect(hps, &rect, CLR_BLUE);
        RECTL corner{0, 0, 10, 10};  // the lower left corner, bottom-up
        WinFillRect(hps, &corner, CLR_RED);
        WinEndPaint(hps);
        return nullptr;
    });
    user->runUntilIdle();
    // The rectangle's right and top edges are exclusive: 0 to 10 covers pixels 0 to 9, so 9,9 is
    // red and 10,10 is blue again.
    EXPECT_EQ(user->pixel(top, 0, 0), kRed);
    EXPECT_EQ(user->pixel(top, 9, 9), kRed);
    EXPECT_EQ(user->pixel(top, 10, 10), kBlue);
    EXPECT_EQ(user->pixel(top, 199, 99), kBlue);
    // On the screen the window's lower left corner is 50 pixels above the bottom edge.
    EXPECT_EQ(user->pixel(HWND_DESKTOP, 100, 50), kRed);
    // One pixel to the left of the window's edge at x = 100, which shows that the window does not
    // start too early.
    EXPECT_NE(user->pixel(HWND_DESKTOP, 99, 50), kRed);
    user->saveScreenshot(artifactPath("core-paint.png"));
}

TEST_F(PaintingTest, OnlyTheInvalidPartIsPaintedAndChildrenAreClipped) {
    HWND top = make(HWND_DESKTOP, 0, 0, 200, 200, WS_VISIBLE | WS_CLIPCHILDREN);
    // The child covers 50 to 99 in both directions, so the probe at 60,60 is in it and the one at
    // 10,10 is not.
    HWND child = make(top, 50, 50, 50, 50);
    paintWith(top, CLR_BLUE);
    paintWith(child, CLR_GREEN);
    user->runUntilIdle();
    EXPECT_EQ(user->pixel(top, 10, 10), kBlue);
    EXPECT_EQ(user->pixel(top, 60, 60), kGreen);

    // The parent now paints red, but only its invalid part: the bottom half, children clipped.
    paintWith(top, CLR_RED);
    RECTL rect;
    MessageSpy spy;
    spy.watch(top);
    spy.watch(child);
    // This half contains the whole child, so a failure to clip would show as red at 60,60.
    RECTL bottomHalf{0, 0, 200, 100};
    WinInvalidateRect(top, &bottomHalf, FALSE);
    // Asked before the run, because painting uses up the update area; the last line of the test
    // finds it gone.
    ASSERT_TRUE(WinQueryUpdateRect(top, &rect));
    EXPECT_EQ(rect.yTop, 100);
    user->runUntilIdle();
    EXPECT_EQ(spy.count(top, WM_PAINT), 1u);
    EXPECT_EQ(spy.count(child, WM_PAINT), 0u);  // a clipped child is not painted over
    EXPECT_EQ(user->pixel(top, 10, 10), kRed);
    EXPECT_EQ(user->pixel(top, 10, 150), kBlue);  // outside the invalid part
    EXPECT_EQ(user->pixel(top, 60, 60), kGreen);  // the child was clipped out
    EXPECT_FALSE(WinQueryUpdateRect(top, &rect));
}

TEST_F(PaintingTest, ParentWithoutClipChildrenRepaintsItsChildrenAfterItself) {
    HWND top = make(HWND_DESKTOP, 0, 0, 200, 200);
    HWND child = make(top, 50, 50, 50, 50);
    paintWith(top, CLR_BLUE);
    paintWith(child, CLR_GREEN);
    MessageSpy spy;
    spy.watch(top);
    spy.watch(child);
    user->runUntilIdle();
    // The spy was started before the first run, so these are the initial paints. In the opposite
    // order the parent's blue would cover the child's green.
    EXPECT_TRUE(spy.matches({{top, WM_PAINT}, {child, WM_PAINT}}));
    EXPECT_EQ(user->pixel(top, 60, 60), kGreen);
}

// Windows wait for WM_PAINT in order of their depth; a change of parents while they wait
// changes that order.
TEST_F(PaintingTest, ParentsArePaintedBeforeTheirChildrenAfterChangingParents) {
    HWND holder = make(HWND_DESKTOP, 0, 0, 200, 200);
    HWND parent = make(holder, 0, 0, 100, 100);
    HWND child = make(HWND_DESKTOP, 10, 10, 20, 20);
    user->runUntilIdle();
    // At this moment parent is two levels deep and child is top-level. The two WinSetParent calls
    // turn that round, so an order fixed at invalidation would paint child first.
    WinInvalidateRect(parent, nullptr, FALSE);
    WinInvalidateRect(child, nullptr, FALSE);
    ASSERT_TRUE(WinSetParent(parent, HWND_DESKTOP, FALSE));
    ASSERT_TRUE(WinSetParent(child, parent, FALSE));
    MessageSpy spy;
    spy.watch(parent);
    spy.watch(child);
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches({{parent, WM_PAINT}, {child, WM_PAINT}}));
}

TEST_F(PaintingTest, SiblingsAboveAreClippedOut) {
    HWND top = make(HWND_DESKTOP, 0, 0, 200, 200, WS_VISIBLE | WS_CLIPCHILDREN);
    HWND below = make(top, 0, 0, 100, 100, WS_VISIBLE | WS_CLIPSIBLINGS);
    // The siblings overlap from 50 to 99, so 60,60 belongs to both and 10,10 to the lower one
    // alone.
    HWND above = make(top, 50, 50, 100, 100, WS_VISIBLE | WS_CLIPSIBLINGS);
    paintWith(below, CLR_RED);
    paintWith(above, CLR_GREEN);
    user->runUntilIdle();
    // Just the lower window is painted in the second run, so nothing could restore the upper one's
    // green if it were painted over.
    WinInvalidateRect(below, nullptr, FALSE);
    user->runUntilIdle();
    EXPECT_EQ(user->pixel(top, 60, 60), kGreen);
    EXPECT_EQ(user->pixel(top, 10, 10), kRed);
}

TEST_F(PaintingTest, GetPSDrawsOutsidePaintAndHiddenWindowsDrawNothing) {
    HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
    paintWith(top, CLR_WHITE);
    user->runUntilIdle();
    HPS hps = WinGetPS(top);
    RECTL rect{0, 0, 5, 5};
    EXPECT_TRUE(WinFillRect(hps, &rect, CLR_RED));
    EXPECT_TRUE(WinReleasePS(hps));
    // Read without a run in between: drawing through WinGetPS shows without waiting for a
    // WM_PAINT.
    EXPECT_EQ(user->pixel(top, 2, 2), kRed);
    WinShowWindow(top, FALSE);
    EXPECT_FALSE(WinIsWindowVisible(top));
    // For a hidden window the call reports success but leaves no update area behind.
    EXPECT_TRUE(WinInvalidateRect(top, nullptr, FALSE));
    EXPECT_FALSE(WinQueryUpdateRect(top, &rect));
}

}  // namespace
}  // namespace pm::testing

namespace pm::testing {
namespace {

TEST_F(PaintingTest, AWindowHiddenWhileWaitingForPaintIsSkipped) {
    HWND top = make(HWND_DESKTOP, 0, 0, 100, 100);
    HWND child = make(top, 10, 10, 20, 20);
    HWND other = make(top, 40, 40, 20, 20);
    MessageSpy spy;
    spy.watch(child);
    spy.watch(other);
    // Both children are already waiting for their first paint when one of them is hidden.
    WinShowWindow(child, FALSE);
    user->runUntilIdle();
    EXPECT_EQ(spy.count(child, WM_PAINT), 0u);
    EXPECT_EQ(spy.count(other, WM_PAINT), 1u);
}

// Every pixel of a top-level window is kept in its surface, so none grows beyond two screens;
// no window at all beyond the 16-bit sizes its messages carry. What the window hears in WM_SIZE
// is the size it got.
TEST_F(PaintingTest, WindowSizesAreBoundedWhereverTheyAreSet) {
    // The top-level limits follow the screen in use. The cases show a cut only while 20000 and
    // 90000 exceed twice its size.
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    struct Case {
        bool topLevel;
        SIZEL wanted, got;
    };
    // Width and height are limited separately: 300 by 90000 keeps its 300. For a child, 100000 is
    // cut to 32767, the largest signed 16-bit value.
    const Case cases[] = {
        {true, {20000, 20000}, {2 * screenWidth, 2 * screenHeight}},
        {true, {300, 90000}, {300, 2 * screenHeight}},
        {false, {20000, 20000}, {20000, 20000}},
        {false, {100000, 5}, {32767, 5}},
    };
    HWND holder = make(HWND_DESKTOP, 0, 0, 200, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.wanted.cx) + " x " + std::to_string(c.wanted.cy) +
                     (c.topLevel ? " top-level" : " child"));
        HWND parent = c.topLevel ? HWND_DESKTOP : holder;
        // No window reports -1, so a WM_SIZE that never comes fails the checks below.
        SIZEL heard{-1, -1};
        // The limit is tried on two routes, a size given at creation and one set later by
        // WinSetWindowPos.
        HWND created = make(parent, 0, 0, c.wanted.cx, c.wanted.cy);
        HWND sized = make(parent, 0, 0, 10, 10);
        on(sized, WM_SIZE, [&](HWND, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
            heard = {SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)};
            return nullptr;
        });
        ASSERT_TRUE(WinSetWindowPos(sized, 0, 0, 0, c.wanted.cx, c.wanted.cy, SWP_SIZE));
        for (HWND hwnd : {created, sized}) {
            RECTL rect;
            // The rectangle is in the window's own coordinates and starts at 0,0, so xRight and
            // yTop are its width and height.
            WinQueryWindowRect(hwnd, &rect);
            EXPECT_EQ(rect.xRight, c.got.cx);
            EXPECT_EQ(rect.yTop, c.got.cy);
        }
        EXPECT_EQ(heard.cx, c.got.cx);
        EXPECT_EQ(heard.cy, c.got.cy);
        WinDestroyWindow(created);
        // The WM_SIZE reaction refers to heard, so the window has to go before that variable does
        // at the end of the pass.
        WinDestroyWindow(sized);
    }
    // A child taken to the desktop becomes a top-level window and is bounded as one.
    HWND moved = make(holder, 0, 0, 20000, 20000);
    ASSERT_TRUE(WinSetParent(moved, HWND_DESKTOP, FALSE));
    RECTL rect;
    WinQueryWindowRect(moved, &rect);
    EXPECT_EQ(rect.xRight, 2 * screenWidth);
    EXPECT_EQ(rect.yTop, 2 * screenHeight);
}

}  // namespace
}  // namespace pm::testing
