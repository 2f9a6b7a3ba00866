/*
 * Checks which windows become active, hold the focus or hold the capture as these move between
 * nested frames and top-level windows, and in which order the windows are told. The tests set the
 * focus, start a MessageSpy only after that, so that the set-up messages stay out of its record,
 * then make one change and compare the messages or query the new state.
 */
#include "CoreFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

// Builds a frame with a plain client that holds two more frames, each with a plain window inside,
// so that one focus change can cross inner frames while the top-level stays the same.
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
    MessageSpy spy;
    for (HWND h : {outer, left, right, leftInner, rightInner}) spy.watch(h);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, rightInner));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), rightInner);
    // The losing side is told before the gaining side. The outer frame is watched but expects no
    // message, because the focus never leaves it.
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
    // Deactivation runs from the inner frame out to the top-level, and the new window is activated
    // before it receives the focus.
    EXPECT_TRUE(spy.matches({{left, WM_ACTIVATE, E::Param1, MPFROMSHORT(FALSE)},
                             {outer, WM_ACTIVATE, E::Param1, MPFROMSHORT(FALSE)},
                             {other, WM_ACTIVATE, E::Param1, MPFROMSHORT(TRUE)},
                             {other, WM_FOCUSCHANGE},
                             {other, WM_SETFOCUS}}));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), other);
    EXPECT_EQ(user->screen().activeSurface(), other) << "the system's keyboard follows";
    // Coming back, the focus returns to where it was inside the window.
    WinSetActiveWindow(HWND_DESKTOP, outer);
    // The outer frame was named, but the focus goes back to the inner window that held it before.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), leftInner);
    EXPECT_EQ(user->screen().activeSurface(), outer);
}

TEST_F(FocusTest, ClickingIntoAFrameGivesItTheFocus) {
    WinSetFocus(HWND_DESKTOP, leftInner);
    // The point (100, 100) lies outside rightInner, which ends at 55, so the click falls on the
    // frame itself.
    user->click(right, 100, 100);
    user->runUntilIdle();
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_TRUE(WinIsChild(focus, right)) << std::hex << focus;
}

TEST_F(FocusTest, DestroyingTheFocusWindowMovesTheFocusToItsParent) {
    WinSetFocus(HWND_DESKTOP, rightInner);
    // The window is destroyed while it holds the focus, which must not stay with a dead handle.
    WinDestroyWindow(rightInner);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), right);
    WinSetCapture(HWND_DESKTOP, left);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), left);
    // The same holds for the capture, but it is dropped rather than handed to the parent.
    WinDestroyWindow(left);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

}  // namespace
}  // namespace pm::testing
