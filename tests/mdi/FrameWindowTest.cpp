// Frame windows: the client and its binding, adoption of children, frame bars in the frame's
// formatting, frame rectangles and tracking sizes, the help commands, and a frame without client.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Commands.h"
#include "framework/WindowUtilities.h"
#include "pm/help/HelpInstance.h"
#include "pm/help/HelpViewer.h"
#include "tests/mdi/MdiFixture.h"

namespace quorvane::testing {
namespace {

// Builds frames inside the main window's client and checks them through the messages they answer
// and the positions the platform reports. A test constructs a frame, hangs labels and bars on it,
// and calls made before it uses any handle. The later tests cover size limits and a frame whose
// client fails, and a second fixture starts the application with a help library and follows which
// panel its viewer shows.
class FrameWindowTest : public MdiTest {
  protected:
    // A frame inside the main window's client; it goes with the main window.
    PlacedFrame* newFrame(LONG cx = 300, LONG cy = 200) {
        return makeObject<PlacedFrame>(main(), "Frame", 20, 20, cx, cy);
    }
    static SWP positionOf(HWND hwnd) {
        SWP position{};
        WinQueryWindowPos(hwnd, &position);
        return position;
    }
};

TEST_F(FrameWindowTest, ChildrenOfAFrameLiveInItsClientExceptItsBars) {
    PlacedFrame* frame = newFrame();
    auto* label = new Label(frame);
    auto* bar = new TopBar(frame, 30);
    ASSERT_EQ(made(frame), frame);
    Window* client = frame->getClient();

    EXPECT_EQ(client->windowId(), FID_CLIENT);
    EXPECT_EQ(WinWindowFromID(frame->handle(), FID_CLIENT), client->handle());
    EXPECT_EQ(objectOf(frame->handle()), frame);
    EXPECT_EQ(objectOf(client->handle()), client);
    EXPECT_EQ(WinQueryWindow(client->handle(), QW_OWNER), frame->handle());
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), client->handle()) << "the focus goes to the client";

    // Both children were constructed with the frame as parent. The label has moved to the client
    // while the bar stays with the frame, and in both cases the object's parent must agree with
    // the window's.
    EXPECT_EQ(label->parent(), client);
    EXPECT_EQ(WinQueryWindow(label->handle(), QW_PARENT), client->handle());
    EXPECT_EQ(bar->parent(), frame);
    EXPECT_EQ(WinQueryWindow(bar->handle(), QW_PARENT), frame->handle());
    EXPECT_EQ(frame->frameBarCount(), 1);

    bar->closeWindow();
    EXPECT_EQ(frame->frameBarCount(), 0) << "a bar that goes is no longer counted";
}

