/*
 * Moves the focus between nested frames and checks what follows from it: which window is active,
 * which messages arrive in which order, and which frame lies on top of its siblings. The windows
 * come from the core fixture's scripted classes, so a message without a reaction gets default
 * processing. Focus is moved by direct calls and by simulated clicks, and the click tests run the
 * queue until idle before they look at the result. Destroying windows that hold the focus or the
 * capture is covered too.
 */
#include "CoreFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

// Builds two sibling frames inside the plain client of a top-level frame, each with a plain window
// to take the focus. The right frame is created after the left one, both at HWND_TOP, so it starts
// above it.
class FocusTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        outer = make(HWND_DESKTOP, 0, 0, 600, 400, WS_VISIBLE, kFrameClass);
        client = make(outer, 0, 0, 600, 400);
        left = make(client, 10, 10, 200, 200, WS_VISIBLE, kFrameClass);
        right = make(client, 300, 10, 200, 200, WS_VISIBLE, kFrameClass);
        leftInner = make(left, 5, 5, 50, 50);
        rightInner = make(right, 5, 5, 50, 50);
    }
    HWND outer = 0, client = 0, left = 0, right = 0, leftInner = 0, rightInner = 0;
};

TEST_F(FocusTest, FocusMovingBetweenTwoFramesInsideAThirdActivatesEach) {
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, leftInner));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), outer);
    // Created only after the first focus change, so that the messages of that activation stay out
    // of the expected sequence.
    MessageSpy spy;
    for (HWND h : {outer, left, right, leftInner, rightInner}) spy.watch(h);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, rightInner));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), rightInner);
    // The losing side comes first: the old focus window, then its frame, then the new frame and
    // the new focus window. The outer frame has no entry because it stays active throughout. The
    // flags name the parameters that count, so the null first parameter of the last two entries is
    // only a filler.
    EXPECT_TRUE(spy.matches({
        {leftInner, WM_FOCUSCHANGE, E::Param1 | E::Param2, MPFROMHWND(rightInner),
         MPFROM2SHORT(FALSE, 0)},
        {leftInner, WM_SETFOCUS, E::Param1 | E::Param2, MPFROMHWND(rightInner), MPFROMSHORT(FALSE)},
        {left, WM_ACTIVATE, E::Param1, MPFROMSHORT(FALSE)},
        {right, WM_ACTIVATE, E::Param1, MPFROMSHORT(TRUE)},
        {rightInner, WM_FOCUSCHANGE, E::Param2, nullptr, MPFROM2SHORT(TRUE, 0)},
        {rightInner, WM_SETFOCUS, E::Param2, nullptr, MPFROMSHORT(TRUE)},
    }));
}

TEST_F(FocusTest, FocusLeavingATopLevelDeactivatesIt) {
    HWND other = make(HWND_DESKTOP, 0, 0, 100, 100, WS_VISIBLE, kFrameClass);
    WinSetFocus(HWND_DESKTOP, leftInner);
    MessageSpy spy;
    spy.watch(outer);
    spy.watch(left);
    spy.watch(other);
    WinSetFocus(HWND_DESKTOP, other);
    // Deactivation runs from the inside out, the inner frame before the top-level one, and both
    // precede the activation of the other window.
    EXPECT_TRUE(spy.matches({{left, WM_ACTIVATE, E::Param1, MPFROMSHORT(FALSE)},
                             {outer, WM_ACTIVATE, E::Param1, MPFROMSHORT(FALSE)},
                             {other, WM_ACTIVATE, E::Param1, MPFROMSHORT(TRUE)},
                             {other, WM_FOCUSCHANGE},
                             {other, WM_SETFOCUS}}));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other);
    EXPECT_EQ(user->screen().activeSurface(), other) << "the system's keyboard follows";
    // Coming back, the focus returns to where it was inside the window.
    WinSetActiveWindow(HWND_DESKTOP, outer);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), leftInner);
    EXPECT_EQ(user->screen().activeSurface(), outer);
}

TEST_F(FocusTest, ClickingIntoAFrameGivesItTheFocus) {
    WinSetFocus(HWND_DESKTOP, leftInner);
    user->click(right, 100, 100);
    user->runUntilIdle();
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // Asks only that the focus lies within the clicked frame, not which window there receives it.
    EXPECT_TRUE(WinIsChild(focus, right)) << std::hex << focus;
}

// The frame the keys go to is the one on screen: an inner frame that becomes active comes to
// the top of its siblings as a top-level window does, whichever way it became active.
TEST_F(FocusTest, AFrameThatBecomesActiveComesToTheTopOfItsSiblingsAtEveryLevel) {
    // Another top-level window takes the focus first, so that focusing the left inner window has
    // to raise frames at both levels: the outer one on the desktop and the left one in the client.
    HWND other = make(HWND_DESKTOP, 0, 0, 100, 100, WS_VISIBLE, kFrameClass);
    WinSetFocus(HWND_DESKTOP, other);
    ASSERT_EQ(WinQueryWindow(client, QW_TOP), right) << "the newest frame starts on top";
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, leftInner));
    EXPECT_EQ(WinQueryWindow(HWND_DESKTOP, QW_TOP), outer);
    EXPECT_EQ(WinQueryWindow(client, QW_TOP), left);

    WinSetFocus(HWND_DESKTOP, rightInner);
    EXPECT_EQ(WinQueryWindow(client, QW_TOP), right);
    WinSetFocus(HWND_DESKTOP, leftInner);
    // Lowers the left frame while its inner window keeps the focus. The next call sets the focus
    // to the window that already has it, so no activation happens and the right frame stays on
    // top.
    WinSetWindowPos(left, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER);
    WinSetFocus(HWND_DESKTOP, leftInner);
    EXPECT_EQ(WinQueryWindow(client, QW_TOP), right) << "focus moving nowhere raises nothing";
}

// A control that takes presses itself (a scroll bar) passes none to default processing: the
// platform activates the frame around it before the press arrives.
TEST_F(FocusTest, APressOnAnyPartOfAnInactiveFrameActivatesItEvenWhereTheControlTakesIt) {
    HWND bar = make(left, 100, 5, 20, 150, WS_VISIBLE);
    bool pressed = false;
    // Returning an answer keeps the press from reaching WinDefWindowProc, so the activation
    // checked below cannot come from the bar's default processing.
    Reactions::instance().on(bar, WM_BUTTON1DOWN, [&](HWND, MPARAM, MPARAM) {
        pressed = true;
        return std::optional<MRESULT>(MRFROMLONG(TRUE));
    });
    WinSetFocus(HWND_DESKTOP, rightInner);
    user->click(bar, 10, 10);
    user->runUntilIdle();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(WinIsChild(WinQueryFocus(HWND_DESKTOP), left));
    EXPECT_EQ(WinQueryWindow(client, QW_TOP), left);
}

TEST_F(FocusTest, DestroyingTheFocusWindowMovesTheFocusToItsParent) {
    WinSetFocus(HWND_DESKTOP, rightInner);
    WinDestroyWindow(rightInner);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), right);
    // The capture is tested apart from the focus: it does not pass to the parent when its window
    // is destroyed but is released, and the query then returns 0.
    WinSetCapture(HWND_DESKTOP, left);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), left);
    WinDestroyWindow(left);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

}  // namespace
}  // namespace pm::testing
