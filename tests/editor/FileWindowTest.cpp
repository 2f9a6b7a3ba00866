// The file window: loading at set-up, the caption, Save and Save as, the file error reports, the
// unsaved-changes question and the question before overwriting a file another program changed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ThreadAnchor.h"
#include "editor/FileWindow.h"
#include "framework/Commands.h"
#include "main/resources/EditorResources.h"
#include "pm/dialogs/FileDialogLayout.h"
#include "pm/pm.h"
#include "pm/testing/DialogDriver.h"
#include "pm/testing/ScriptedUser.h"
#include "tests/pm/dos/FifoPeer.h"
#include "tests/support/ApplicationFixture.h"
#include "tests/support/TempFolder.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

using FileApplication = ApplicationWith<FileWindow>;

class FileWindowTest : public ApplicationTest<FileApplication> {
  protected:
    static void SetUpTestSuite() { registerEditorResources(Application::programModule); }

    void SetUp() override { ASSERT_FALSE(folder.empty()); }
    void TearDown() override {
        stopApplication();
        driver.reset();
    }

    // The window comes up with the title and the file name; a box it shows then is answered OK.
    void open(const std::string& fileName, const std::string& title = "") {
        start(fileName, title);
        user->runUntilIdle();
    }
    // The window is set up; the loop has not run yet.
    void start(const std::string& fileName, const std::string& title = "") {
        // The user and the driver of a window before go first: each watches the platform alone.
        stopApplication();
        driver.reset();
        windowTitle = title;
        windowFileName = fileName;
        driver = std::make_unique<pm::testing::DialogDriver>();
        startApplication();
        ASSERT_NE(app->main(), nullptr);
    }
    std::unique_ptr<FileApplication> makeApplication() const override {
        return std::make_unique<FileApplication>([title = windowTitle, fileName = windowFileName] {
            auto* window = makeObject<FileWindow>(nullptr, title.empty() ? nullptr : title.c_str(),
                                                  fileName.c_str());
            if (window != nullptr) window->setPlacement(20, 20, 600, 400);
            return window;
        });
    }
    void planFirstSteps() override { answerBox(MBID_OK); }

    std::string path(const std::string& name) const { return folder + "/" + name; }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    FileWindow& window() const { return *app->main(); }
    MultiLineEdit& editor() const { return *window().editor(); }
    std::string caption() const {
        char text[300];
        WinQueryWindowText(window().handle(), sizeof text, text);
        return text;
    }
    static std::string windowText(HWND hwnd) {
        char text[300];
        WinQueryWindowText(hwnd, sizeof text, text);
        return text;
    }
    std::string text() const {
        char buffer[1024];
        WinQueryWindowText(editor().handle(), sizeof buffer, buffer);
        return buffer;
    }
    // Types at the end of the text, as the user would.
    void type(const char* characters) {
        const IPT end = WinQueryWindowTextLength(editor().handle());
        editor().setSelection(end, end);
        user->type(characters);
        user->runUntilIdle();
    }

    void command(USHORT identifier) {
        WinSendMsg(window().handle(), WM_COMMAND, MPFROMSHORT(identifier),
                   MPFROM2SHORT(CMDSRC_MENU, FALSE));
        user->runUntilIdle();
    }

    // The next message box to show is answered with the button.
    void answerBox(ULONG button) {
        user->whenIdle([this, button] {
            HWND box = driver->activeDialog();
            if (box != 0 && driver->isMessageBox(box)) driver->press(box, USHORT(button));
        });
    }
    // The next file dialog gets the name typed over its own; the text it started from is kept.
    void answerFileDialog(const std::string& name, USHORT button = USHORT(DID_OK)) {
        user->whenIdle([this, name, button] {
            HWND dialog = driver->activeDialog();
            shownFileName = driver->controlText(dialog, pm::dialogs::FileDialogLayout::kNameField);
            driver->setControlText(dialog, pm::dialogs::FileDialogLayout::kNameField, name);
            driver->press(dialog, button);
        });
    }
    size_t boxCount() const { return driver->messageBoxes().size(); }
    const pm::dialogs::ShownMessageBox& lastBox() const { return driver->messageBoxes().back(); }

    pm::testing::TempFolder temp{"filewindow"};
    const std::string folder = temp.path().string();
    std::unique_ptr<pm::testing::DialogDriver> driver;
    // The window's title and file name when the test starts it.
    std::string windowTitle;
    std::string windowFileName;
    std::string shownFileName;
};