TEST_F(FrameWindowTest, VisibleBarsTakeTheirStripsInOrderAndAHiddenBarTakesNone) {
    PlacedFrame* frame = newFrame();
    auto* first = new TopBar(frame, 30);
    auto* second = new TopBar(frame, 20);
    auto* hidden = new TopBar(frame, 25);
    ASSERT_EQ(made(frame), frame);
    HWND hwnd = frame->handle();
    WinShowWindow(hidden->handle(), FALSE);
    // The positions read below come from the latest layout, so the frame has to be formatted again
    // after the bar was hidden.
    ASSERT_TRUE(frame->updateFrame(0));

    ULONG reserved = LONGFROMMR(WinSendMsg(hwnd, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
    // The count includes all three bars, the hidden one too, so this is the index of the first
    // record behind the standard controls. The formatting itself fills only standard + 2 records.
    ULONG standard = reserved - 3;
    // The message gets a bare pointer without a length, so the array must have the full reserved
    // size before it is sent.
    std::vector<SWP> records(reserved);
    RECTL clientRect{};
    ULONG filled = LONGFROMMR(WinSendMsg(hwnd, WM_FORMATFRAME, records.data(), &clientRect));
    EXPECT_EQ(filled, standard + 2);
    EXPECT_EQ(records[standard].hwnd, first->handle());
    EXPECT_EQ(records[standard + 1].hwnd, second->handle());

    // The strips as laid out: the first bar under the title bar, the second below it, then the
    // client.
    SWP title = positionOf(titleBarOf(hwnd));
    SWP top = positionOf(first->handle()), below = positionOf(second->handle());
    SWP client = positionOf(frame->getClient()->handle());
    // Since y grows upwards, y + cy is a window's top edge. Each strip must end exactly where the
    // one above it begins, with no gap or overlap.
    EXPECT_EQ(top.y + top.cy, title.y);
    EXPECT_EQ(top.cy, 30);
    EXPECT_EQ(below.y + below.cy, top.y);
    EXPECT_EQ(below.cy, 20);
    EXPECT_EQ(client.y + client.cy, below.y);
}

TEST_F(FrameWindowTest, CalcFrameRectAnswersFalseWithoutBarsAndBarsChangeTheRectangle) {
    PlacedFrame* plain = newFrame();
    PlacedFrame* barred = newFrame();
    new TopBar(barred, 30);
    ASSERT_EQ(made(plain), plain);
    ASSERT_EQ(made(barred), barred);
    struct Case {
        BOOL frameToClient;
        LONG barStrip;  // what the bar adds to the top edge
    };
    // From frame to client, the 30 pixel bar lowers the top edge by 30; from client to frame it
    // raises it by 30. Comparing with the frame without a bar cancels out the title bar and
    // borders, whose sizes the test need not know.
    for (Case c : {Case{TRUE, -30}, Case{FALSE, 30}}) {
        const RECTL given{100, 100, 300, 300};
        RECTL plainRect = given, barredRect = given;
        MRESULT plainAnswer =
            WinSendMsg(plain->handle(), WM_CALCFRAMERECT, &plainRect, MPFROMLONG(c.frameToClient));
        MRESULT barredAnswer = WinSendMsg(barred->handle(), WM_CALCFRAMERECT, &barredRect,
                                          MPFROMLONG(c.frameToClient));
        EXPECT_EQ(LONGFROMMR(plainAnswer), ULONG(FALSE)) << c.frameToClient;
        EXPECT_NE(plainRect.yTop, given.yTop) << "the standard calculation still ran";
        EXPECT_EQ(LONGFROMMR(barredAnswer), ULONG(TRUE)) << c.frameToClient;
        EXPECT_EQ(barredRect.yTop, plainRect.yTop + c.barStrip) << c.frameToClient;
        EXPECT_EQ(barredRect.yBottom, plainRect.yBottom);
        EXPECT_EQ(barredRect.xLeft, plainRect.xLeft);
        EXPECT_EQ(barredRect.xRight, plainRect.xRight);
    }
}

TEST_F(FrameWindowTest, TheFrameFollowsItsPlaceAndIsNeverDraggedSmallerThanItsDecorations) {
    PlacedFrame* frame = newFrame(400, 300);
    new TopBar(frame, 60);
    ASSERT_EQ(made(frame), frame);
    HWND hwnd = frame->handle();
    WinSetWindowPos(hwnd, 0, 30, 40, 350, 260, SWP_MOVE | SWP_SIZE);
    const WindowAttributes& place = frame->attributes();
    EXPECT_EQ(place.x, 30);
    EXPECT_EQ(place.y, 40);
    EXPECT_EQ(place.cx, 350);
    EXPECT_EQ(place.cy, 260);

    const WindowAttributes& client = frame->getClient()->attributes();
    // What the frame needs around its client: borders, title bar and the 60 pixel bar.
    LONG decorationWidth = place.cx - client.cx, decorationHeight = place.cy - client.cy;
    TRACKINFO info{};
    WinSendMsg(hwnd, WM_QUERYTRACKINFO, MPFROMLONG(TF_LEFT | TF_BOTTOM), &info);
    EXPECT_EQ(info.ptlMinTrackSize.y, decorationHeight) << "title bar, borders and the bar";
    EXPECT_GE(info.ptlMinTrackSize.x, decorationWidth);

    // The bottom left corner dragged close to the top right one.
    user->drag(hwnd, {1, 1}, {330, 240});
    user->runUntilIdle();
    SWP smallest = positionOf(hwnd);
    // The drag covers 329 by 239 pixels, which would leave about 21 by 21 of the 350 by 260 frame.
    // That is less than the bar alone, so the minimum tracking size must have stopped it.
    EXPECT_EQ(smallest.cy, decorationHeight);
    EXPECT_EQ(smallest.cx, info.ptlMinTrackSize.x);
}

TEST_F(FrameWindowTest, AFrameWhoseClientCannotBeMadeIsReportedAndNotMade) {
    struct Clientless : FrameWindow {
        explicit Clientless(WindowObject* parent)
            : FrameWindow(parent, "none", [](FrameWindow&) -> Window* { return nullptr; }) {}
    };
    pm::testing::DialogDriver driver;
    // Set up before the frame is made, because the message box is modal and makeObject returns
    // only after it has been answered.
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_YES); });
    LONG childrenBefore = main()->getClient()->childCount();
    EXPECT_EQ(makeObject<Clientless>(main()), nullptr);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    EXPECT_EQ(driver.messageBoxes()[0].caption, "Window Error");
    EXPECT_EQ(driver.messageBoxes()[0].text, "Clientwindow not initialized! Continue?");
    EXPECT_EQ(main()->getClient()->childCount(), childrenBefore) << "nothing is left behind";
}

// The main window with help from the test library beside the test program.
class HelpApplication : public MdiTestApplication {
  public:
    void initMainWindow() override {
        MdiTestApplication::initMainWindow();
        // Set after the base class has run, so that its setup cannot replace the value.
        wantHelp_ = true;
    }
    void initHelp() override {
        MdiTestApplication::initHelp();
        setHelpLibraryName("MdiTestHelp.hlp");
    }
};

class FrameHelpTest : public MdiTestBase<HelpApplication> {
  protected:
    // Gives 0 when there is no help instance, no help window or no viewer in it, so expecting a
    // panel number also proves that the window is open.
    USHORT panelShown() const {
        auto instance = pm::help::HelpInstance::of(app->helpInstance());
        if (!instance || instance->helpWindow() == 0) return 0;
        auto viewer = pm::help::HelpViewer::of(WinWindowFromID(instance->helpWindow(), FID_CLIENT));
        return viewer ? viewer->panel() : 0;
    }
};

TEST_F(FrameHelpTest, F1AndTheHelpCommandsReachTheHelpManager) {
    ASSERT_NE(app->helpInstance(), 0u);
    user->key(VK_F1);
    user->runUntilIdle();
    EXPECT_EQ(panelShown(), 10) << "F1 shows general help";

    struct Case {
        USHORT helpCommand;
        USHORT panel;
    };
    // Each command asks for another panel than the one before, starting from panel 10 left by F1,
    // so a command without effect is noticed. The index comes a second time to show the way back
    // from 30 to 1.
    for (Case c :
         {Case{command::helpIndex, 1}, Case{command::generalHelp, 10}, Case{command::usingHelp, 20},
          Case{command::keysHelp, 30}, Case{command::helpIndex, 1}}) {
        WinPostMsg(main()->handle(), WM_COMMAND, MPFROMSHORT(c.helpCommand),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        // The command was posted and not sent, so the queue must be emptied before the panel is
        // read.
        user->runUntilIdle();
        EXPECT_EQ(panelShown(), c.panel) << std::hex << c.helpCommand;
    }
}

}  // namespace
}  // namespace quorvane::testing
