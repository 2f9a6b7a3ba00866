/*
 * Drives the help manager as a program and its user would: requests go to the help instance as
 * messages, clicks and keys go through the simulated user, and the results are read from the
 * viewer, the window title or the pixels of the screen. After input the tests call runUntilIdle
 * before they look, because keys and clicks take effect when their messages are processed. The
 * help window comes and goes during a test, so its handle is asked for anew through the fixture.
 */
#include <filesystem>
#include <fstream>

#include "HelpFixture.h"
#include "pm/display/DisplayBackend.h"
#include "pm/gpi/ColorTable.h"
#include "pm/help/HelpLibraryFile.h"
#include "pm/testing/ScreenSnapshot.h"
#include "tests/support/ArtifactPath.h"
#include "tests/support/TempFolder.h"

namespace pm::testing {
namespace {

// The colour must be one that the system table knows, as the result is used unchecked.
std::uint32_t rgbOf(LONG color) {
    return *gpi::ColorTable::system().foreground(color);
}

// Sends the four requests to one instance, each on top of the panel that the one before left open.
// HM_DISPLAY_HELP with both parameters null asks for the panel on using help. The number in each
// title comes from the fShowPanelId setting in createHelp.
TEST_F(HelpTest, EachRequestOpensTheHelpWindowOnItsPanel) {
    ASSERT_NE(createHelp(), 0u) << std::hex << init.ulReturnCode;
    EXPECT_EQ(init.ulReturnCode, 0u);
    EXPECT_EQ(helpWindow(), 0u) << "the window waits for the first request";
    const struct {
        ULONG msg;
        USHORT panel;
        const char* title;
        const char* says;
    } requests[] = {
        {HM_HELP_INDEX, kIndexPanel, "Test Help - 1: Test index", "- A panel without a name"},
        {HM_EXT_HELP, kGeneralPanel, "Test Help - 10: General help",
         "This is the general help of the test program."},
        {HM_DISPLAY_HELP, kUsingHelpPanel, "Test Help - 20: Using help", "Links are underlined."},
        {HM_KEYS_HELP, kKeysPanel, "Test Help - 30: Keys help", "- Backspace goes back."},
    };
    for (const auto& request : requests) {
        EXPECT_EQ(LONGFROMMR(WinSendMsg(helpInstance, request.msg, nullptr, nullptr)), 0u);
        user->runUntilIdle();
        ASSERT_NE(helpWindow(), 0u);
        EXPECT_TRUE(WinIsWindowVisible(helpWindow()));
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), helpWindow());
        EXPECT_EQ(viewer()->panel(), request.panel);
        EXPECT_EQ(title(), request.title);
        EXPECT_NE(viewer()->layout().text().find(request.says), std::string::npos)
            << viewer()->layout().text();
    }
    // The index lists every other panel, in the order of the titles.
    WinSendMsg(helpInstance, HM_HELP_INDEX, nullptr, nullptr);
    // By title this is the unnamed panel first, then General help, Keys help and Using help, which
    // gives 300, 10, 30, 20. The order of the numbers plays no part.
    EXPECT_EQ(viewer()->layout().links(),
              (std::vector<USHORT>{kUnnamedPanel, kGeneralPanel, kKeysPanel, kUsingHelpPanel}));
}

TEST_F(HelpTest, PanelsAreNamedByNumberOrName) {
    ASSERT_NE(createHelp(), 0u);
    // The second parameter tells how to read the first: HM_RESOURCEID means a panel number,
    // HM_PANELNAME a pointer to a name.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(kUnnamedPanel),
                                    MPFROMLONG(HM_RESOURCEID))),
              0u);
    EXPECT_EQ(viewer()->panel(), kUnnamedPanel);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMP("keys"),
                                    MPFROMLONG(HM_PANELNAME))),
              0u);
    EXPECT_EQ(viewer()->panel(), kKeysPanel);
}