TEST_F(FileWindowTest, LoadsItsFileAtSetUpAndShowsItsName) {
    writeFile("text.txt", "first\r\nsecond\r\n");
    open(path("text.txt"));
    EXPECT_EQ(text(), "first\nsecond\n");
    EXPECT_EQ(caption(), path("text.txt"));
    EXPECT_FALSE(window().needsName());
    EXPECT_FALSE(editor().queryChanged());
    EXPECT_EQ(window().lastFileError(), FileError::none);
    EXPECT_EQ(window().attributes().id, FileWindow::frameResourceId);
    EXPECT_EQ(boxCount(), 0u);
}

TEST_F(FileWindowTest, CaptionJoinsTitleAndNameCuttingBoth) {
    const std::string longName(60, 'n');
    struct Case {
        const char* title;
        std::string fileName;
        std::string caption;
    };
    const Case cases[] = {
        {"", "", "(Untitled)"},
        {"Editor", "", "Editor - (Untitled)"},
        {"Editor", "/x/" + longName, "Editor - " + ("/x/" + longName).substr(0, 47)},
        {"", "/x/" + longName, "/x/" + longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        open(c.fileName, c.title);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_TRUE(window().needsName());
        EXPECT_EQ(window().fileName() == nullptr, c.fileName.empty()) << "an empty name is none";
    }
}

TEST_F(FileWindowTest, AFileThatCannotBeOpenedIsReportedByNameAndNeedsANameToSave) {
    open(path("missing.txt"));
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text, "Could not open file '" + path("missing.txt") + "'!");
    EXPECT_EQ(lastBox().style, MB_OK | MB_ICONHAND | MB_MOVEABLE);
    EXPECT_EQ(window().lastFileError(), FileError::open);
    EXPECT_TRUE(window().needsName());
    EXPECT_EQ(caption(), path("missing.txt")) << "the window keeps the name";

    // The next save goes through Save as with the name proposed.
    type("new");
    answerFileDialog(path("missing.txt"));
    command(command::save);
    EXPECT_EQ(shownFileName, "missing.txt");
    EXPECT_EQ(contents("missing.txt"), "new");
    EXPECT_FALSE(window().needsName());
    EXPECT_EQ(window().lastFileError(), FileError::none);
}

// The name is the file system's bytes: a byte the code page cannot write (0xE9 is no UTF-8)
// still names its own file, never the one whose name shows it as '?'. A name typed in the code
// page is that name in UTF-8.
TEST_F(FileWindowTest, ANameIsKeptByteForByteAndOnlyShownInTheCodePage) {
    writeFile("caf\xE9.txt", "latin-1 name");
    writeFile("caf?.txt", "the wrong file");
    writeFile("caf\xC3\xA9.txt", "utf-8 name");
    open(path("caf\xE9.txt"));
    EXPECT_EQ(text(), "latin-1 name");
    EXPECT_EQ(window().fileName(), path("caf\xE9.txt"));
    EXPECT_EQ(caption(), path("caf?.txt"));
    EXPECT_EQ(boxCount(), 0u);

    answerFileDialog(path("caf\x82.txt"));  // é in code page 850
    answerBox(MBID_OK);
    command(command::openHere);
    EXPECT_EQ(text(), "utf-8 name");
    EXPECT_EQ(window().fileName(), path("caf\xC3\xA9.txt"));
    EXPECT_EQ(caption(), path("caf\x82.txt"));
    EXPECT_EQ(boxCount(), 0u);
}

// Typed into the Open dialog, a FIFO is refused with its name at once: nothing waits for a
// writer that may never come.
TEST_F(FileWindowTest, APipeIsRefusedByNameWithoutWaiting) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0644), 0);
    pm::testing::FifoPeer peer(path("pipe"));
    open("");
    answerFileDialog(path("pipe"));
    answerBox(MBID_OK);
    command(command::openHere);
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().text,
              "Could not open '" + path("pipe") + "': it is a device or a pipe, not a file.");
    EXPECT_EQ(window().lastFileError(), FileError::notAFile);
    EXPECT_TRUE(window().needsName());
}

