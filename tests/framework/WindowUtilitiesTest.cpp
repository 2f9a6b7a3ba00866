// The platform wrappers: the OK box, the file dialog, window states, frame controls, pop-ups at
// the pointer and text widths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/WindowPresentationSpace.h"
#include "framework/WindowUtilities.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/dialogs/FileDialogLayout.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/TempFolder.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using Layout = pm::dialogs::FileDialogLayout;

// Calls each helper against a live main window and compares the outcome with what the window
// system itself reports: handles, positions, styles, texts and pixels. The message box and the
// file dialog do not return until they are dismissed, so their tests queue a callback first, which
// inspects and answers the dialog while the call is still waiting. Whatever the callback sees is
// kept in locals of the test and compared after the call returns. The dialog tests add a folder
// and an exactly sized heap buffer to this fixture, while the other tests need only a frame or the
// main window.
class WindowUtilitiesTest : public FrameworkTest {
  protected:
    HWND makeFrame() {
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_VERTSCROLL | FCF_HORZSCROLL |
                      FCF_SIZEBORDER;
        HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, nullptr, "frame", 0, 0, 0,
                                        nullptr);
        // The frame is created without a size, so it gets a fixed one here. SWP_ZORDER is not set,
        // which makes the 0 for the window to insert behind meaningless.
        WinSetWindowPos(frame, 0, 50, 50, 300, 200, SWP_MOVE | SWP_SIZE);
        return frame;
    }
};

TEST_F(WindowUtilitiesTest, MessageBoxIsAnOkBoxWithoutIconOwnedByTheWindow) {
    pm::testing::DialogDriver driver;
    HWND owner = app->main()->handle();
    std::vector<std::string> buttons;
    // Must be queued before messageBox, which comes back only once a button is pressed. The button
    // texts are read here because the box is gone afterwards.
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
    // Comparing the whole style, not single bits, is what rules out an icon flag.
    EXPECT_EQ(shown.style, MB_OK | MB_MOVEABLE);
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(buttons.size(), 1u);
}

// ---- The file dialog -------------------------------------------------------------------------

// A folder of its own for each test, with two files to choose from.
class FileDialogCallTest : public WindowUtilitiesTest {
  protected:
    void SetUp() override {
        WindowUtilitiesTest::SetUp();
        // An empty folder would turn the names below into relative ones and put the files in the
        // current directory. The fatal check ends SetUp before that can happen.
        ASSERT_FALSE(folder.empty());
        // Each stream is a temporary, so its file is written and closed before the next one is
        // opened.
        for (const char* name : {"chosen.txt", "other.txt"}) std::ofstream(folder / name) << "x";
    }

    std::string inFolder(const std::string& name) const { return (folder / name).string(); }

    // A caller's buffer of exactly CCHMAXPATH bytes on the heap, where the address checker sees
    // any byte written or read beyond it.
    static std::unique_ptr<char[]> pathBuffer(const std::string& text) {
        // The text must be shorter than CCHMAXPATH, because its terminator is copied too.
        auto buffer = std::make_unique<char[]>(CCHMAXPATH);
        std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
        return buffer;
    }

    // Types the name over the one the dialog shows and presses the button.
    void answer(const std::string& name, USHORT button) {
        // The captures are copies because this callback runs after answer has returned, when a
        // reference to its parameters would dangle.
        user->whenIdle([=, this] {
            HWND dialog = driver.activeDialog();
            driver.setControlText(dialog, Layout::kNameField, name);
            driver.press(dialog, button);
        });
    }

    // Must stay declared above folder, which is initialised from it; members are initialised in
    // the order of declaration.
    pm::testing::TempFolder temp{"qfw"};
    const fs::path folder = temp.path();
    pm::testing::DialogDriver driver;
};

