// The window the keys go to is the one on screen: however a covered editor window is made
// active, it comes to the top of the others, its text shows, and what is typed lands in it.
#include <ostream>
#include <string>

#include "framework/Commands.h"
#include "framework/WindowUtilities.h"
#include "pm/pmframe.h"
#include "tests/main/EditorFixture.h"

namespace quorvane::testing {
namespace {

// Each test starts from three editor windows, with the first one opened lying beneath two later,
// empty ones. A key, a click, a menu choice or a dialog then activates that first window, and one
// shared check looks at the active child, the stacking order, the pixels and the editors' texts.
// The ways of activating run as one parameterized test, and a separate test starts with a
// maximized window in front. SetUp confirms that the third window is active and on top, without
// which the later checks would prove nothing.
class ActivationTest : public EditorTest {
  protected:
    // Three windows cascaded, the last on top and active; only the first holds text, which
    // fills its whole editor, so that its text shows exactly where the first window does.
    void SetUp() override {
        EditorTest::SetUp();
        std::string lines;
        for (int line = 0; line < 60; ++line) lines += std::string(80, 'M') + "\r\n";
        first = main()->openFile(writeFile("first.txt", lines).c_str());
        main()->openFile(writeFile("second.txt", "").c_str());
        // Empty on purpose: it adds no dark text of its own, and any character found in it later
        // must have been misdirected.
        last = main()->openFile(writeFile("third.txt", "").c_str());
        user->runUntilIdle();
        ASSERT_EQ(client()->activeChild(), last);
        ASSERT_EQ(WinQueryWindow(client()->handle(), QW_TOP), last->handle());
    }

    // A point of the window that no other window covers, in the window's own coordinates.
    POINTL uncoveredPoint(HWND window) {
        SWP place{};
        WinQueryWindowPos(window, &place);
        // Searches downwards from just below the top edge, every second pixel: a height of 20
        // gives rows 18, 16 and so on to 2. The hit test includes children, so a point counts only
        // if it belongs to this very window and not to a child of it.
        for (LONG y = place.cy - 2; y > 0; y -= 2) {
            for (LONG x = 1; x < place.cx; x += 2) {
                POINTL at{x, y};
                WinMapWindowPoints(window, main()->handle(), &at, 1);
                if (WinWindowFromPoint(main()->handle(), &at, TRUE) == window) return {x, y};
            }
        }
        // Does not stop the test; the caller goes on to click at 0,0 with the failure already
        // recorded.
        ADD_FAILURE() << "no part of the window shows";
        return {0, 0};
    }
    void clickUncovered(HWND window, int button = 1) {
        POINTL at = uncoveredPoint(window);
        user->click(window, at.x, at.y, button);
        user->runUntilIdle();
    }

    // Dark text shows in the middle of the first window's editor: no other window covers it.
    bool firstTextShows() {
        HWND editor = editorOf(static_cast<EditorChild*>(first));
        SWP place{};
        WinQueryWindowPos(editor, &place);
        for (LONG y = place.cy / 2 - 20; y < place.cy / 2 + 20; ++y) {
            for (LONG x = place.cx / 2 - 20; x < place.cx / 2 + 20; ++x) {
                std::uint32_t rgb = user->pixel(editor, x, y);
                // All three colour parts must be below 0x40, so 0x202020 counts as dark but pure
                // blue, 0x0000FF, does not. One such pixel is enough.
                bool dark = ((rgb >> 16) & 0xFF) < 0x40 && ((rgb >> 8) & 0xFF) < 0x40 &&
                            (rgb & 0xFF) < 0x40;
                if (dark) return true;
            }
        }
        return false;
    }

    std::string textOf(FrameWindow* window) {
        HWND editor = editorOf(static_cast<EditorChild*>(window));
        // The extra character is for the terminator, which the returned length leaves out: "typed"
        // needs 6, the query returns 5 and the string is cut to that.
        std::string text(size_t(WinQueryWindowTextLength(editor)) + 1, '\0');
        text.resize(size_t(WinQueryWindowText(editor, LONG(text.size()), text.data())));
        return text;
    }