// Loading into the same window again gives the earlier text's memory back: eight loads of a
// 16 MB file hold what one does, where each used to keep the text before.
TEST_F(FileWindowTest, LoadingAgainKeepsNoEarlierTextInMemory) {
    const size_t fileSize = size_t{16} << 20;
    writeFile("large.txt", std::string(fileSize - 2, 'x') + "\r\n");
    open(path("large.txt"));
    ASSERT_FALSE(window().isLoading());
    const long before = residentKilobytes();
    for (int load = 0; load < 8; ++load) ASSERT_TRUE(window().loadFile());
    const long grown = residentKilobytes() - before;
    EXPECT_LT(grown, long(fileSize / 1024)) << grown << " KB more after eight loads";
    EXPECT_EQ(WinQueryWindowTextLength(editor().handle()), LONG(fileSize - 1));
}

TEST_F(FileWindowTest, SavingWritesTheTextBackByteForByteAndOnlyWhenChanged) {
    writeFile("text.txt", "one\r\ntwo\r\n");
    open(path("text.txt"));
    command(command::save);
    EXPECT_EQ(contents("text.txt"), "one\r\ntwo\r\n");

    type("three");
    ASSERT_TRUE(editor().queryChanged());
    command(command::save);
    EXPECT_EQ(contents("text.txt"), "one\r\ntwo\r\nthree");
    EXPECT_FALSE(editor().queryChanged());
    EXPECT_EQ(boxCount(), 0u);
}

TEST_F(FileWindowTest, AnUnchangedUntitledTextSavesWithoutAnyDialog) {
    open("");
    answerFileDialog(path("never.txt"));
    EXPECT_TRUE(window().save());
    EXPECT_EQ(shownFileName, "") << "no file dialog opened";
    EXPECT_FALSE(fs::exists(path("never.txt")));
}

TEST_F(FileWindowTest, SaveAsNamesTheWindowAfterTheChosenFile) {
    open("", "Editor");
    type("hello");
    answerFileDialog(path("chosen.txt"));
    command(command::saveAs);
    EXPECT_EQ(contents("chosen.txt"), "hello");
    EXPECT_EQ(window().fileName(), path("chosen.txt"));
    EXPECT_EQ(caption(), "Editor - " + path("chosen.txt").substr(0, 47));
    EXPECT_FALSE(window().needsName());
    EXPECT_FALSE(editor().queryChanged());

    answerFileDialog(path("other.txt"), USHORT(DID_CANCEL));
    EXPECT_FALSE(window().saveAs());
    EXPECT_EQ(window().fileName(), path("chosen.txt")) << "a cancelled Save as changes nothing";
}

// A file that was never written does not name the window: after a failed Save as the window keeps
// its file, and Save and the unsaved-changes question go on working on it.
TEST_F(FileWindowTest, AFailedSaveAsLeavesTheWindowItsEarlierName) {
    writeFile("text.txt", "old\r\n");
    fs::create_symlink(path("no folder/copy.txt"), path("nowhere.txt"));
    open(path("text.txt"));
    const std::string earlierCaption = caption();
    answerFileDialog(path("nowhere.txt"));
    answerBox(MBID_OK);
    EXPECT_TRUE(window().saveAs());
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().text, "Could not create file '" + path("nowhere.txt") + "'!");
    EXPECT_EQ(window().lastFileError(), FileError::create);
    EXPECT_EQ(window().fileName(), path("text.txt"));
    EXPECT_EQ(caption(), earlierCaption);
    EXPECT_FALSE(window().needsName());

    type("more");
    command(command::save);
    EXPECT_EQ(contents("text.txt"), "old\r\nmore");
    EXPECT_EQ(boxCount(), 1u) << "the file was not taken for changed by another program";
}

// The save fails to create the file: the report names the file as the user gave it, the old file
// and the changed flag stay.
TEST_F(FileWindowTest, AFailedSaveIsReportedAndKeepsTheFileAndTheChangedFlag) {
    writeFile("text.txt", "old\r\n");
    open(path("text.txt"));
    type("more");
    const std::string unreachable = path("no folder/text.txt");
    window().setFileName(unreachable.c_str());
    answerBox(MBID_OK);
    command(command::save);
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().text, "Could not create file '" + unreachable + "'!");
    EXPECT_EQ(window().lastFileError(), FileError::create);
    EXPECT_TRUE(editor().queryChanged());
    EXPECT_EQ(contents("text.txt"), "old\r\n");
}