TEST_F(HelpTest, ClickingALinkFollowsItAndBackReturns) {
    ASSERT_NE(createHelp(), 0u);
    WinSendMsg(helpInstance, HM_EXT_HELP, nullptr, nullptr);
    user->runUntilIdle();
    // The first panel has nothing before it, so Back starts disabled.
    EXPECT_FALSE(
        WinIsWindowEnabled(WinWindowFromID(viewerWindow(), help::HelpViewer::kBackButton)));

    clickLink(0);  // "keys of the program"
    EXPECT_EQ(viewer()->panel(), kKeysPanel);
    EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(viewerWindow(), help::HelpViewer::kBackButton)));
    // The Index button adds to the history just as a link does. The path is general, keys, index,
    // unnamed, and three steps back visit index, keys and general, which leaves a depth of 0.
    clickButton(help::HelpViewer::kIndexButton);
    EXPECT_EQ(viewer()->panel(), kIndexPanel);
    clickLink(0);  // the unnamed panel comes first by title
    EXPECT_EQ(viewer()->panel(), kUnnamedPanel);

    clickButton(help::HelpViewer::kBackButton);
    EXPECT_EQ(viewer()->panel(), kIndexPanel);
    clickButton(help::HelpViewer::kBackButton);
    EXPECT_EQ(viewer()->panel(), kKeysPanel);
    clickButton(help::HelpViewer::kBackButton);
    EXPECT_EQ(viewer()->panel(), kGeneralPanel);
    EXPECT_EQ(viewer()->historyDepth(), 0u);
    // The window kept the focus through the clicks, so the keys still work.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), viewerWindow());
}

// The general panel has three links, 0 to 2, and none is selected at first. Two Tabs reach link 1,
// two more pass 2 and come round to 0, and Backtab from 0 goes round the other way to 2. The next
// two Tabs pass 0 and stop at 1, the link to the using-help panel that Enter then follows.
TEST_F(HelpTest, TabSelectsLinksEnterFollowsAndBackspaceReturns) {
    ASSERT_NE(createHelp(), 0u);
    WinSendMsg(helpInstance, HM_EXT_HELP, nullptr, nullptr);
    user->runUntilIdle();
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), viewerWindow());
    EXPECT_EQ(viewer()->selectedLink(), std::nullopt);

    user->key(VK_TAB);
    user->key(VK_TAB);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->selectedLink(), 1u);
    user->key(VK_TAB);
    user->key(VK_TAB);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->selectedLink(), 0u) << "Tab goes round";
    user->key(VK_BACKTAB, display::ModShift);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->selectedLink(), 2u);
    user->key(VK_TAB);
    user->key(VK_TAB);
    user->key(VK_NEWLINE);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->panel(), kUsingHelpPanel);

    user->key(VK_BACKSPACE);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->panel(), kGeneralPanel);
    user->chord('i', display::ModAlt);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->panel(), kIndexPanel);
    user->chord('b', display::ModAlt);
    user->runUntilIdle();
    EXPECT_EQ(viewer()->panel(), kGeneralPanel);

    user->key(VK_ESC);
    user->runUntilIdle();
    // Esc closes the window altogether, whatever history is left.
    EXPECT_EQ(helpWindow(), 0u);
}

TEST_F(HelpTest, F1InTheAssociatedFrameShowsGeneralHelp) {
    ASSERT_NE(createHelp(), 0u);
    // The focus is on the client while the help instance belongs to the frame, so F1 has to find
    // its help through the parent.
    WinSetFocus(HWND_DESKTOP, client);
    user->key(VK_F1);
    user->runUntilIdle();
    ASSERT_NE(helpWindow(), 0u);
    EXPECT_EQ(viewer()->panel(), kGeneralPanel);
}

TEST_F(HelpTest, F1WithoutHelpReachesTheWindowAsAKey) {
    // A second frame with no help of its own: createHelp associates the instance with the first
    // frame.
    HWND other = makeFrame(0x40001C3B, 520, 200, 300, 200);
    ASSERT_NE(createHelp(), 0u);
    int f1Keys = 0;
    on(WM_CHAR, [&](HWND, MPARAM mp1, MPARAM mp2) -> std::optional<MRESULT> {
        // Releases are left out, so one press of F1 counts once.
        if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && SHORT2FROMMP(mp2) == VK_F1) ++f1Keys;
        return std::nullopt;
    });
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(other, FID_CLIENT));
    user->key(VK_F1);
    user->runUntilIdle();
    EXPECT_EQ(helpWindow(), 0u);
    EXPECT_EQ(f1Keys, 1);
}

TEST_F(HelpTest, AFailedRequestSendsHmErrorToTheAssociatedWindow) {
    // Associates the client instead of the frame, so that HM_ERROR arrives at the window whose
    // messages the test can watch.
    ASSERT_NE(createHelp("TestHelp.hlp", client), 0u);
    std::vector<ULONG> errors;
    on(HM_ERROR, [&](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        errors.push_back(LONGFROMMP(mp1));
        return nullptr;
    });
    EXPECT_EQ(LONGFROMMR(WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMSHORT(999),
                                    MPFROMLONG(HM_RESOURCEID))),
              HMERR_PANEL_NOT_FOUND);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(helpInstance, HM_DISPLAY_HELP, MPFROMP("nothing"),
                                    MPFROMLONG(HM_PANELNAME))),
              HMERR_PANEL_NOT_FOUND);
    // Each failure is reported twice over, as the answer to the request and as one HM_ERROR, and
    // no empty help window is opened.
    EXPECT_EQ(errors, (std::vector<ULONG>{HMERR_PANEL_NOT_FOUND, HMERR_PANEL_NOT_FOUND}));
    EXPECT_EQ(helpWindow(), 0u);
}