TEST_F(FileDialogCallTest, ConfirmedNameComesBackInFullFromTheOpenOrTheSaveAsDialog) {
    struct Case {
        bool open;
        const char* start;
        const char* typed;
        const char* caption;
    };
    const Case cases[] = {
        {true, "*.*", "chosen.txt", "Open"},
        {false, "other.txt", "new.txt", "Save As"},
    };
    HWND owner = app->main()->handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto buffer = pathBuffer(inFolder(c.start));
        std::string caption, shownName;
        HWND ownedBy = 0;
        POINTL centre{}, ownerCentre{};
        // This callback only looks. It is queued ahead of the one from answer, so it sees the name
        // field before anything is typed and the dialog before it closes.
        user->whenIdle([&] {
            HWND dialog = driver.activeDialog();
            caption = driver.caption(dialog);
            shownName = driver.controlText(dialog, Layout::kNameField);
            ownedBy = WinQueryWindow(dialog, QW_OWNER);
            SWP place{}, ownerPlace{};
            WinQueryWindowPos(dialog, &place);
            WinQueryWindowPos(owner, &ownerPlace);
            centre = {place.x + place.cx / 2, place.y + place.cy / 2};
            ownerCentre = {ownerPlace.x + ownerPlace.cx / 2, ownerPlace.y + ownerPlace.cy / 2};
        });
        answer(c.typed, USHORT(DID_OK));
        EXPECT_TRUE(fileDialog(owner, buffer.get(), c.open));
        EXPECT_EQ(buffer.get(), inFolder(c.typed));
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(shownName, c.open ? "" : c.start) << "started from the buffer's text";
        EXPECT_EQ(ownedBy, owner);
        // Halving whole numbers can lose a pixel. An owner at 0 with width 300 has its centre at
        // 150, but a dialog at 49 with width 201 has it at 49 + 100 = 149.
        EXPECT_NEAR(centre.x, ownerCentre.x, 1);
        EXPECT_NEAR(centre.y, ownerCentre.y, 1);
    }
    EXPECT_TRUE(driver.messageBoxes().empty()) << "saving under a new name asks nothing";
}

TEST_F(FileDialogCallTest, CancelledDialogAnswersFalseAndLeavesTheBufferAlone) {
    auto buffer = pathBuffer(inFolder("*.txt"));
    // A name is typed before the cancel, so the test also shows that a rejected entry is not
    // copied back.
    answer("chosen.txt", USHORT(DID_CANCEL));
    EXPECT_FALSE(fileDialog(app->main()->handle(), buffer.get(), true));
    EXPECT_EQ(buffer.get(), inFolder("*.txt"));
}

// The longest path the buffer holds goes out and comes back whole; a text that fills the buffer
// without a terminator is read no further than the buffer; a buffer no longer than its text is
// read no further than the terminator.
TEST_F(FileDialogCallTest, CopiesStayInsideTheBufferAndTheCallersText) {
    // Joining an empty name leaves the folder with its trailing separator, so a bare file name can
    // be appended directly.
    const std::string folderPrefix = inFolder("");
    // Leaves room for a name of at least six characters and keeps the unsigned subtraction below
    // from wrapping.
    ASSERT_LT(folderPrefix.size() + 5, CCHMAXPATH - 1);
    // With CCHMAXPATH at 260 and a prefix of 20 characters the name has 239, so the path has 259
    // and the terminator takes the last byte.
    const std::string longest(CCHMAXPATH - 1 - folderPrefix.size(), 'n');
    std::ofstream(folder / longest) << "x";
    auto buffer = pathBuffer(inFolder("*.*"));
    answer(longest, USHORT(DID_OK));
    ASSERT_TRUE(fileDialog(app->main()->handle(), buffer.get(), true));
    EXPECT_EQ(std::strlen(buffer.get()), CCHMAXPATH - 1);
    EXPECT_EQ(buffer.get(), folderPrefix + longest);

    auto unterminated = std::make_unique<char[]>(CCHMAXPATH);
    std::memset(unterminated.get(), 'u', CCHMAXPATH);
    std::string shown;
    user->whenIdle([&] {
        HWND dialog = driver.activeDialog();
        shown = driver.controlText(dialog, Layout::kNameField);
        driver.press(dialog, USHORT(DID_CANCEL));
    });
    // Asks for the Save As form, whose name field shows the text it started from; that makes the
    // length read from the buffer visible.
    EXPECT_FALSE(fileDialog(app->main()->handle(), unterminated.get(), false));
    EXPECT_EQ(shown, std::string(CCHMAXPATH - 1, 'u')) << "cut to what the buffer can hold";
    // The length is given explicitly because there is still no terminator to stop at.
    EXPECT_EQ(std::string(unterminated.get(), CCHMAXPATH), std::string(CCHMAXPATH, 'u'));

    const std::string pattern = inFolder("*.txt");
    // Copying a fixed CCHMAXPATH bytes from here would run past the allocation. The dialog has to
    // be cancelled, since a confirmed path could be longer than this buffer.
    auto tight = std::make_unique<char[]>(pattern.size() + 1);
    std::memcpy(tight.get(), pattern.c_str(), pattern.size() + 1);
    answer("", USHORT(DID_CANCEL));
    EXPECT_FALSE(fileDialog(app->main()->handle(), tight.get(), true));
    EXPECT_EQ(tight.get(), pattern);
}