// New and Open in this window ask about the changed text first; Cancel keeps it.
TEST_F(FileWindowTest, NewAndOpenInPlaceReplaceTheTextOnceTheChangesAreSettled) {
    writeFile("text.txt", "old");
    writeFile("other.txt", "other\r\n");
    open(path("text.txt"), "Editor");
    type(" changed");

    answerBox(MBID_CANCEL);
    command(command::newTextHere);
    EXPECT_EQ(text(), "old changed");

    answerBox(MBID_NO);
    command(command::newTextHere);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(caption(), "Editor - (Untitled)");
    EXPECT_TRUE(window().needsName());
    EXPECT_FALSE(editor().queryChanged());
    EXPECT_EQ(contents("text.txt"), "old");

    answerFileDialog(path("other.txt"));
    command(command::openHere);
    EXPECT_EQ(text(), "other\n");
    EXPECT_EQ(window().fileName(), path("other.txt"));
    EXPECT_FALSE(window().needsName());
    EXPECT_EQ(boxCount(), 2u) << "an unchanged text asks nothing";
}

// A large file shows its start at once and the rest comes from the message loop; typing in
// between is refused, and a question or a save in between first completes the load.
TEST_F(FileWindowTest, ALargeFileLoadsInStepsFromTheMessageLoop) {
    const std::string line(63, 'a');
    std::string bytes;
    while (bytes.size() < 40 * TextFileReader::chunkSize) bytes += line + "\n";
    writeFile("large.txt", bytes);
    for (bool askInBetween : {false, true}) {
        SCOPED_TRACE(askInBetween ? "asked in between" : "left to the loop");
        start(path("large.txt"));
        ASSERT_TRUE(window().isLoading());
        EXPECT_EQ(WinQueryWindowTextLength(editor().handle()),
                  LONG(FileWindow::firstLoadChunks * TextFileReader::chunkSize));
        if (askInBetween) {
            EXPECT_TRUE(window().canClose());
            EXPECT_FALSE(window().isLoading());
        } else {
            user->type("x");
            user->runUntilIdle();
        }
        EXPECT_FALSE(window().isLoading());
        EXPECT_EQ(WinQueryWindowTextLength(editor().handle()), LONG(bytes.size()));
        EXPECT_FALSE(editor().queryChanged()) << "the typing was refused";
        EXPECT_FALSE(window().needsName());
        EXPECT_EQ(boxCount(), 0u);
    }
}

// Between the steps of a load the window paints: its first page is on the screen long before
// the rest is in, the title bar tells how far the load is, and the wait pointer shows over the
// editor, which refuses input; the frame's own text, which the window list reads, stays the
// caption. At the end the title bar shows the caption and the editor its text pointer again.
TEST_F(FileWindowTest, ALoadInStepsShowsItsFirstPageItsProgressAndTheWaitPointer) {
    using pm::display::PointerShape;
    std::string bytes;
    while (bytes.size() < 40 * TextFileReader::chunkSize) bytes += std::string(63, 'c') + "\n";
    bytes.resize(40 * TextFileReader::chunkSize);
    writeFile("large.txt", bytes);
    start(path("large.txt"), "Editor");
    const std::string shownCaption = "Editor - " + path("large.txt").substr(0, 47);
    HWND titleBar = WinWindowFromID(window().handle(), FID_TITLEBAR);
    ASSERT_TRUE(window().isLoading());
    EXPECT_EQ(windowText(titleBar), shownCaption + " (loading, 10%)");
    EXPECT_EQ(caption(), shownCaption);
    EXPECT_EQ(user->screen().pointerShape(), PointerShape::Wait);

    user->moveTo(editor().handle(), 20, 20);
    bool presentedWhileLoading = false;
    bool waitWhileLoading = true;
    QMSG message;
    while (WinPeekMsg(ThreadAnchor::anchorBlock(), &message, 0, 0, 0, PM_REMOVE)) {
        if (window().isLoading()) {
            presentedWhileLoading |= user->screen().presentCount(window().handle()) > 0;
            waitWhileLoading &= user->screen().pointerShape() == PointerShape::Wait;
        }
        WinDispatchMsg(ThreadAnchor::anchorBlock(), &message);
    }
    EXPECT_TRUE(presentedWhileLoading);
    EXPECT_TRUE(waitWhileLoading);
    EXPECT_FALSE(window().isLoading());
    EXPECT_EQ(WinQueryWindowTextLength(editor().handle()), LONG(bytes.size()));
    EXPECT_EQ(windowText(titleBar), shownCaption);
    EXPECT_EQ(caption(), shownCaption);
    EXPECT_EQ(user->screen().pointerShape(), PointerShape::Text);
}

