/*
 * Checks that a menu bar follows its font presentation parameter in height, item width, drawn text
 * and pull-down size. Each test measures in the default font, sets a value through setFont and
 * measures again, so expectations are mostly comparisons between the two states and not fixed
 * pixel counts. The text itself is found by reading pixels from a screen snapshot.
 */
#include <cstring>
#include <utility>

#include "../frame/FrameFixture.h"

namespace pm::testing {
namespace {

class MenuFontTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame = makeFrame();
        bar = WinWindowFromID(frame, FID_MENU);
        // Taken before a test sets a font, as the later heights are compared with it.
        defaultHeight = positionOf(bar).cy;
    }

    void setFont(HWND hwnd, const char* value) {
        // The length counts the terminating null. A failed ASSERT leaves this helper only, and the
        // calling test goes on.
        ASSERT_TRUE(WinSetPresParam(hwnd, PP_FONTNAMESIZE, ULONG(std::strlen(value) + 1),
                                    const_cast<char*>(value)));
        // Positions are read right after this call, so pending work such as the frame's new layout
        // must be finished first.
        user->runUntilIdle();
    }

    // The first and last columns of the item's rectangle on the screen that differ from the
    // menu's face: where its text is drawn.
    std::pair<LONG, LONG> inkOf(USHORT id) {
        RECTL r = itemRect(bar, id);
        ScreenSnapshot grab(*user);
        // The sample is the item's top left corner, one pixel in from the left. The top edge is
        // exclusive, hence yTop - 1. The text must not reach that pixel.
        std::uint32_t face = grab.pixel(bar, r.xLeft + 1, r.yTop - 1);
        LONG first = -1, last = -1;
        for (LONG x = r.xLeft; x < r.xRight; ++x) {
            for (LONG y = r.yBottom; y < r.yTop; ++y) {
                if (grab.pixel(bar, x, y) == face) continue;
                // One differing pixel is enough for a column. If no column has one, both results
                // stay -1.
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
        return {first, last};
    }

    LONG pullDownWidth(USHORT id) {
        clickItem(bar, id);
        LONG width = positionOf(submenuOf(bar, id)).cx;
        // Out of the pull-down, then out of menu mode.
        user->key(VK_ESC);
        // With the menu left open, a later inkOf would measure a selected item.
        user->key(VK_ESC);
        user->runUntilIdle();
        return width;
    }

    HWND frame = 0, bar = 0;
    LONG defaultHeight = 0;
};

TEST_F(MenuFontTest, BarGetsTallerInABiggerFontAndItsFrameGivesTheClientLess) {
    SWP clientBefore = positionOf(client);
    setFont(bar, "24.Helv");
    SWP barNow = positionOf(bar), clientNow = positionOf(client);
    EXPECT_GT(barNow.cy, defaultHeight + 10);
    // What the bar gains the client loses, pixel for pixel.
    EXPECT_EQ(clientNow.cy, clientBefore.cy - (barNow.cy - defaultHeight));
    EXPECT_EQ(clientNow.y + clientNow.cy, barNow.y) << "the client ends where the bar begins";

    ASSERT_TRUE(WinRemovePresParam(bar, PP_FONTNAMESIZE));
    user->runUntilIdle();
    EXPECT_EQ(positionOf(bar).cy, defaultHeight);
    EXPECT_EQ(positionOf(client).cy, clientBefore.cy);
}

TEST_F(MenuFontTest, ValuesWithoutAPointSizeKeepTheDefaultFontAndUnknownFacesFallBack) {
    for (const char* malformed : {"Helv", ".Helv", "big.Helv", "-12.Helv", "0.Helv", ""}) {
        setFont(bar, malformed);
        EXPECT_EQ(positionOf(bar).cy, defaultHeight) << '"' << malformed << '"';
    }
    setFont(bar, "24.Helv");
    LONG known = positionOf(bar).cy;
    setFont(bar, "24.No Such Face Anywhere");
    EXPECT_EQ(positionOf(bar).cy, known) << "the face gpi falls back to, at the size asked for";
}

TEST_F(MenuFontTest, TextIsMeasuredAndDrawnInTheFontAndPullDownsFollowTheBar) {
    RECTL itemBefore = itemRect(bar, kFileMenu);
    auto inkBefore = inkOf(kFileMenu);
    LONG pullDownBefore = pullDownWidth(kFileMenu);

    setFont(bar, "24.Helv");
    RECTL itemNow = itemRect(bar, kFileMenu);
    auto inkNow = inkOf(kFileMenu);
    LONG widthBefore = inkBefore.second - inkBefore.first, widthNow = inkNow.second - inkNow.first;
    ASSERT_GT(widthBefore, 0);
    // Integer form of a ratio above 1.8, which leaves room below the nominal 2.4: text 20 pixels
    // wide must grow beyond 36.
    EXPECT_GT(widthNow * 10, widthBefore * 18) << "24 points against 10";
    EXPECT_GT(itemNow.xRight - itemNow.xLeft, itemBefore.xRight - itemBefore.xLeft + widthBefore);
    EXPECT_LT(inkNow.second, itemNow.xRight) << "the text fits the item measured for it";
    EXPECT_GT(pullDownWidth(kFileMenu), pullDownBefore * 3 / 2) << "its items in the bar's font";
}

}  // namespace
}  // namespace pm::testing
