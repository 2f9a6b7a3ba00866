// Frame bars as their frame sees them: a bar made in a shown frame takes its strip at once and
// gives it back when destroyed, bars on one side stack in the order they were added, and the
// frame rectangle calculation counts their strips.
#include <gtest/gtest.h>

#include "bars/FrameBar.h"
#include "tests/mdi/MdiFixture.h"

namespace quorvane::testing {
namespace {

enum class Side { top, bottom };

// A bar of fixed thickness across the top or the bottom of the client area.
class StripBar : public FrameBar {
  public:
    StripBar(FrameWindow* frame, Side side, LONG thickness)
        : FrameBar(frame, nullptr), side_(side), thickness_(thickness) {
        attributes_.cy = thickness;
    }

    bool placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) override {
        FrameBar::placeInFrame(entry, client, count, entries);
        if (!WinIsWindowVisible(handle_)) return false;
        entry.x = client.x;
        entry.cx = client.cx;
        entry.cy = thickness_;
        entry.y = side_ == Side::top ? client.y + client.cy - thickness_ : client.y;
        if (side_ == Side::bottom) client.y += thickness_;
        client.cy -= thickness_;
        return true;
    }
    bool adjustFrameRect(RECTL& rectangle, bool growing) override {
        LONG strip = growing ? thickness_ : -thickness_;
        if (side_ == Side::top) {
            rectangle.yTop += strip;
        } else {
            rectangle.yBottom -= strip;
        }
        return true;
    }
    LONG heightTaken() override { return thickness_; }
    LONG widthTaken() override { return 0; }

  private:
    Side side_;
    LONG thickness_;
};

class FrameBarTest : public MdiTest {
  protected:
    void SetUp() override {
        MdiTest::SetUp();
        frame = makeObject<PlacedFrame>(main(), "Frame", 20, 20, 300, 200);
        ASSERT_EQ(made(frame), frame);
        user->runUntilIdle();
    }

    StripBar* addBar(Side side, LONG thickness, FrameWindow* to = nullptr) {
        auto* bar = new StripBar(to != nullptr ? to : frame, side, thickness);
        return static_cast<StripBar*>(app->makeWindow(bar));
    }
    static SWP positionOf(HWND hwnd) {
        SWP position{};
        WinQueryWindowPos(hwnd, &position);
        return position;
    }
    SWP clientPosition() const { return positionOf(frame->getClient()->handle()); }

    PlacedFrame* frame = nullptr;
};

// No message loop runs between the steps: the bar's set-up, showing and hiding it and its
// destruction lay the frame out themselves.
TEST_F(FrameBarTest, ABarTakesItsStripFromAShownFrameAtOnceAndGivesItBackWhenHiddenOrDestroyed) {
    const SWP before = clientPosition();
    for (Side side : {Side::top, Side::bottom}) {
        SCOPED_TRACE(side == Side::top ? "top" : "bottom");
        StripBar* bar = addBar(side, 24);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(WinQueryWindow(bar->handle(), QW_PARENT), frame->handle());
        EXPECT_TRUE(WinQueryWindowULong(bar->handle(), QWL_STYLE) & FrameBar::frameBarStyle);

        SWP client = clientPosition(), strip = positionOf(bar->handle());
        EXPECT_EQ(client.cy, before.cy - 24);
        EXPECT_EQ(client.x, before.x);
        EXPECT_EQ(client.cx, before.cx);
        EXPECT_EQ(strip.x, before.x);
        EXPECT_EQ(strip.cx, before.cx);
        EXPECT_EQ(strip.cy, 24);
        if (side == Side::top) {
            EXPECT_EQ(client.y, before.y);
            EXPECT_EQ(strip.y, client.y + client.cy);
            EXPECT_EQ(strip.y + strip.cy, before.y + before.cy);
        } else {
            EXPECT_EQ(strip.y, before.y);
            EXPECT_EQ(client.y, before.y + 24);
        }

        WinShowWindow(bar->handle(), FALSE);
        EXPECT_EQ(clientPosition().cy, before.cy) << "a hidden bar takes no space";
        WinShowWindow(bar->handle(), TRUE);
        EXPECT_EQ(clientPosition().cy, before.cy - 24);

        WinDestroyWindow(bar->handle());
        EXPECT_EQ(frame->frameBarCount(), 0);
        client = clientPosition();
        EXPECT_EQ(client.y, before.y);
        EXPECT_EQ(client.cy, before.cy);
    }
}

// The first bar added is next to the frame border, the one added after it next to the client.
TEST_F(FrameBarTest, BarsOnOneSideStackInTheOrderTheyWereAdded) {
    const SWP before = clientPosition();
    for (Side side : {Side::top, Side::bottom}) {
        SCOPED_TRACE(side == Side::top ? "top" : "bottom");
        StripBar* outer = addBar(side, 24);
        StripBar* inner = addBar(side, 16);
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        SWP first = positionOf(outer->handle()), second = positionOf(inner->handle());
        SWP client = clientPosition();
        EXPECT_EQ(client.cy, before.cy - 40);
        if (side == Side::top) {
            EXPECT_EQ(first.y + first.cy, before.y + before.cy);
            EXPECT_EQ(second.y + second.cy, first.y);
            EXPECT_EQ(client.y + client.cy, second.y);
        } else {
            EXPECT_EQ(first.y, before.y);
            EXPECT_EQ(second.y, first.y + first.cy);
            EXPECT_EQ(client.y, second.y + second.cy);
        }
        outer->closeWindow();
        inner->closeWindow();
    }
}

// Beyond what the frame's own controls add or remove, a 24 high bar at the top moves the top
// edge by 24: up for a client rectangle, down for a frame rectangle. The bar itself answers the
// same message for its own strip.
TEST_F(FrameBarTest, TheFrameRectangleCalculationCountsTheStripOfABar) {
    PlacedFrame* plain = makeObject<PlacedFrame>(main(), "Plain", 40, 40, 300, 200);
    ASSERT_EQ(made(plain), plain);
    StripBar* bar = addBar(Side::top, 24);
    ASSERT_NE(bar, nullptr);
    struct Case {
        BOOL isFrameRectangle;
        LONG topEdgeMove;
    };
    for (Case c : {Case{FALSE, 24}, Case{TRUE, -24}}) {
        SCOPED_TRACE(c.isFrameRectangle ? "frame rectangle" : "client rectangle");
        const RECTL given{100, 100, 400, 300};
        RECTL standard = given, withBar = given, byBar = given;
        WinSendMsg(plain->handle(), WM_CALCFRAMERECT, &standard, MPFROMLONG(c.isFrameRectangle));
        MRESULT answer =
            WinSendMsg(frame->handle(), WM_CALCFRAMERECT, &withBar, MPFROMLONG(c.isFrameRectangle));
        EXPECT_EQ(LONGFROMMR(answer), ULONG(TRUE));
        EXPECT_EQ(withBar.yTop, standard.yTop + c.topEdgeMove);
        EXPECT_EQ(withBar.yBottom, standard.yBottom);
        EXPECT_EQ(withBar.xLeft, standard.xLeft);
        EXPECT_EQ(withBar.xRight, standard.xRight);

        answer =
            WinSendMsg(bar->handle(), WM_CALCFRAMERECT, &byBar, MPFROMLONG(c.isFrameRectangle));
        EXPECT_EQ(LONGFROMMR(answer), ULONG(TRUE));
        EXPECT_EQ(byBar.yTop, given.yTop + c.topEdgeMove);
        EXPECT_EQ(byBar.yBottom, given.yBottom);
    }
}

}  // namespace
}  // namespace quorvane::testing
