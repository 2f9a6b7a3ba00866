// Help manager tests: a test program's frame on the headless screen and a help instance for the
// test library that the build puts beside the test program.
#pragma once

#include <filesystem>
#include <string>

#include "pm/help/HelpInstance.h"
#include "pm/help/HelpViewer.h"
#include "pm/pmhelp.h"
#include "tests/pm/frame/FrameFixture.h"

namespace pm::testing {

// These numbers must agree with the :panel lines of the test library's source, since the tests
// compare them with viewer()->panel() and with the numbers in window titles.
inline constexpr USHORT kIndexPanel = 1, kGeneralPanel = 10, kUsingHelpPanel = 20, kKeysPanel = 30,
                        kUnnamedPanel = 300;

// SetUp makes the frame but no help instance, so each test calls createHelp itself and can choose
// the library and the associated window.
class HelpTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        frame = makeFrame();
        ASSERT_NE(frame, 0u);
    }

    void TearDown() override {
        // The instance goes while the frame still stands. A test that destroys it itself must set
        // helpInstance to 0, or it would be destroyed twice.
        if (helpInstance) WinDestroyHelpInstance(helpInstance);
        FrameTest::TearDown();
    }

    // A help instance for the library, associated with the window; 0 when it could not be made.
    HWND createHelp(const char* library = "TestHelp.hlp", HWND associated = 0) {
        // Kept as a member so that tests can read init.ulReturnCode afterwards, and cleared so
        // that no code from an earlier call remains.
        init = HELPINIT{};
        init.cb = sizeof init;
        init.pszHelpWindowTitle = const_cast<PSZ>("Test Help");
        init.fShowPanelId = CMIC_SHOW_PANEL_ID;
        init.pszHelpLibraryName = const_cast<PSZ>(library);
        helpInstance = WinCreateHelpInstance(hab, &init);
        if (helpInstance) WinAssociateHelpInstance(helpInstance, associated ? associated : frame);
        return helpInstance;
    }

    // Gives 0 without an instance and also while the instance has no open window.
    HWND helpWindow() const {
        auto instance = help::HelpInstance::of(helpInstance);
        return instance ? instance->helpWindow() : 0;
    }
    HWND viewerWindow() const { return WinWindowFromID(helpWindow(), FID_CLIENT); }
    std::shared_ptr<help::HelpViewer> viewer() const {
        return help::HelpViewer::of(viewerWindow());
    }

    std::string title() const {
        char text[128] = {};
        WinQueryWindowText(helpWindow(), sizeof text, text);
        return text;
    }

    void clickLink(size_t link) {
        auto rect = viewer()->linkRect(link);
        // A failed assertion returns from this helper alone; the calling test runs on.
        ASSERT_TRUE(rect) << "link " << link << " is out of sight";
        user->click(viewerWindow(), (rect->xLeft + rect->xRight) / 2,
                    (rect->yBottom + rect->yTop) / 2);
        user->runUntilIdle();
    }

    void clickButton(USHORT id) {
        HWND button = WinWindowFromID(viewerWindow(), id);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(button, &rect);
        user->click(button, rect.xRight / 2, rect.yTop / 2);
        user->runUntilIdle();
    }

    HWND frame = 0;
    HWND helpInstance = 0;
    HELPINIT init{};
};

}  // namespace pm::testing