TEST_F(HelpTest, AMissingOrMalformedLibraryMakesNoInstance) {
    TempFolder temp{"help-window-test"};
    const std::filesystem::path folder = temp.path();
    std::string truncated = (folder / "truncated.hlp").string();
    {
        std::string bytes = help::HelpLibraryFile::encode(":panel 1 index\n:title I\n");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before the library is loaded.
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() - 5);
    }
    std::string notALibrary = (folder / "other.hlp").string();
    std::ofstream(notALibrary) << "just some text\n";
    // The entries keep bare pointers into truncated and notALibrary, so both strings must outlive
    // this table.
    const struct {
        const char* name;
        ULONG code;
    } cases[] = {
        {"", HMERR_NO_LIBRARY_NAME},
        {"NOSUCH.HLP", HMERR_LIBRARY_NOT_FOUND},
        {"/nonexistent/TestHelp.hlp", HMERR_LIBRARY_NOT_FOUND},
        {truncated.c_str(), HMERR_LIBRARY_MALFORMED},
        {notALibrary.c_str(), HMERR_LIBRARY_MALFORMED},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(createHelp(c.name), 0u) << c.name;
        // The answer 0 is the same for each failure; the cause stands in init, which createHelp
        // clears before every try.
        EXPECT_EQ(init.ulReturnCode, c.code) << c.name;
    }
}

TEST_F(HelpTest, ClosingTheHelpWindowLeavesTheProgramRunning) {
    ASSERT_NE(createHelp(), 0u);
    WinSendMsg(helpInstance, HM_KEYS_HELP, nullptr, nullptr);
    user->runUntilIdle();
    WinSendMsg(helpWindow(), WM_CLOSE, nullptr, nullptr);
    user->runUntilIdle();
    EXPECT_EQ(helpWindow(), 0u);
    QMSG quit{};
    // Looks for WM_QUIT alone and leaves the queue as it is. A WM_QUIT here would mean that
    // closing help ends the program's message loop too.
    EXPECT_FALSE(WinPeekMsg(hab, &quit, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    // The next request makes a new window; destroying the instance closes it.
    WinSendMsg(helpInstance, HM_EXT_HELP, nullptr, nullptr);
    HWND reopened = helpWindow();
    ASSERT_NE(reopened, 0u);
    EXPECT_TRUE(WinDestroyHelpInstance(helpInstance));
    // Keeps TearDown from destroying the instance a second time.
    helpInstance = 0;
    EXPECT_FALSE(WinIsWindow(hab, reopened));
}

TEST_F(HelpTest, AHelpPanelLooksRight) {
    ASSERT_NE(createHelp(), 0u);
    WinSendMsg(helpInstance, HM_EXT_HELP, nullptr, nullptr);
    // Two Tabs select link 1 and leave link 0 plain, so one picture shows both states.
    user->key(VK_TAB);
    user->key(VK_TAB);
    user->runUntilIdle();
    EXPECT_TRUE(user->saveScreenshot(artifactPath("help-general-panel.png")));

    ScreenSnapshot screen(*user);
    HWND view = viewerWindow();
    auto unselected = viewer()->linkRect(0), selected = viewer()->linkRect(1);
    ASSERT_TRUE(unselected && selected);
    // The counts here are lower bounds and not exact numbers, so small changes in the shape of the
    // letters do not fail the test.
    EXPECT_GT(screen.count(view, *unselected, rgbOf(CLR_DARKBLUE)), 20) << "link text is blue";
    EXPECT_GT(screen.count(view, *selected, rgbOf(SYSCLR_HILITEBACKGROUND)), 50)
        << "the selected link is highlighted";
    // The title line is drawn in the large font at the top, in black on white.
    RECTL client{0, 0, 0, 0};
    WinQueryWindowRect(view, &client);
    // Window coordinates start at the bottom, so the top of the page is measured down from yTop.
    // The band is 188 by 26 pixels, 4888 in all, of which more than 60 must be black and more than
    // 1000 white.
    RECTL titleBand{12, client.yTop - 34, 200, client.yTop - 8};
    EXPECT_GT(screen.count(view, titleBand, 0x000000), 60);
    EXPECT_GT(screen.count(view, titleBand, 0xFFFFFF), 1000);
}

}  // namespace
}  // namespace pm::testing
