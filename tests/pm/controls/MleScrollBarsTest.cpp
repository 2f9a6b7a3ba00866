// The editor's own scroll bars (MLS_VSCROLL, MLS_HSCROLL): where they sit, the ranges they show
// (16-bit even for texts of more lines), and scrolling from their arrows, thumbs and the wheel.
#include <algorithm>
#include <cstring>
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
    void thumbToFarRight() {
        send(WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL),
             MPFROM2SHORT(USHORT(last(horizontal)), SB_SLIDERPOSITION));
    }
    // The rightmost column of the text area (left of the vertical bar, above the horizontal
    // one) with ink in it; -1 when the area is blank.
    LONG rightmostInk() {
        Snapshot screen(*user);
        for (LONG x = kTextRight - 1; x >= 0; --x) {
            for (LONG y = 16; y < 300; ++y) {
                if (Snapshot::isInk(screen.pixel(mle, x, y))) return x;
            }
        }
        return -1;
    }
    // With the thumb at the far right the line's last character ends two pixels (the room kept
    // for the cursor) left of the text area's edge: its ink lies inside its own cell, and
    // nothing blank follows it.
    void expectEndAtRightEdge(char lastCharacter) {
        thumbToFarRight();
        LONG cellRight = kTextRight - 2;
        LONG ink = rightmostInk();
        EXPECT_LT(ink, cellRight);
        EXPECT_GE(ink, cellRight - textWidth(std::string(1, lastCharacter)));
    }
    static constexpr LONG kTextRight = 400 - 16;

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

// A long line in a proportional font, with tabs among its characters, ends with a character
// whose ink the probe finds at the far right of the bar.
std::string longLine(size_t length, char last) {
    std::string line;
    while (line.size() < length - 1) line += "illusion\tof width ";
    line.resize(length - 1);
    return line + last;
}

TEST_F(MleScrollBarsTest, TheFarRightOfTheBarShowsTheEndOfTheWidestLine) {
    importFile(longLine(10000, 'M') + "\r\nshort");
    expectEndAtRightEdge('M');
    select(10000, 10000);
    EXPECT_EQ(position(horizontal), last(horizontal))
        << "with the line's end in view the thumb is at the far right";

    // Cutting the middle out of the line shrinks the range to the line's new end.
    SHORT before = last(horizontal);
    ASSERT_EQ(sendLong(MLM_DELETE, mpLong(3001), mpLong(5000)), 5000);
    EXPECT_LT(last(horizontal), before);
    expectEndAtRightEdge('M');

    // Typing into the middle widens it again, and a shorter line typed below changes nothing.
    select(20, 20);
    send(MLM_INSERT, MPFROMP("\twider and wider W"));
    select(5020, 5020);
    send(MLM_INSERT, MPFROMP(" and more"));
    expectEndAtRightEdge('M');

    FATTRS font{};
    send(MLM_QUERYFONT, MPFROMP(&font));
    std::strcpy(font.szFacename, "Courier");
    font.lMaxBaselineExt *= 2;
    ASSERT_NE(sendLong(MLM_SETFONT, MPFROMP(&font)), 0);
    expectEndAtRightEdge('M');
}

}  // namespace
}  // namespace pm::testing
