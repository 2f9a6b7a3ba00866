#include <filesystem>

#include "FrameFixture.h"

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

    std::filesystem::create_directories(QUORVANE_ARTIFACT_DIR);
    EXPECT_TRUE(user->saveScreenshot(std::string(QUORVANE_ARTIFACT_DIR) + "/frame-with-pulldown.png"));

    HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    EXPECT_EQ(user->pixel(title, 3, 3), 0x000080u) << "active title bar is dark blue";
    RECTL edit = itemRect(menu, kEditMenu);
    EXPECT_EQ(user->pixel(menu, edit.xLeft + 2, edit.yBottom + 2), 0xCCCCCCu) << "menu bar is light grey";
    EXPECT_EQ(user->pixel(pullDown, open.xLeft + 2, open.yBottom + 2), 0x000080u) << "highlighted item";
    RECTL save = itemRect(pullDown, kSave);
    EXPECT_EQ(user->pixel(pullDown, save.xLeft + 2, save.yBottom + 2), 0xCCCCCCu);
}

}  // namespace
}  // namespace pm::testing
