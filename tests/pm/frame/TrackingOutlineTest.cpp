#include <vector>

#include "FrameFixture.h"

namespace pm::testing {
namespace {

// A frame inside a parent window, as editor windows live in the main window's client area: its
// outline crosses both the frame and the parent's client.
class TrackingOutlineTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        makeFrame(FCF_TITLEBAR | FCF_SIZEBORDER, 10, 10, 700, 500);
        area = client;
        frame = makeFrame(0x40001C3B, 50, 60, 200, 150, area, "Child");
        WinSetFocus(HWND_DESKTOP, frame);
        user->runUntilIdle();
    }

    // The screen's colours at points of the parent's client.
    std::vector<std::uint32_t> colours(const std::vector<POINTL>& points) {
        std::vector<std::uint32_t> found;
        for (POINTL p : points) found.push_back(user->pixel(area, p.x, p.y));
        return found;
    }

    static std::vector<std::uint32_t> inverted(std::vector<std::uint32_t> colours) {
        for (auto& c : colours) c ^= 0xFFFFFF;
        return colours;
    }

    HWND area = 0, frame = 0;
};

TEST_F(TrackingOutlineTest, DraggingShowsTheOutlineWhereTheFrameWouldGoUntilEscTakesItAway) {
    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    // Dragged by (100, 50), the frame would cover (150, 110)-(350, 260) of the parent's client:
    // one point on its left edge over the frame, one on its top edge over the parent's client.
    const std::vector<POINTL> edge{{150, 180}, {300, 259}};
    const std::vector<POINTL> away{{250, 180}, {400, 180}, {50, 100}};
    const auto edgeBefore = colours(edge), awayBefore = colours(away);
    std::vector<std::uint32_t> edgeDuring, awayDuring;
    SWP placeDuring{};
    user->whenIdle([&] { user->moveTo(title, 140, 60); });
    user->whenIdle([&] {
        edgeDuring = colours(edge);
        awayDuring = colours(away);
        placeDuring = positionOf(frame);
        user->key(VK_ESC);
    });
    user->press(title, 40, 10);
    user->runUntilIdle();
    user->release(title, 140, 60);
    user->runUntilIdle();

    EXPECT_EQ(edgeDuring, inverted(edgeBefore)) << "the outline's edges are inverted";
    EXPECT_EQ(awayDuring, awayBefore) << "inside and outside the outline, and where it began";
    EXPECT_EQ(placeDuring.x, 50) << "the frame waits for the end of the tracking";
    EXPECT_EQ(colours(edge), edgeBefore) << "no outline is left behind";
    EXPECT_EQ(positionOf(frame).x, 50);
    EXPECT_EQ(positionOf(frame).y, 60);
}

TEST_F(TrackingOutlineTest, MovingByKeyboardShowsTheOutlineAtOnceAndMovesTheFrameOnEnter) {
    const std::vector<POINTL> ownLeftEdge{{50, 120}}, movedLeftEdge{{66, 120}};
    const auto ownBefore = colours(ownLeftEdge), movedBefore = colours(movedLeftEdge);
    std::vector<std::uint32_t> ownAtStart, ownAfterKeys, movedAfterKeys;
    user->whenIdle([&] {
        ownAtStart = colours(ownLeftEdge);
        user->key(VK_RIGHT);
        user->key(VK_RIGHT);
    });
    user->whenIdle([&] {
        ownAfterKeys = colours(ownLeftEdge);
        movedAfterKeys = colours(movedLeftEdge);
        user->key(VK_ENTER);
    });
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    user->runUntilIdle();

    EXPECT_EQ(ownAtStart, inverted(ownBefore)) << "the outline starts on the frame itself";
    EXPECT_EQ(ownAfterKeys, ownBefore);
    EXPECT_EQ(movedAfterKeys, inverted(movedBefore)) << "two steps of 8 pixels to the right";
    EXPECT_EQ(positionOf(frame).x, 66);
    EXPECT_EQ(positionOf(frame).y, 60);
}

// The desktop behind a top-level frame holds no pixels of ours for an outline, so such a frame
// follows the pointer itself, and goes back when the user cancels.
TEST_F(FrameTest, FrameOnTheDesktopFollowsThePointerAndReturnsOnEsc) {
    HWND top = makeFrame(0x40001C3B, 100, 100, 300, 200);
    HWND title = WinWindowFromID(top, FID_TITLEBAR);
    SWP duringDrag{}, duringSecondDrag{};
    user->whenIdle([&] { user->moveTo(title, 140, 0); });
    user->whenIdle([&] {
        duringDrag = positionOf(top);
        user->release(title, 40, 10);  // where the pointer is, on the title bar that came along
    });
    user->press(title, 40, 10);
    user->runUntilIdle();
    EXPECT_EQ(duringDrag.x, 200) << "moved by (100, -10) while the button was down";
    EXPECT_EQ(duringDrag.y, 90);
    EXPECT_EQ(positionOf(top).x, 200);

    user->whenIdle([&] { user->moveTo(title, 90, 10); });
    user->whenIdle([&] {
        duringSecondDrag = positionOf(top);
        user->key(VK_ESC);
    });
    user->press(title, 40, 10);
    user->runUntilIdle();
    user->release(title, 90, 10);
    user->runUntilIdle();
    EXPECT_EQ(duringSecondDrag.x, 250);
    EXPECT_EQ(positionOf(top).x, 200) << "Esc puts it back";
    EXPECT_EQ(positionOf(top).y, 90);
}

// No input of this thread ever reaches the desktop or the object window, so tracking there would
// wait for ever; it fails before it waits at all.
TEST_F(FrameTest, TrackingOnTheDesktopOrTheObjectWindowFailsAtOnce) {
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        bool waited = false;
        user->whenIdle([&] {
            waited = true;
            WinPostMsg(0, WM_QUIT, nullptr, nullptr);
        });
        TRACKINFO info{};
        info.fs = TF_MOVE;
        info.rclTrack = {10, 10, 60, 40};
        info.ptlMaxTrackSize = {500, 500};
        EXPECT_FALSE(WinTrackRect(root, 0, &info)) << root;
        EXPECT_FALSE(waited) << root;
        // The step ends a loop of ours instead, so that it does not outlive its flag.
        QMSG message;
        while (WinGetMsg(hab, &message, 0, 0, 0)) WinDispatchMsg(hab, &message);
    }
}

}  // namespace
}  // namespace pm::testing
