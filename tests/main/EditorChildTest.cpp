// The editor windows: captions that leave room for the number telling two windows apart, the
// white editor, the files the program was started with, and a clipboard that fails.
#include <filesystem>
#include <string>
#include <vector>

#include "main/CommandLine.h"
#include "pm/pmgpi.h"
#include "tests/main/EditorFixture.h"

namespace quorvane::testing {
namespace {

// Drives the editor through its windows, keys and command line and reads the result back from
// window texts, tool bar buttons and recorded message boxes. The fixture starts the program
// without files before each test; tests that need files on the command line call restart, which
// ends that run and begins another. A dialog or message box needs its answer queued before the
// action that raises it, because the helpers return only once the program is idle.
std::string captionOf(HWND window) {
    char caption[300] = {};
    WinQueryWindowText(window, sizeof caption, caption);
    return caption;
}

TEST_F(EditorTest, CaptionsOfTheSameTextAreToldApartWithoutChangingTheName) {
    struct Case {
        const char* name;
        const char* secondCaption;  // after the folder
    };
    const Case cases[] = {
        {"notes (old).txt", "notes (old).txt:2"},  // a ')' before the end
        {"(draft)", "(draft:2)"},                  // a ')' at the end
        {"50% off", "50% off:2"},                  // a percent sign of its own
        {"100%s (a).txt", "100:2%s (a).txt"},      // a "%s" of its own goes after the number
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The windows of earlier cases stay open, yet each case expects ":2" again, even the
        // fourth, which opens the seventh and eighth windows: the number counts windows of the
        // same text, not all windows.
        const std::string file = writeFile(each.name, "text");
        FrameWindow* first = main()->openFile(file.c_str());
        FrameWindow* second = main()->openFile(file.c_str());
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        user->runUntilIdle();
        // Read after the second window exists, so this also shows that the first caption is not
        // renumbered when a twin appears.
        EXPECT_EQ(captionOf(first->handle()), file);
        EXPECT_EQ(captionOf(second->handle()), folder + "/" + each.secondCaption);
    }
}

TEST_F(EditorTest, UntitledEditorsKeepTheNumberInsideTheParentheses) {
    // newEditor returns the active child, so the two pointers differ only because each new window
    // becomes the active one.
    EditorChild* first = newEditor();
    EditorChild* second = newEditor();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(captionOf(first->handle()), "(Untitled)");
    EXPECT_EQ(captionOf(second->handle()), "(Untitled:2)");
}

TEST_F(EditorTest, EditorWindowsHaveAWhiteEditorAndTheirIcon) {
    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->editor()->queryBackColor(), CLR_WHITE);
    EXPECT_TRUE(child->frameFlags() & FCF_ICON);
    EXPECT_TRUE(main()->frameFlags() & FCF_ICON);
    EXPECT_FALSE(child->editor()->queryChanged()) << "the colour is no change of the text";
}

TEST_F(EditorTest, EveryFileOfTheCommandLineOpensInItsOwnWindowAndAnUnreadableOneIsReported) {
    const std::string first = writeFile("first.txt", "one\r\n");
    const std::string second = writeFile("second.txt", "two\r\n");
    const std::string missing = path("missing.txt");
    // The answer is handed to restart as a first step because the box for the missing file comes
    // up while the program is still starting; queued after restart returned, it would be too late.
    restart({first, missing, second}, [this] { answerMessageBox(); });

    // The unreadable file counts too: it is reported but keeps its window, in its place between
    // the other two.
    ASSERT_EQ(client()->mdiChildCount(), 3);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().text, "Could not open file '" + missing + "'!");
    std::vector<std::string> captions;
    client()->forEachMdiChild(
        [&](FrameWindow* child) { captions.push_back(captionOf(child->handle())); });
    EXPECT_EQ(captions, (std::vector<std::string>{first, missing, second}));
    for (USHORT command : {command::save, command::print}) EXPECT_TRUE(buttonEnabled(command));
    // Nothing is selected, and planFirstSteps emptied the clipboard, so Paste is off whatever an
    // earlier test cut.
    for (USHORT command : {command::cut, command::copy, command::paste})
        EXPECT_FALSE(buttonEnabled(command));
}

