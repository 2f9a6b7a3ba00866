/*
 * Drives a scroll bar control with messages and simulated mouse input, and checks what it asks of
 * its owner. Most tests make a bar with bar(), put it into its starting state, and only then
 * create the spy, so that it watches just the input under test. Input is queued, so runUntilIdle()
 * has to come before the spy's messages are compared. Window coordinates count from the bottom: on
 * a vertical bar a high y is the up arrow, while positions grow downwards.
 */
#include <vector>

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class ScrollBarTest : public ControlsTest {
  protected:
    // A vertical bar 16 wide and 200 high: arrows of 16 at each end, a track of 168.
    HWND bar(ULONG style = SBS_VERT, LONG cx = 16, LONG cy = 200, LONG x = 300) {
        HWND hwnd = control(WC_SCROLLBAR, "", style, x, 50, cx, cy, 7);
        // The position is 0 in a range of 0 to 100, so the thumb starts at the top of a vertical
        // bar.
        WinSendMsg(hwnd, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 100));
        return hwnd;
    }
    SHORT position(HWND hwnd) {
        return SHORT(SHORT1FROMMR(WinSendMsg(hwnd, SBM_QUERYPOS, nullptr, nullptr)));
    }
    std::unique_ptr<MessageSpy> scrollSpy() {
        auto spy = ownerSpy();
        // The clicks that work the bar must not show up among its scroll messages: the tests
        // compare whole sequences, and the dragging test counts back from the last message.
        for (ULONG msg : {WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_BUTTON1MOTIONSTART,
                          WM_BUTTON1MOTIONEND, WM_BEGINSELECT, WM_ENDSELECT}) {
            spy->ignore(msg);
        }
        return spy;
    }
    // The first parameter is the bar's window id, the 7 that bar() gives it; the second has the
    // position in its low word and the command in its high word.
    static Expected scrolled(HWND owner, USHORT command, SHORT position = 0,
                             ULONG msg = WM_VSCROLL) {
        return {owner, msg, E::Sent | E::Param1 | E::Param2, MPFROMSHORT(7),
                MPFROM2SHORT(USHORT(position), command)};
    }
};

TEST_F(ScrollBarTest, RangeAndPositionAreKeptInsideEachOther) {
    HWND hwnd = bar();
    EXPECT_TRUE(
        LONGFROMMR(WinSendMsg(hwnd, SBM_SETSCROLLBAR, MPFROMSHORT(150), MPFROM2SHORT(10, 120))));
    EXPECT_EQ(position(hwnd), 120);
    MRESULT range = WinSendMsg(hwnd, SBM_QUERYRANGE, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(range), 10);
    EXPECT_EQ(SHORT2FROMMR(range), 120);
    WinSendMsg(hwnd, SBM_SETPOS, MPFROMSHORT(5), nullptr);
    EXPECT_EQ(position(hwnd), 10);
    // The position travels as an unsigned word, 65533 here, and must be read back as -3. Taken as
    // unsigned it would be limited to 120 instead of 10.
    WinSendMsg(hwnd, SBM_SETPOS, MPFROMSHORT(USHORT(-3)), nullptr);
    EXPECT_EQ(position(hwnd), 10);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_SCROLLBAR);
}

