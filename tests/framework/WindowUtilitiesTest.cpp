// The platform wrappers: the OK box, window states, frame controls, pop-ups at the pointer and
// text widths.
#include <gtest/gtest.h>

#include "framework/WindowUtilities.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

class WindowUtilitiesTest : public FrameworkTest {
  protected:
    HWND makeFrame() {
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_VERTSCROLL | FCF_HORZSCROLL |
                      FCF_SIZEBORDER;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "frame", 0, 0, 0,
                                        nullptr);
        WinSetWindowPos(frame, 0, 50, 50, 300, 200, SWP_MOVE | SWP_SIZE);
        return frame;
    }
};

TEST_F(WindowUtilitiesTest, MessageBoxIsAnOkBoxWithoutIconOwnedByTheWindow) {
    pm::testing::DialogDriver driver;
    HWND owner = app->main()->handle();
    std::vector<std::string> buttons;
    user->whenIdle([&] {
        HWND box = driver.activeDialog();
        buttons = driver.buttonTexts(box);
        driver.press(box, MBID_OK);
    });
    EXPECT_EQ(messageBox(owner, "Printing canceled.", "Print Error"), MBID_OK);
    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    const auto& shown = driver.messageBoxes().front();
    EXPECT_EQ(shown.caption, "Print Error");
    EXPECT_EQ(shown.text, "Printing canceled.");
    EXPECT_EQ(shown.style, MB_OK | MB_MOVEABLE);
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(buttons.size(), 1u);
}

TEST_F(WindowUtilitiesTest, StatesOfAWindow) {
    HWND frame = makeFrame();
    EXPECT_FALSE(isMinimized(frame));
    EXPECT_FALSE(isMaximized(frame));
    EXPECT_TRUE(isRestored(frame));
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_TRUE(isMinimized(frame));
    EXPECT_FALSE(isRestored(frame));
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    EXPECT_TRUE(isMaximized(frame));
    EXPECT_FALSE(isMinimized(frame));
    WinDestroyWindow(frame);
    EXPECT_FALSE(isMinimized(frame)) << "a window that does not exist";
    EXPECT_FALSE(isMaximized(frame));
    EXPECT_FALSE(isRestored(frame));
}

TEST_F(WindowUtilitiesTest, FrameControlsOfAFrameAndOfAWindowThatIsNone) {
    HWND frame = makeFrame();
    struct Control {
        HWND (*query)(HWND);
        USHORT id;
    };
    for (Control control : {Control{systemMenuOf, FID_SYSMENU}, Control{titleBarOf, FID_TITLEBAR},
                            Control{minMaxOf, FID_MINMAX}, Control{vertScrollOf, FID_VERTSCROLL},
                            Control{horzScrollOf, FID_HORZSCROLL}}) {
        HWND found = control.query(frame);
        EXPECT_NE(found, 0u) << "frame control " << std::hex << control.id;
        EXPECT_EQ(found, WinWindowFromID(frame, control.id));
        EXPECT_EQ(control.query(app->main()->handle()), 0u) << "not a frame";
    }
    WinDestroyWindow(frame);
}

TEST_F(WindowUtilitiesTest, PopupOpensWithItsTopLeftCornerAtThePointer) {
    constexpr HMODULE module = 0x7E58;
    pm::core::ResourceRegistry::instance().add(
        module, 1,
        pm::MenuTemplate{{{MIS_TEXT, 0, 10, "~One", {}}, {MIS_TEXT, 0, 11, "~Two", {}}}});
    HWND menu = WinLoadMenu(HWND_OBJECT, module, 1);
    ASSERT_NE(menu, 0u);
    TestWindow* owner = app->main();
    user->moveTo(owner->handle(), 30, 40);
    EXPECT_TRUE(popupAtPointer(*owner, menu, 10, PU_KEYBOARD | PU_MOUSEBUTTON1));
    EXPECT_TRUE(WinIsWindowVisible(menu));
    POINTL pointer{30, 40};
    WinMapWindowPoints(owner->handle(), HWND_DESKTOP, &pointer, 1);
    SWP swp{};
    WinQueryWindowPos(menu, &swp);
    EXPECT_EQ(swp.x, pointer.x);
    EXPECT_EQ(swp.y + swp.cy, pointer.y);
    user->key(VK_ESC);
    user->runUntilIdle();
    WinDestroyWindow(menu);
}

TEST_F(WindowUtilitiesTest, TextWidthGrowsWithTheText) {
    HPS hps = WinGetPS(app->main()->handle());
    LONG one = textWidth(hps, "MMMM", 1);
    LONG four = textWidth(hps, "MMMM", 4);
    WinReleasePS(hps);
    EXPECT_GT(one, 0);
    EXPECT_EQ(four, 4 * one) << "an outline font's M's advance alike";
}

}  // namespace
}  // namespace quorvane::testing
