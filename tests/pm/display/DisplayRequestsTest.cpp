// What the display itself does to the program's windows, through a window manager: a close asked
// for, a window moved or sized from outside, keys taken while Alt is held. Each arrives with the
// input, as the SDL backend reports it, and must leave the platform's windows as the screen shows
// them.
#include "../frame/FrameFixture.h"
#include "pm/core/InputRouter.h"

namespace pm::testing {
namespace {

using E = Expected;

constexpr std::uint32_t kWhite = 0xFFFFFF;

class DisplayRequestsTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame = makeFrame();
        // The menu tests send keys, which go to the window with the focus. Running until idle then
        // clears away the messages of creation and activation before a test starts to watch or
        // count.
        WinSetFocus(HWND_DESKTOP, frame);
        user->runUntilIdle();
    }

    void countCloses() {
        // Counts the close and answers it with a null result. That is an optional holding a value,
        // not an empty one.
        on(WM_CLOSE, [this](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
            ++closes;
            return nullptr;
        });
    }

    // The optional is used without a test, so hwnd must be a window that has a surface of its own,
    // as a frame does.
    display::ScreenRect screenRect(HWND hwnd) { return *user->screen().surfaceRect(hwnd); }

    HWND frame = 0;
    int closes = 0;
};

TEST_F(DisplayRequestsTest, CloseRequestIsTheSystemsCloseAndReachesTheClient) {
    countCloses();
    MessageSpy spy;
    spy.watch(frame);
    spy.watch(client);
    spy.watchMessage(WM_SYSCOMMAND);
    spy.watchMessage(WM_CLOSE);
    user->screen().requestClose(frame);
    user->runUntilIdle();
    // The close takes two turns through the queue: the system command is posted to the frame, the
    // frame's WM_CLOSE is posted after it, and from there the client is sent its own.
    EXPECT_TRUE(spy.matches({
        {frame, WM_SYSCOMMAND, E::Posted | E::Param1 | E::Param2, MPFROMSHORT(SC_CLOSE),
         MPFROM2SHORT(CMDSRC_OTHER, FALSE)},
        {frame, WM_CLOSE, E::Posted},
        {client, WM_CLOSE, E::Sent},
    }));
    EXPECT_EQ(closes, 1);
}

TEST_F(DisplayRequestsTest, CloseRequestForADisabledWindowOnlyWarns) {
    countCloses();
    WinEnableWindow(frame, FALSE);  // as under a modal dialog
    user->screen().requestClose(frame);
    user->runUntilIdle();
    EXPECT_EQ(closes, 0);
    // Exactly one beep: the request is refused once, with no WM_CLOSE behind it.
    EXPECT_EQ(user->beepCount(), 1u);
    EXPECT_TRUE(WinIsWindow(hab, frame));
}

TEST_F(DisplayRequestsTest, CloseRequestForAPullDownEndsNothing) {
    HWND fileMenu = submenuOf(WinWindowFromID(frame, FID_MENU), kFileMenu);
    user->chord('f', display::ModAlt);
    user->runUntilIdle();
    ASSERT_TRUE(WinIsWindowVisible(fileMenu));
    ASSERT_EQ(WinQueryWindow(fileMenu, QW_PARENT), HWND_DESKTOP) << "a surface of its own";
    // The pull-down is a child of the desktop with its own surface, so a request can name it
    // although it is no frame.
    user->screen().requestClose(fileMenu);
    user->runUntilIdle();
    QMSG quit;
    // The filter lets only WM_QUIT through, and PM_NOREMOVE leaves the queue as it is.
    EXPECT_FALSE(WinPeekMsg(hab, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_TRUE(WinIsWindow(hab, frame));
}

TEST_F(DisplayRequestsTest, SizedFromOutsideTheFrameFollowsAndPaintsTheWholeNewArea) {
    display::ScreenRect before = screenRect(frame);
    display::ScreenRect placed{before.x + 30, before.y + 20, before.width + 200,
                               before.height + 100};
    user->screen().placeFromOutside(frame, placed);
    user->runUntilIdle();

    SWP swp = positionOf(frame);
    EXPECT_EQ(swp.cx, placed.width);
    EXPECT_EQ(swp.cy, placed.height);
    EXPECT_EQ(swp.x, placed.x);
    // The display counts y down from the top to a window's top edge, a window position counts up
    // from the bottom to its bottom edge. On a screen 480 high, a window 100 high placed at 50 has
    // y = 480 - 50 - 100 = 330.
    EXPECT_EQ(swp.y, user->screen().screenHeight() - placed.y - placed.height);
    display::ScreenRect after = screenRect(frame);
    EXPECT_EQ(std::make_tuple(after.x, after.y, after.width, after.height),
              std::make_tuple(placed.x, placed.y, placed.width, placed.height));
    // The client reaches into the added strips, painted: the screen shows its white there.
    SWP inside = positionOf(client);
    ScreenSnapshot screen(*user);
    // Three pixels in from the client's new right edge and three up from its bottom. The frame
    // grew by 200 pixels, so this lies in the added strip. The next check reads the same spot in
    // desktop coordinates, adding the frame's and the client's offsets.
    EXPECT_EQ(screen.pixel(client, inside.cx - 3, 3), kWhite);
    EXPECT_EQ(screen.pixel(HWND_DESKTOP, swp.x + inside.x + inside.cx - 3, swp.y + inside.y + 3),
              kWhite);
}

TEST_F(DisplayRequestsTest, OnlyAFrameThatAPersonMaySizeTakesASizeFromOutside) {
    EXPECT_TRUE(user->screen().isSizable(frame));
    // This frame has a dialog border and no sizing border, so a person could move it but not size
    // it.
    HWND fixed = makeFrame(FCF_TITLEBAR | FCF_DLGBORDER, 500, 100, 200, 150);
    EXPECT_FALSE(user->screen().isSizable(fixed));
    display::ScreenRect before = screenRect(fixed);
    // Asks for a move and for 500 by 400 at once. Only the move is to be taken, the size stays 200
    // by 150.
    user->screen().placeFromOutside(fixed, {before.x + 40, before.y + 10, 500, 400});
    user->runUntilIdle();
    SWP swp = positionOf(fixed);
    EXPECT_EQ(swp.cx, 200);
    EXPECT_EQ(swp.cy, 150);
    display::ScreenRect after = screenRect(fixed);
    EXPECT_EQ(std::make_tuple(after.x, after.y, after.width, after.height),
              std::make_tuple(before.x + 40, before.y + 10, before.width, before.height))
        << "moved with its top left corner where it was put, its size given back to the screen";

    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    user->runUntilIdle();
    EXPECT_FALSE(user->screen().isSizable(frame)) << "a maximized frame is not sized";
}

TEST_F(DisplayRequestsTest, AltWhoseKeysAnotherProgramTookDoesNotEnterTheMenu) {
    HWND menu = WinWindowFromID(frame, FID_MENU);
    display::InputEvent taken;
    taken.kind = display::InputKind::KeysTaken;
    user->keyDown(VK_ALT, display::ModAlt);
    // The order matters: the notice comes between the press and the release of Alt, and the
    // release is what would otherwise enter the menu.
    core::InputRouter::instance().deliver(taken);  // Alt+F4, say, went to the window manager
    user->keyUp(VK_ALT);
    user->runUntilIdle();
    EXPECT_NE(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu);
    // A plain press and release follows, to show that the notice spoils only the Alt that was held
    // at the time.
    user->key(VK_ALT);
    user->runUntilIdle();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYSELITEMID, nullptr, nullptr)), kFileMenu)
        << "Alt alone still enters it";
}

}  // namespace
}  // namespace pm::testing
