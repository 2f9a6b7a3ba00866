/*
 * Puts frames on screen through the fixture, opens their menus with clicks and compares sampled
 * pixels with fixed colours, so what counts is what is drawn and not what the windows report.
 * Input is followed by runUntilIdle where its effect has to be finished before the next check.
 * Both tests also save a screenshot, which a person can look at when a colour is wrong.
 */
#include <filesystem>

#include "FrameFixture.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

class FrameLookTest : public FrameTest {};

TEST_F(FrameLookTest, ActiveFrameWithOpenPullDownLooksLikeThePlatform) {
    HWND frame = makeFrame();
    ASSERT_NE(frame, 0u);
    WinSetFocus(HWND_DESKTOP, frame);
    HWND menu = WinWindowFromID(frame, FID_MENU);
    clickItem(menu, kFileMenu);
    HWND pullDown = submenuOf(menu, kFileMenu);
    ASSERT_TRUE(WinIsWindowVisible(pullDown));
    RECTL open = itemRect(pullDown, kOpen);
    user->moveTo(pullDown, open.xLeft + 5, open.yBottom + 3);
    user->runUntilIdle();

    EXPECT_TRUE(user->saveScreenshot(artifactPath("frame-with-pulldown.png")));

    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    EXPECT_EQ(user->pixel(title, 3, 3), 0x000080u) << "active title bar is dark blue";
    // Edit is sampled because File is the item whose pull-down is open.
    RECTL edit = itemRect(menu, kEditMenu);
    EXPECT_EQ(user->pixel(menu, edit.xLeft + 2, edit.yBottom + 2), 0xCCCCCCu)
        << "menu bar is light grey";
    EXPECT_EQ(user->pixel(pullDown, open.xLeft + 2, open.yBottom + 2), 0x000080u)
        << "highlighted item";
    // Save has no pointer over it, so it must keep the menu's grey while Open is highlighted.
    RECTL save = itemRect(pullDown, kSave);
    EXPECT_EQ(user->pixel(pullDown, save.xLeft + 2, save.yBottom + 2), 0xCCCCCCu);
}

TEST_F(FrameLookTest, ChildFramesWithAnIconAndAnOpenSystemMenu) {
    HWND main = makeFrame(0x40001C3B | FCF_MENU, 40, 60, 640, 480);
    // Read straight after makeFrame, so this is the main frame's client window, the parent of the
    // two frames below.
    HWND area = client;
    HWND iconic = makeFrame(0x40001C3B, 20, 200, 220, 160, area, "Minimized");
    WinSendMsg(iconic, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), nullptr);
    HWND frame = makeFrame(0x40001C3B, 120, 120, 300, 200, area, "Child window");
    WinSetFocus(HWND_DESKTOP, frame);
    user->runUntilIdle();
    HWND sysmenu = WinWindowFromID(frame, FID_SYSMENU);
    clickItem(sysmenu, SC_SYSMENU);
    HWND pullDown = submenuOf(sysmenu, SC_SYSMENU);
    ASSERT_TRUE(WinIsWindowVisible(pullDown));
    EXPECT_TRUE(user->saveScreenshot(artifactPath("child-frames.png")));
    HWND mainTitle = WinWindowFromID(main, FID_TITLEBAR);
    EXPECT_EQ(user->pixel(mainTitle, 3, 3), 0x000080u)
        << "the main window stays active around its child";
    user->key(VK_ESC);
    user->runUntilIdle();
    EXPECT_FALSE(WinIsWindowVisible(pullDown));
}

}  // namespace
}  // namespace pm::testing