TEST_F(ScrollBarTest, ArrowsAskForALineAndTheTrackForAPageThenTheScrollEnds) {
    HWND hwnd = bar();
    // In mid-range the thumb leaves track on both sides of it, so the click at 170 lands above it
    // and the one at 30 below.
    WinSendMsg(hwnd, SBM_SETPOS, MPFROMSHORT(50), nullptr);
    auto spy = scrollSpy();
    user->click(hwnd, 8, 195);
    user->click(hwnd, 8, 4);
    user->click(hwnd, 8, 170);
    user->click(hwnd, 8, 30);
    user->runUntilIdle();
    EXPECT_TRUE(spy->matches({scrolled(owner, SB_LINEUP), scrolled(owner, SB_ENDSCROLL),
                              scrolled(owner, SB_LINEDOWN), scrolled(owner, SB_ENDSCROLL),
                              scrolled(owner, SB_PAGEUP), scrolled(owner, SB_ENDSCROLL),
                              scrolled(owner, SB_PAGEDOWN), scrolled(owner, SB_ENDSCROLL)}));
    EXPECT_EQ(position(hwnd), 50) << "the owner moves the thumb, not the bar";
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    HWND hwnd = bar();
    // With 20 of 120 visible the thumb takes about a sixth of the 168 pixel track, 28 pixels, and
    // at position 0 it hangs from the upper arrow at 184, so the press at 180 grabs it.
    WinSendMsg(hwnd, SBM_SETTHUMBSIZE, MPFROM2SHORT(20, 120), nullptr);
    auto spy = scrollSpy();
    std::vector<SHORT> tracked;
    onOwner(WM_VSCROLL, [&](MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        if (SHORT2FROMMP(mp2) == SB_SLIDERTRACK) tracked.push_back(SHORT(SHORT1FROMMP(mp2)));
        return nullptr;
    });
    // Step by step, so that the bar has taken the capture before the pointer leaves it.
    user->press(hwnd, 8, 180);
    for (LONG y : {150, 100, 50, -40}) {
        user->runUntilIdle();
        user->moveTo(hwnd, 8, y);
    }
    user->runUntilIdle();
    user->release(hwnd, 8, -40);
    user->runUntilIdle();
    ASSERT_GE(tracked.size(), 2u);
    // Each move goes further down, so the tracked positions must rise strictly, with none reported
    // twice. The last move ends 40 pixels below the bar and is held to the end of the range.
    for (size_t i = 1; i < tracked.size(); ++i) EXPECT_GT(tracked[i], tracked[i - 1]);
    EXPECT_EQ(tracked.back(), 100);
    auto messages = spy->messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(SHORT2FROMMP(messages[messages.size() - 2].mp2), SB_SLIDERPOSITION);
    EXPECT_EQ(SHORT1FROMMP(messages[messages.size() - 2].mp2), 100);
    EXPECT_EQ(SHORT2FROMMP(messages.back().mp2), SB_ENDSCROLL);
    // The owner's handler above never sets a position, so here the bar itself has moved its thumb,
    // unlike with arrows and track.
    EXPECT_EQ(position(hwnd), 100);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
}

TEST_F(ScrollBarTest, AHorizontalBarScrollsAcrossAndTurnsTheWheelIntoItsOwnScrolls) {
    HWND hwnd = bar(SBS_HORZ, 200, 16);
    auto spy = scrollSpy();
    user->click(hwnd, 4, 8);
    // One notch of the wheel gives three line scrolls and no SB_ENDSCROLL, which only the click
    // brings. The click on the left arrow is reported even though the bar already stands at 0.
    user->wheel(hwnd, 100, 8, -1);
    user->runUntilIdle();
    EXPECT_TRUE(spy->matches(
        {scrolled(owner, SB_LINELEFT, 0, WM_HSCROLL), scrolled(owner, SB_ENDSCROLL, 0, WM_HSCROLL),
         scrolled(owner, SB_LINERIGHT, 0, WM_HSCROLL), scrolled(owner, SB_LINERIGHT, 0, WM_HSCROLL),
         scrolled(owner, SB_LINERIGHT, 0, WM_HSCROLL)}));
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollOrDisabledAsksForNothing) {
    HWND empty = bar();
    WinSendMsg(empty, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 0));
    HWND disabled = control(WC_SCROLLBAR, "", SBS_VERT, 340, 50, 16, 200, 8);
    WinSendMsg(disabled, SBM_SETSCROLLBAR, MPFROMSHORT(0), MPFROM2SHORT(0, 10));
    WinEnableWindow(disabled, FALSE);
    auto spy = scrollSpy();
    user->click(empty, 8, 195);
    user->click(empty, 8, 100);
    user->click(disabled, 8, 195);
    user->runUntilIdle();
    EXPECT_EQ(spy->count(owner, WM_VSCROLL), 0u);
    // A bar with a range serves as the reference: the same point in its up arrow is black. It
    // stands at 380, clear of the other two, and has to exist before the snapshot is taken.
    HWND active = bar(SBS_VERT, 16, 200, 380);
    Snapshot shot(*user);
    EXPECT_EQ(shot.pixel(active, 8, 191), kBlack);
    EXPECT_EQ(shot.pixel(empty, 8, 191), kDarkGrey) << "a grey arrow";
    EXPECT_EQ(shot.pixel(empty, 8, 100), 0xE4E4E4u) << "and no thumb";
}

}  // namespace
}  // namespace pm::testing