// A load that replaces one still under way and fails leaves no progress in the title bar.
TEST_F(FileWindowTest, ALoadAbandonedForAnotherLeavesTheTitleBarShowingTheCaption) {
    writeFile("large.txt", std::string(40 * TextFileReader::chunkSize, 'd'));
    start(path("large.txt"));
    ASSERT_TRUE(window().isLoading());
    fs::remove(path("large.txt"));
    EXPECT_FALSE(window().loadFile());
    user->runUntilIdle();
    EXPECT_EQ(window().lastFileError(), FileError::open);
    EXPECT_EQ(windowText(WinWindowFromID(window().handle(), FID_TITLEBAR)), path("large.txt"));
}

// A save shows the wait pointer while it writes, and gives back the pointer it found.
TEST_F(FileWindowTest, ASaveShowsTheWaitPointerWhileItWrites) {
    using pm::display::PointerShape;
    writeFile("text.txt", "old");
    open(path("text.txt"));
    type(" new");
    const PointerShape before = user->screen().pointerShape();
    const size_t shownBefore = user->screen().pointerShapesShown().size();
    command(command::save);
    ASSERT_EQ(contents("text.txt"), "old new");
    const std::vector<PointerShape> shapes = user->screen().pointerShapesShown();
    ASSERT_GT(shapes.size(), shownBefore);
    EXPECT_EQ(shapes[shownBefore], PointerShape::Wait);
    EXPECT_EQ(shapes.back(), before);
}

// A file of more bytes than the editor holds characters is refused before anything is read: the
// report names the limit and the text in the window stays.
TEST_F(FileWindowTest, AFileLargerThanTheEditorHoldsIsRefusedAtOnce) {
    const std::string huge = path("huge.txt");
    writeFile("huge.txt", "");
    fs::resize_file(huge, 0x80000000LL);  // sparse: no disk used
    open("");
    type("kept");
    answerBox(MBID_NO);
    answerFileDialog(huge);
    answerBox(MBID_OK);
    command(command::openHere);
    ASSERT_EQ(boxCount(), 2u);
    EXPECT_EQ(lastBox().caption, "File Error");
    EXPECT_EQ(lastBox().text,
              "File '" + huge + "' is too large: the editor holds at most 2147483647 characters.");
    EXPECT_EQ(window().lastFileError(), FileError::tooLarge);
    EXPECT_EQ(text(), "kept");
    EXPECT_TRUE(window().needsName());
    EXPECT_FALSE(window().isLoading());
}

// Save as onto a file that is there asks first: No keeps the file and the dialog, Yes replaces
// the file without asking again.
TEST_F(FileWindowTest, SaveAsOntoAnExistingFileAsksBeforeReplacingIt) {
    writeFile("there.txt", "theirs");
    open("");
    type("mine");
    for (ULONG answer : {MBID_NO, MBID_YES}) {
        SCOPED_TRACE(answer == MBID_YES ? "Yes" : "No");
        answerFileDialog(path("there.txt"));
        answerBox(answer);
        if (answer == MBID_NO) answerFileDialog("", USHORT(DID_CANCEL));
        EXPECT_EQ(window().saveAs(), answer == MBID_YES);
        EXPECT_EQ(lastBox().text,
                  path("there.txt") + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(contents("there.txt"), answer == MBID_YES ? "mine" : "theirs");
    }
    EXPECT_EQ(boxCount(), 2u);
    EXPECT_FALSE(editor().queryChanged());
}

// Closing the window half way abandons the load and leaves the file alone.
TEST_F(FileWindowTest, ClosingWhileLoadingAbandonsTheLoad) {
    std::string bytes(40 * TextFileReader::chunkSize, 'b');
    writeFile("large.txt", bytes);
    start(path("large.txt"));
    ASSERT_TRUE(window().isLoading());
    app->destroy();
    app.reset();
    user->runUntilIdle();
    EXPECT_EQ(contents("large.txt"), bytes);
}

struct CloseCase {
    const char* name;
    ULONG answer;
    bool closes;
    const char* fileAfter;
};

class CloseQuestionTest : public FileWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestionTest, AChangedTextIsSavedGivenUpOrKept) {
    const CloseCase& c = GetParam();
    writeFile("text.txt", "old");
    open(path("text.txt"));
    EXPECT_TRUE(window().canClose()) << "an unchanged text asks nothing";
    EXPECT_EQ(boxCount(), 0u);