// The command line is bytes: a name the code page cannot write (0xE9 is no UTF-8) opens that
// very file, not the one its shown form '?' would name.
TEST_F(EditorTest, ACommandLineNameOpensThatVeryFileByteForByte) {
    writeFile("caf\xE9.txt", "the file named");
    writeFile("caf?.txt", "another file");
    const std::filesystem::path before = std::filesystem::current_path();
    // The argument is a bare name, so fileNames must resolve it against the current folder. The
    // old folder is restored before the first assertion, since a failing ASSERT returns at once
    // and would leave later tests running in this one.
    std::filesystem::current_path(folder);
    const char* const argv[] = {"quorvane", "caf\xE9.txt"};
    const std::vector<std::string> files = CommandLine::fileNames(2, argv);
    std::filesystem::current_path(before);
    ASSERT_EQ(files, (std::vector<std::string>{path("caf\xE9.txt")}));

    restart(files);
    ASSERT_EQ(client()->mdiChildCount(), 1);
    EditorChild* child = activeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::string(child->fileName()), path("caf\xE9.txt"));
    // Both files exist, so only the loaded text tells which one was really opened.
    char text[64] = {};
    WinQueryWindowText(editorOf(child), sizeof text, text);
    EXPECT_STREQ(text, "the file named");
    EXPECT_TRUE(driver->messageBoxes().empty());
}

// A paste that did nothing must not pass for done.
TEST_F(EditorTest, AClipboardThatCannotBeUsedIsReportedAndTheTextStays) {
    EditorChild* child = newEditor();
    ASSERT_NE(child, nullptr);
    type("kept");
    user->screen().setSystemClipboard("other");
    user->screen().failClipboard("The display is gone.");
    // Queued before Ctrl+V, as the paste raises the box and chord is followed by a wait for idle.
    answerMessageBox();
    user->chord('v', pm::display::ModCtrl);
    user->runUntilIdle();
    user->screen().failClipboard("");
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().front().caption, "Quorvane");
    EXPECT_EQ(driver->messageBoxes().front().owner, child->handle());
    // Sixteen bytes would also hold "keptother", so a paste that went through would show up whole.
    char text[16] = {};
    WinQueryWindowText(editorOf(child), sizeof text, text);
    EXPECT_STREQ(text, "kept");
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

TEST_F(EditorTest, PrintPrintsTheActiveTextOnTheChosenPrinterAndSetupShowsTheSelection) {
    std::string setupCaption;
    // The step writes to a local through a reference, so it must run before the test returns;
    // command waits for idle and sees to that. If no dialog came up, the caption could not match.
    user->whenIdle([this, &setupCaption] {
        setupCaption = driver->caption(driver->activeDialog());
        driver->press(driver->activeDialog(), USHORT(DID_CANCEL));
    });
    command(command::printerSetup);
    EXPECT_EQ(setupCaption, "Select Printer");

    ASSERT_NE(newEditor(), nullptr);
    type("printed text");
    std::string printCaption;
    user->whenIdle([this, &printCaption] {
        printCaption = driver->caption(driver->activeDialog());
        driver->press(driver->activeDialog(), USHORT(DID_OK));
    });
    clickButton(command::print);
    EXPECT_EQ(printCaption, "Print");
    std::vector<std::string> printed;
    // The folder is new for each test and the setup dialog was cancelled, so a file here can only
    // come from the Print button.
    for (const auto& entry : std::filesystem::directory_iterator(path("printed")))
        printed.push_back(entry.path().filename().string());
    EXPECT_EQ(printed.size(), 1u) << "one document on the PDF printer";
}

}  // namespace
}  // namespace quorvane::testing