// ---- Window states and frame controls --------------------------------------------------------

TEST_F(WindowUtilitiesTest, StatesOfAWindow) {
    HWND frame = makeFrame();
    EXPECT_FALSE(isMinimized(frame));
    EXPECT_FALSE(isMaximized(frame));
    EXPECT_TRUE(isRestored(frame));
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MINIMIZE);
    EXPECT_TRUE(isMinimized(frame));
    EXPECT_FALSE(isRestored(frame));
    // Goes straight from minimized to maximized, so the first state must be given up when the
    // second is taken.
    WinSetWindowPos(frame, 0, 0, 0, 0, 0, SWP_MAXIMIZE);
    EXPECT_TRUE(isMaximized(frame));
    EXPECT_FALSE(isMinimized(frame));
    WinDestroyWindow(frame);
    EXPECT_FALSE(isMinimized(frame)) << "a window that does not exist";
    EXPECT_FALSE(isMaximized(frame));
    // Restored therefore cannot mean merely "neither minimized nor maximized", which would be true
    // of a destroyed window.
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
        // Checked separately because the comparison below would also hold if both lookups returned
        // 0.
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
    // The pointer has to be in place before the call, as its position decides where the menu
    // opens.
    user->moveTo(owner->handle(), 30, 40);
    EXPECT_TRUE(popupAtPointer(*owner, menu, 10, PU_KEYBOARD | PU_MOUSEBUTTON1));
    EXPECT_TRUE(WinIsWindowVisible(menu));
    POINTL pointer{30, 40};
    // The menu's position is in desktop coordinates, so the pointer's point in the owner is
    // converted before they are compared.
    WinMapWindowPoints(owner->handle(), HWND_DESKTOP, &pointer, 1);
    SWP swp{};
    WinQueryWindowPos(menu, &swp);
    EXPECT_EQ(swp.x, pointer.x);
    // The origin is at the bottom left, so y is the lower edge and the top is y + cy. A menu 50
    // high under a pointer at 340 has y = 290.
    EXPECT_EQ(swp.y + swp.cy, pointer.y);
    // The menu is still open when popupAtPointer returns; Escape dismisses it before it is
    // destroyed.
    user->key(VK_ESC);
    user->runUntilIdle();
    WinDestroyWindow(menu);
}

TEST_F(WindowUtilitiesTest, TextWidthGrowsWithTheText) {
    HPS hps = WinGetPS(app->main()->handle());
    // The same four letters are passed both times, so the count and not the terminator must set
    // how much is measured.
    LONG one = textWidth(hps, "MMMM", 1);
    LONG four = textWidth(hps, "MMMM", 4);
    WinReleasePS(hps);
    EXPECT_GT(one, 0);
    EXPECT_EQ(four, 4 * one) << "an outline font's M's advance alike";
}

// The figure passes through every point, corners included, and stops at the last one.
TEST_F(WindowUtilitiesTest, DrawLineGoesThroughEachPointInTheColour) {
    const HWND hwnd = app->main()->handle();
    // Finishes pending painting first, so that the background is sampled from a drawn window and
    // no late paint covers the lines.
    user->runUntilIdle();
    const std::uint32_t background = user->pixel(hwnd, 30, 30);
    {
        // The inner scope ends the presentation space's life before any pixel is read back.
        const WindowPresentationSpace space(hwnd);
        drawLine(space.get(), CLR_RED, {{2, 2}, {12, 2}, {12, 9}});
        drawLine(space.get(), CLR_BLUE, {{30, 30}});
        drawLine(space.get(), CLR_BLUE, {});
    }
    user->runUntilIdle();
    constexpr std::uint32_t red = 0xFF0000;
    for (const POINTL at : {POINTL{2, 2}, POINTL{7, 2}, POINTL{12, 2}, POINTL{12, 9}})
        EXPECT_EQ(user->pixel(hwnd, at.x, at.y), red) << at.x << "," << at.y;
    // One pixel above the end point, where a line running too far would show. The next check looks
    // just above the start, where the left side of a box would run.
    EXPECT_NE(user->pixel(hwnd, 12, 10), red);
    EXPECT_NE(user->pixel(hwnd, 2, 3), red);
    EXPECT_EQ(user->pixel(hwnd, 30, 30), background) << "a single point is no line";
}

}  // namespace
}  // namespace quorvane::testing