    type(" and new");
    answerBox(c.answer);
    EXPECT_EQ(window().canClose(), c.closes);
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().caption, "File Changed");
    EXPECT_EQ(lastBox().text, "File '" + path("text.txt") + "' has changed. Save?");
    EXPECT_EQ(lastBox().style, MB_YESNOCANCEL | MB_MOVEABLE);
    EXPECT_EQ(lastBox().owner, window().handle());
    EXPECT_EQ(contents("text.txt"), c.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(FileWindow, CloseQuestionTest,
                         ::testing::Values(CloseCase{"Yes", MBID_YES, true, "old and new"},
                                           CloseCase{"No", MBID_NO, true, "old"},
                                           CloseCase{"Cancel", MBID_CANCEL, false, "old"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Yes on an untitled text opens Save as; cancelling it keeps the window, and so does a save
// that fails.
TEST_F(FileWindowTest, YesKeepsTheWindowWhenTheTextWasNotSaved) {
    open("");
    type("text");
    answerBox(MBID_YES);
    answerFileDialog("", USHORT(DID_CANCEL));
    EXPECT_FALSE(window().canClose());
    EXPECT_EQ(lastBox().text, "Untitled file has changed. Save?");

    writeFile("text.txt", "old");
    open(path("text.txt"));
    type("new");
    const std::string unreachable = path("no folder/text.txt");
    window().setFileName(unreachable.c_str());
    answerBox(MBID_YES);
    answerBox(MBID_OK);
    EXPECT_FALSE(window().canClose());
    EXPECT_EQ(lastBox().text, "Could not create file '" + unreachable + "'!");
    EXPECT_TRUE(editor().queryChanged());
}

// Among MDI children the untitled one asked about shows red while the question is open.
TEST_F(FileWindowTest, AnUntitledMdiChildIsHighlightedWhileAsked) {
    open("");
    window().setFlag(mdiChild, true);
    const LONG background = editor().queryBackColor();
    type("text");
    LONG colourWhileAsked = 0;
    user->whenIdle([&] {
        colourWhileAsked = editor().queryBackColor();
        driver->press(driver->activeDialog(), USHORT(MBID_NO));
    });
    EXPECT_TRUE(window().canClose());
    EXPECT_EQ(colourWhileAsked, CLR_RED);
    EXPECT_EQ(editor().queryBackColor(), background);
    EXPECT_EQ(lastBox().style, MB_YESNOCANCEL | MB_ICONQUESTION | MB_MOVEABLE);
}

// Another program rewrote the file after it was loaded: saving asks before overwriting it.
TEST_F(FileWindowTest, AFileChangedOnDiskIsOverwrittenOnlyWhenTheUserAgrees) {
    writeFile("text.txt", "mine");
    open(path("text.txt"));
    writeFile("text.txt", "theirs, longer");
    type(" edited");

    answerBox(MBID_NO);
    command(command::save);
    ASSERT_EQ(boxCount(), 1u);
    EXPECT_EQ(lastBox().text,
              "File '" + path("text.txt") + "' was changed by another program. Overwrite it?");
    EXPECT_EQ(lastBox().style, MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE);
    EXPECT_EQ(contents("text.txt"), "theirs, longer");
    EXPECT_TRUE(editor().queryChanged());
    EXPECT_EQ(window().lastFileError(), FileError::none);

    answerBox(MBID_YES);
    answerBox(MBID_NO);
    EXPECT_FALSE(window().canClose()) << "Yes to saving, No to overwriting: the text stays";

    answerBox(MBID_YES);
    command(command::save);
    EXPECT_EQ(contents("text.txt"), "mine edited");
    EXPECT_FALSE(editor().queryChanged());
    command(command::save);
    type("!");
    command(command::save);
    EXPECT_EQ(contents("text.txt"), "mine edited!") << "its own save is no change by another";
    EXPECT_EQ(boxCount(), 4u);
}

}  // namespace
}  // namespace quorvane::testing