    void expectFirstActiveOnTopAndTyping() {
        EXPECT_EQ(client()->activeChild(), first);
        EXPECT_EQ(WinQueryWindow(client()->handle(), QW_TOP), first->handle());
        EXPECT_TRUE(firstTextShows()) << "the active window's text is on screen";
        type("typed");
        // Searches instead of comparing the whole text, because the caret's place depends on how
        // the window was activated.
        EXPECT_NE(textOf(first).find("typed"), std::string::npos)
            << "the keys go to the window on screen";
        EXPECT_EQ(textOf(last), "");
    }

    FrameWindow* first = nullptr;
    FrameWindow* last = nullptr;
};

enum class Way {
    ctrlF6,
    windowPullDownEntry,
    windowListPopUp,
    windowListDialog,
    clickInTheText,
    pressOnTheTitleBar,
    clickOnTheScrollBar,
};

struct ActivationWay {
    const char* name;
    Way way;
};
// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; otherwise
// a failure would print the raw bytes.
void PrintTo(const ActivationWay& way, std::ostream* out) {
    *out << way.name;
}

class EveryActivationWay : public ActivationTest,
                           public ::testing::WithParamInterface<ActivationWay> {
  protected:
    void activateFirst(Way way) {
        HWND editor = editorOf(static_cast<EditorChild*>(first));
        // There is no default case, so a compiler can warn when a new Way is not handled here.
        switch (way) {
            case Way::ctrlF6:
                // One press is enough, since the window after the last one opened is the first.
                user->key(VK_F6, pm::display::ModCtrl);
                user->runUntilIdle();
                return;
            case Way::windowPullDownEntry:
                openPullDown('w');
                pressCharacter('0');
                return;
            case Way::windowListPopUp:
                // Button 2 on a bare part of the client area opens the list, in which '0' picks
                // the first window.
                clickUncovered(client()->handle(), 2);
                pressCharacter('0');
                return;
            case Way::windowListDialog:
                // Queued before the command that opens the dialog, so that it can select entry 0
                // and confirm while the dialog waits.
                user->whenIdle([this] {
                    HWND dialog = driver->activeDialog();
                    WinSendMsg(driver->control(dialog, 100), LM_SELECTITEM, MPFROMSHORT(0),
                               MPFROMSHORT(TRUE));
                    driver->press(dialog, DID_OK);
                });
                command(command::moreWindows);
                return;
            case Way::clickInTheText:
                clickUncovered(editor);
                return;
            case Way::pressOnTheTitleBar:
                clickUncovered(WinWindowFromID(first->handle(), FID_TITLEBAR));
                return;
            case Way::clickOnTheScrollBar:
                // This scroll bar is a child of the editor, whereas the title bar above is looked
                // up in the frame.
                clickUncovered(WinWindowFromID(editor, FID_HORZSCROLL));
                return;
        }
    }
    void pressCharacter(char character) {
        user->key(0, 0, std::uint8_t(character));
        user->runUntilIdle();
    }
};

TEST_P(EveryActivationWay, BringsTheWindowToTheTopAndTheKeysToIt) {
    activateFirst(GetParam().way);
    expectFirstActiveOnTopAndTyping();
}

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    ActivationTest, EveryActivationWay,
    ::testing::Values(ActivationWay{"CtrlF6", Way::ctrlF6},
                      ActivationWay{"WindowPullDownEntry", Way::windowPullDownEntry},
                      ActivationWay{"WindowListPopUp", Way::windowListPopUp},
                      ActivationWay{"WindowListDialog", Way::windowListDialog},
                      ActivationWay{"ClickInTheText", Way::clickInTheText},
                      ActivationWay{"PressOnTheTitleBar", Way::pressOnTheTitleBar},
                      ActivationWay{"ClickOnTheScrollBar", Way::clickOnTheScrollBar}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+F6 from a maximized window goes to a restored one, which shows above it.
TEST_F(ActivationTest, CtrlF6FromAMaximizedWindowShowsTheNextOne) {
    user->key(VK_F10, pm::display::ModCtrl);
    user->runUntilIdle();
    // If Ctrl+F10 had not maximized the window, the rest would only repeat the plain Ctrl+F6 case.
    ASSERT_TRUE(isMaximized(last->handle()));
    user->key(VK_F6, pm::display::ModCtrl);
    user->runUntilIdle();
    expectFirstActiveOnTopAndTyping();
}

}  // namespace
}  // namespace quorvane::testing
