// The editor's own scroll bars (MLS_VSCROLL, MLS_HSCROLL): where they sit, the ranges they show
// (16-bit even for texts of more lines), and scrolling from their arrows, thumbs and the wheel.
#include <algorithm>
#include <string>

#include "tests/pm/controls/MleFixture.h"

namespace pm::testing {
namespace {

class MleScrollBarsTest : public MleTest {
  protected:
    void SetUp() override {
        MleTest::SetUp();
        makeMle(MLS_VSCROLL | MLS_HSCROLL);
        vertical = WinWindowFromID(mle, FID_VERTSCROLL);
        horizontal = WinWindowFromID(mle, FID_HORZSCROLL);
        ASSERT_NE(vertical, 0u);
        ASSERT_NE(horizontal, 0u);
        notifications.clear();
    }
    std::string lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    }
    LONG firstLine() { return sendLong(MLM_LINEFROMCHAR, mpLong(sendLong(MLM_QUERYFIRSTCHAR))); }
    static SHORT position(HWND bar) {
        return SHORT(SHORT1FROMMR(WinSendMsg(bar, SBM_QUERYPOS, nullptr, nullptr)));
    }
    static SHORT last(HWND bar) {
        return SHORT(SHORT2FROMMR(WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr)));
    }
    LONG rows() { return 284 / lineHeight(); }  // the editor's height less the horizontal bar

    HWND vertical = 0;
    HWND horizontal = 0;
};

TEST_F(MleScrollBarsTest, TheBarsSitAlongTheRightAndBottomEdges) {
    SWP bar;
    WinQueryWindowPos(vertical, &bar);
    EXPECT_EQ(bar.x, 400 - 16);
    EXPECT_EQ(bar.y, 16);
    EXPECT_EQ(bar.cy, 300 - 16);
    WinQueryWindowPos(horizontal, &bar);
    EXPECT_EQ(bar.x, 0);
    EXPECT_EQ(bar.y, 0);
    EXPECT_EQ(bar.cx, 400 - 16);
    EXPECT_EQ(WinQueryWindow(vertical, QW_OWNER), mle);
}

TEST_F(MleScrollBarsTest, TheVerticalBarFollowsTheView) {
    importFile(lines(200));
    EXPECT_EQ(last(vertical), 201 - rows());
    EXPECT_EQ(position(vertical), 0);
    WinSetFocus(HWND_DESKTOP, mle);
    user->key(VK_END, display::ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(position(vertical), 201 - rows());
    EXPECT_EQ(firstLine(), 201 - rows());
}

TEST_F(MleScrollBarsTest, TheArrowsAndTheThumbScroll) {
    importFile(lines(200));
    user->click(vertical, 8, 4);  // the down arrow at the bar's bottom
    user->runUntilIdle();
    EXPECT_EQ(firstLine(), 1);
    EXPECT_EQ(position(vertical), 1);
    EXPECT_NE(std::find(notifications.begin(), notifications.end(), MLN_VSCROLL),
              notifications.end());

    send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(50, SB_SLIDERTRACK));
    EXPECT_EQ(firstLine(), 50);
    send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_PAGEDOWN));
    EXPECT_EQ(firstLine(), 50 + rows() - 1);
    send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEUP));
    EXPECT_EQ(firstLine(), 50 + rows() - 2);
    EXPECT_EQ(selection().cursor, 0) << "scrolling leaves the cursor where it was";
}

TEST_F(MleScrollBarsTest, LongTextsAreScrolledInStepsThatFitTheBar) {
    importFile(lines(100000));
    LONG lastTop = 100001 - rows();
    EXPECT_LE(last(vertical), 32767);
    EXPECT_GT(last(vertical), 16000);
    send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL),
         MPFROM2SHORT(USHORT(last(vertical)), SB_SLIDERPOSITION));
    EXPECT_EQ(firstLine(), lastTop) << "the thumb at the end shows the last line";
    send(WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL),
         MPFROM2SHORT(USHORT(last(vertical) / 2), SB_SLIDERPOSITION));
    EXPECT_NEAR(firstLine(), lastTop / 2, 10);
    EXPECT_EQ(position(vertical), last(vertical) / 2);
}

TEST_F(MleScrollBarsTest, TheHorizontalBarScrollsOnlyLinesWiderThanTheView) {
    importFile("short\r\nlines");
    EXPECT_EQ(last(horizontal), 0);
    importFile(std::string(300, 'm') + "\r\nshort");
    EXPECT_GT(last(horizontal), 0);
    send(WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), MPFROM2SHORT(0, SB_LINERIGHT));
    SHORT step = position(horizontal);
    EXPECT_GT(step, 0);
    send(WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), MPFROM2SHORT(0, SB_PAGERIGHT));
    EXPECT_GT(position(horizontal), step);
    send(WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL),
         MPFROM2SHORT(USHORT(last(horizontal)), SB_SLIDERPOSITION));
    EXPECT_EQ(position(horizontal), last(horizontal));

    // Typing at the end of the long line keeps the cursor in view.
    WinSetFocus(HWND_DESKTOP, mle);
    select(0, 0);
    EXPECT_EQ(position(horizontal), 0);
    select(300, 300);
    EXPECT_GT(position(horizontal), 0);
}

}  // namespace
}  // namespace pm::testing
