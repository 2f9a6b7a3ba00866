/*
 * Drives the file dialog with mouse and keys over a small folder tree made anew for each test, and
 * checks what it lists, shows and answers. A test first queues its steps, then calls run(), which
 * blocks in WinFileDlg while the steps are taken one by one as the screen falls idle. Steps copy
 * what they see into the test's locals, and most expectations follow once the dialog has ended.
 * What an action brings about is read in a later step, after the dialog has handled the input. The
 * last test checks the name patterns alone, without a dialog.
 */
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "DialogFixture.h"
#include "pm/controls/ListBoxView.h"
#include "pm/dialogs/FileDialogLayout.h"
#include "pm/dialogs/FileDialogListing.h"
#include "pm/dialogs/FileDialogPattern.h"
#include "tests/support/ArtifactPath.h"
#include "tests/support/TempFolder.h"

namespace pm::testing {
namespace {

namespace fs = std::filesystem;
using Layout = dialogs::FileDialogLayout;
using Strings = std::vector<std::string>;

// What came back from one run: the window handle WinFileDlg returned, 0 if it refused the record,
// and the record's two answer fields. The -1 stands until run() fills it in.
struct Answer {
    HWND hwnd = 0;
    LONG lReturn = -1;
    std::string fullFile;
};

void touch(const fs::path& path) {
    std::ofstream(path) << "x";
}

// Root may read any folder while it has the capabilities that override permission bits; this
// thread gives them up from its effective set for a while, so that chmod 000 stops it too.
class WithoutAccessOverride {
  public:
    // The zeroed header names no process, which means the calling thread. Version 3 passes the
    // capabilities as two 32-bit halves, hence the arrays of two.
    WithoutAccessOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, saved_, sizeof reduced);
        // Picks the half and the bit within it: CAP_DAC_READ_SEARCH is 2, so it clears 1u << 2 in
        // element 0. Only the effective set shrinks; the permitted set keeps both, and without
        // that the destructor could not raise them again.
        for (int bit : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[bit / 32].effective &= ~(1u << (bit % 32));
        syscall(SYS_capset, &header_, reduced);
    }
    ~WithoutAccessOverride() { syscall(SYS_capset, &header_, saved_); }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
};

class FileDialogTest : public DialogTest {
  protected:
    // Makes three folders and five files at the top, and one file in "sub". The mixed case and the
    // numbers 9 and 10 are there to show the sort order, README to show a name without a dot.
    // Tests count on exactly these names.
    void SetUp() override {
        DialogTest::SetUp();
        // With an empty root the paths below would be relative, and the files would land in the
        // current folder.
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "sub");
        fs::create_directories(root / "Zeta");
        fs::create_directories(root / "locked");
        for (const char* name : {"alpha.txt", "Beta.TXT", "notes10.txt", "notes9.txt", "README"})
            touch(root / name);
        touch(root / "sub" / "inner.txt");
    }

    void TearDown() override {
        // Gives back the access a test may have taken from "locked", so that the tree can be
        // opened again. This overload throws when the folder is missing, so a test that clears the
        // tree has to make "locked" anew.
        fs::permissions(root / "locked", fs::perms::owner_all);
        DialogTest::TearDown();
    }

    // Runs the dialog through the steps queued before; a dialog the steps did not end is ended.
    Answer run(ULONG kind, const std::string& start, ULONG cbSize = sizeof(FILEDLG)) {
        FILEDLG record{};
        record.cbSize = cbSize;
        record.fl = kind | FDS_CENTER;
        // The record starts zeroed and at most CCHMAXPATH - 1 characters are copied, so a longer
        // start is cut short but still ends in a zero.
        std::strncpy(record.szFullFile, start.c_str(), CCHMAXPATH - 1);
        // Has to be queued before WinFileDlg blocks and after the test's own steps, so that it
        // comes last and acts only if they left the dialog up.
        thenGiveUp();
        Answer answer;
        answer.hwnd = WinFileDlg(HWND_DESKTOP, 0, &record);
        // Counts the dialog as ended, so that a give-up step still waiting in the queue does not
        // dismiss the dialog of a later run.
        ended(0);
        answer.lReturn = record.lReturn;
        answer.fullFile = record.szFullFile;
        return answer;
    }

    // An empty name gives the root with a slash at its end, which starts the dialog in the folder
    // with no file name or pattern.
    std::string inRoot(const std::string& name) const { return (root / name).string(); }

    // Asked afresh at each use: while a message box is up, it is the active dialog and this
    // returns the box, not the file dialog under it.
    HWND dialog() const { return driver->activeDialog(); }
    std::string text(USHORT id) const { return driver->controlText(dialog(), id); }

    Strings items(USHORT list) const {
        Strings texts;
        HWND hwnd = driver->control(dialog(), list);
        // List box counts and indexes travel as 16-bit values, so this reads at most 32767 rows;
        // the largest list here has 10000.
        SHORT count = SHORT(SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYITEMCOUNT, nullptr, nullptr)));
        for (SHORT i = 0; i < count; ++i) {
            char buffer[CCHMAXPATH] = {};
            WinSendMsg(hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(i), sizeof buffer), buffer);
            texts.push_back(buffer);
        }
        return texts;
    }

    // Clicks (or double-clicks) the row that shows the text, where a person sees it.
    void clickRow(USHORT list, const std::string& shown, bool twice = false) {
        HWND hwnd = driver->control(dialog(), list);
        // Neither prefix nor substring search is asked for, so the whole text must match, case
        // included. A text not found comes back as -1 once cast to SHORT, which the assertion
        // catches.
        SHORT index = SHORT(SHORT1FROMMR(
            WinSendMsg(hwnd, LM_SEARCHSTRING, MPFROM2SHORT(LSS_CASESENSITIVE, USHORT(LIT_FIRST)),
                       MPFROMP(shown.c_str()))));
        ASSERT_GE(index, 0) << shown << " is not listed";
        // The row's place depends on how far the list is scrolled. Nothing here scrolls it, so the
        // row must already be in view.
        SHORT top = SHORT(SHORT1FROMMR(WinSendMsg(hwnd, LM_QUERYTOPINDEX, nullptr, nullptr)));
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(hwnd, &rect);
        RECTL row = controls::ListBoxView(rect, rowHeight(hwnd)).rowRect(top, index);
        LONG x = row.xLeft + 10, y = (row.yBottom + row.yTop) / 2;
        twice ? user->doubleClick(hwnd, x, y) : user->click(hwnd, x, y);
    }

    void clickButton(USHORT id) {
        HWND hwnd = driver->control(dialog(), id);
        // The rectangle is in the button's own coordinates and starts at 0, 0, so half of its
        // right and top edges is the middle.
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(hwnd, &rect);
        user->click(hwnd, rect.xRight / 2, rect.yTop / 2);
    }

    // Keys go where the focus is when they arrive, so each key is a step of its own.
    void step(std::function<void()> action) { user->whenIdle(std::move(action)); }
    void typeStep(const std::string& typed) {
        // Holds its own copy of the text, since the step runs long after this call has returned.
        step([this, typed] { user->type(typed); });
    }
    void enterStep() {
        step([this] { user->key(VK_NEWLINE, 0, '\r'); });
    }

    TempFolder temp{"qfd"};
    // Must stay declared after temp, because members are initialised in that order and this one
    // reads temp's path.
    const fs::path root = temp.path();

  private:
    // Has to agree with the height the list box gives its rows; otherwise clickRow would hit a
    // neighbour, and further off the lower the row.
    static LONG rowHeight(HWND list) {
        HPS hps = WinGetPS(list);
        FONTMETRICS metrics;
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        return metrics.lMaxBaselineExt + 2;
    }
};

TEST_F(FileDialogTest, AFileClickedInTheListIsOpenedWithOk) {
    Strings folders, files;
    std::string shownFolder, label;
    step([&] {
        folders = items(Layout::kFolderList);
        files = items(Layout::kFileList);
        shownFolder = text(Layout::kFolderText);
        label = text(Layout::kFileLabel);
        clickRow(Layout::kFileList, "Beta.TXT");
    });
    std::string name;
    // A step apart from the click, so that the name field has had time to take the file's name.
    step([&] {
        name = text(Layout::kNameField);
        EXPECT_TRUE(user->saveScreenshot(artifactPath("file-dialog.png")));
        clickButton(DID_OK);
    });
    Answer answer = run(FDS_OPEN_DIALOG, inRoot("*.*"));

    // Letter case does not count in the order: by plain bytes "Zeta" would come before "locked".
    // In the same way notes9 comes before notes10 because the digits are compared as a number.
    EXPECT_EQ(folders, (Strings{"..", "locked", "sub", "Zeta"}));
    EXPECT_EQ(files, (Strings{"alpha.txt", "Beta.TXT", "notes9.txt", "notes10.txt", "README"}))
        << "every file for *.*, names without a dot too, in the order a person reads them";
    EXPECT_EQ(shownFolder, root.string());
    EXPECT_EQ(label, "F~iles (*.*):");
    EXPECT_EQ(name, "Beta.TXT");
    EXPECT_NE(answer.hwnd, 0u);
    EXPECT_EQ(answer.lReturn, LONG(DID_OK));
    EXPECT_EQ(answer.fullFile, inRoot("Beta.TXT"));
}

struct TypedCase {
    const char* description;
    ULONG kind;
    std::string start;  // relative to the temporary tree
    std::string typed;  // the same; a leading '/' stands for the tree's full path
    std::string chosen;
};

TEST_F(FileDialogTest, TypedNamesAreTakenRelativeToTheFolderShownOrInFull) {
    const TypedCase cases[] = {
        {"a relative path", FDS_OPEN_DIALOG, "*.*", "sub/inner.txt", "sub/inner.txt"},
        {"a full path", FDS_OPEN_DIALOG, "sub/*.*", "/alpha.txt", "alpha.txt"},
        {"up and down again", FDS_OPEN_DIALOG, "sub/*.*", "../sub/./inner.txt", "sub/inner.txt"},
        {"a new name to save under", FDS_SAVEAS_DIALOG, "", "sub/new.txt", "sub/new.txt"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.description);
        // For example "/alpha.txt" becomes the root's full path followed by "/alpha.txt", while
        // "sub/inner.txt" is typed as it stands.
        std::string typed = c.typed[0] == '/' ? inRoot(c.typed.substr(1)) : c.typed;
        // Empties the field first, so that the typed text is all it holds whatever the dialog put
        // there.
        step([&] { WinSetDlgItemText(dialog(), Layout::kNameField, ""); });
        typeStep(typed);
        enterStep();
        Answer answer = run(c.kind, c.start.empty() ? inRoot("") : inRoot(c.start));
        EXPECT_EQ(answer.lReturn, LONG(DID_OK));
        // The answer is a full path with its dots resolved: "../sub/./inner.txt" typed while "sub"
        // is shown comes back as the root's "sub/inner.txt".
        EXPECT_EQ(answer.fullFile, inRoot(c.chosen));
        EXPECT_TRUE(driver->messageBoxes().empty()) << "nothing asked for a file not there yet";
    }
}

TEST_F(FileDialogTest, FoldersAreEnteredByDoubleClickOrEnterAndLeftByDotDot) {
    std::string inSub, backUp, inZeta;
    Strings subFiles, upSelection;
    step([&] { clickRow(Layout::kFolderList, "sub", true); });
    step([&] {
        inSub = text(Layout::kFolderText);
        subFiles = items(Layout::kFileList);
        clickRow(Layout::kFolderList, "..", true);
    });
    step([&] {
        backUp = text(Layout::kFolderText);
        // A single click only selects the folder; the Enter that follows is what enters it.
        clickRow(Layout::kFolderList, "Zeta");
    });
    enterStep();
    step([&] {
        inZeta = text(Layout::kFolderText);
        driver->press(dialog(), DID_CANCEL);
    });
    Answer answer = run(FDS_OPEN_DIALOG, inRoot("*.*"));

    EXPECT_EQ(inSub, inRoot("sub"));
    EXPECT_EQ(subFiles, (Strings{"inner.txt"}));
    EXPECT_EQ(backUp, root.string());
    EXPECT_EQ(inZeta, inRoot("Zeta"));
    EXPECT_EQ(answer.lReturn, LONG(DID_CANCEL));
}

TEST_F(FileDialogTest, ALongFolderPathShowsItsEnd) {
    fs::path deep = root;
    // Each level adds a slash and 27 characters, so eight levels make 8 * 28 = 224 characters
    // below the root, meant to be too long for the line.
    for (int i = 0; i < 8; ++i) deep /= "a-rather-long-folder-name-" + std::to_string(i);
    fs::create_directories(deep);
    std::string shownFolder;
    LONG lineWidth = 0, textWidth = 0;
    step([&] {
        shownFolder = text(Layout::kFolderText);
        HWND line = driver->control(dialog(), Layout::kFolderText);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(line, &rect);
        lineWidth = rect.xRight;
        // Measures the text in the line's own presentation space, so that the width is that of the
        // text shown.
        HPS hps = WinGetPS(line);
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(hps, LONG(shownFolder.size()), shownFolder.data(), TXTBOX_COUNT, box);
        WinReleasePS(hps);
        textWidth = box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
        driver->press(dialog(), DID_CANCEL);
    });
    run(FDS_OPEN_DIALOG, (deep / "*.*").string());

    EXPECT_EQ(shownFolder.substr(0, 4), ".../") << shownFolder;
    // Dropping three characters removes the dots and keeps the slash, so what is left must be a
    // true end of the path that starts at a folder boundary.
    EXPECT_TRUE(deep.string().ends_with(shownFolder.substr(3)));
    EXPECT_TRUE(shownFolder.ends_with("/a-rather-long-folder-name-7"));
    EXPECT_LE(textWidth, lineWidth);
}

TEST_F(FileDialogTest, ATypedFolderIsEnteredAndATypedPatternFiltersTheFiles) {
    Strings filtered;
    std::string label, folder;
    typeStep("*.TXT");
    enterStep();
    step([&] {
        filtered = items(Layout::kFileList);
        label = text(Layout::kFileLabel);
    });
    // Typed without emptying the field, so the test also relies on new text replacing the pattern
    // entered before.
    typeStep("sub");
    enterStep();
    step([&] {
        folder = text(Layout::kFolderText);
        driver->press(dialog(), DID_CANCEL);
    });
    run(FDS_OPEN_DIALOG, inRoot(""));

    // README is gone because it has no .txt at its end.
    EXPECT_EQ(filtered, (Strings{"alpha.txt", "Beta.TXT", "notes9.txt", "notes10.txt"}))
        << "patterns ignore case";
    EXPECT_EQ(label, "F~iles (*.TXT):");
    EXPECT_EQ(folder, inRoot("sub"));
}

// The dialog reports a folder it cannot read and lets the user go elsewhere: one whose
// permissions forbid reading, and one removed after it was listed.
TEST_F(FileDialogTest, AFolderThatCannotBeReadIsReportedAndLeft) {
    fs::permissions(root / "locked", fs::perms::none);
    WithoutAccessOverride asAnyUser;
    // Tries the folder directly first. If it still opens, the permissions do not bind this process
    // and the test could prove nothing, so it is skipped.
    std::error_code error;
    fs::directory_iterator probe(root / "locked", error);
    if (!error) GTEST_SKIP() << "this process reads folders whatever their permissions";
    // Made before the dialog opens, so that it is listed, and removed only in the step that
    // double-clicks it; the row is then still there but the folder is not.
    fs::create_directories(root / "vanishing");

    struct Seen {
        std::string status;
        Strings folders, files;
    };
    Seen locked, vanished, back;
    auto look = [this](Seen& seen) {
        // The values follow the order of Seen's members: status, folders, files.
        seen = {text(Layout::kStatusText), items(Layout::kFolderList), items(Layout::kFileList)};
    };
    step([&] { clickRow(Layout::kFolderList, "locked", true); });
    step([&] {
        look(locked);
        clickRow(Layout::kFolderList, "..", true);
    });
    step([&] {
        fs::remove(root / "vanishing");
        clickRow(Layout::kFolderList, "vanishing", true);
    });
    step([&] {
        look(vanished);
        clickRow(Layout::kFolderList, "..", true);
    });
    step([&] {
        look(back);
        driver->press(dialog(), DID_CANCEL);
    });
    run(FDS_OPEN_DIALOG, inRoot("*.*"));

    EXPECT_EQ(locked.status, "This folder cannot be read: Permission denied.");
    EXPECT_EQ(locked.folders, (Strings{".."}));
    EXPECT_TRUE(locked.files.empty());
    EXPECT_EQ(vanished.status, "This folder cannot be read: No such file or directory.");
    EXPECT_EQ(vanished.folders, (Strings{".."}));
    // Back in a readable folder the message must be gone and the five files of SetUp listed again.
    EXPECT_EQ(back.status, "");
    EXPECT_EQ(back.files.size(), 5u);
}

TEST_F(FileDialogTest, CancelLeavesTheCallersTextAsItWas) {
    typeStep("alpha.txt");
    step([&] { user->key(VK_ESC); });
    // The start is a bare pattern, so an answer that was completed to a full path or replaced by
    // the typed name would show. The size passed is the platform's record size, not that of the
    // whole FILEDLG.
    Answer answer = run(FDS_OPEN_DIALOG, "*.txt", FILEDLG_PLATFORM_SIZE);
    EXPECT_NE(answer.hwnd, 0u) << "the platform's record size is taken";
    EXPECT_EQ(answer.lReturn, LONG(DID_CANCEL));
    EXPECT_EQ(answer.fullFile, "*.txt");
}

TEST_F(FileDialogTest, SaveAsAsksBeforeReplacingAFile) {
    std::string offered, question;
    bool stillUp = false;
    // OK is clicked twice. The first time the question is answered with No and the file dialog
    // must come back, the second time with Yes and it must end. Each answer is a step of its own,
    // because the box is up only after the click has been handled.
    step([&] {
        offered = text(Layout::kNameField);
        clickButton(DID_OK);
    });
    step([&] {
        question = driver->messageText(dialog());
        driver->press("No");
    });
    step([&] {
        // After No the active dialog must be the file dialog again, known by its caption and by
        // not being a message box.
        stillUp = !driver->isMessageBox(dialog()) && driver->caption(dialog()) == "Save As";
        clickButton(DID_OK);
    });
    step([&] { driver->press("Yes"); });
    Answer answer = run(FDS_SAVEAS_DIALOG, inRoot("alpha.txt"));

    EXPECT_EQ(offered, "alpha.txt");
    EXPECT_EQ(question, inRoot("alpha.txt") + " already exists.\nDo you want to replace it?");
    EXPECT_TRUE(stillUp) << "No keeps the dialog open";
    EXPECT_EQ(answer.lReturn, LONG(DID_OK));
    EXPECT_EQ(answer.fullFile, inRoot("alpha.txt"));
    ASSERT_EQ(driver->messageBoxes().size(), 2u);
    EXPECT_EQ(driver->messageBoxes()[1].answer, ULONG(MBID_YES));
}

// Names come from the file system as UTF-8 and go out in code page 850; a name the code page
// cannot hold is left out rather than shown (and answered) as another name.
// Names show in code page 850, but what the dialog answers is the file system's own bytes, so
// that the name always opens the file picked.
TEST_F(FileDialogTest, NamesShowInCodePage850AndAnswerTheFileSystemsBytes) {
    // Clears away what SetUp made, so that the list can hold only the names created here.
    fs::remove_all(root);
    fs::create_directories(root);
    touch(root / "caf\xC3\xA9.txt");               // é, which the code page has
    touch(root / "\xE6\x97\xA5\xE6\x9C\xAC.txt");  // two CJK characters, which it lacks
    touch(root / "raw\xFF.txt");                   // not UTF-8 at all
    // TearDown sets the permissions of this folder and would throw if it were missing.
    fs::create_directories(root / "locked");
    Strings files;
    std::string status;
    step([&] {
        files = items(Layout::kFileList);
        status = text(Layout::kStatusText);
        // The row is looked up by the text it shows, where é is the single byte 0x82 of code page
        // 850 and not the two bytes of UTF-8.
        clickRow(Layout::kFileList, "caf\x82.txt");
    });
    step([&] { clickButton(DID_OK); });
    Answer answer = run(FDS_OPEN_DIALOG, inRoot("*.*"));

    EXPECT_EQ(files, (Strings{"caf\x82.txt"}));
    // The two are the CJK name and the one with the byte 0xFF, which never occurs in UTF-8.
    EXPECT_EQ(status, "2 names are not listed: the system's code page cannot write them.");
    EXPECT_EQ(answer.fullFile, inRoot("caf\xC3\xA9.txt"));
}

// A caller's name the code page cannot write shows as best it can; left as it is, it answers
// its own bytes, not those of the '?' it shows.
TEST_F(FileDialogTest, AGivenNameTheCodePageCannotWriteIsAnsweredAsGiven) {
    // A file that really bears the name shown. Were the '?' taken literally, the dialog would find
    // this file and ask whether to replace it, and the expected answer would not come.
    touch(root / "new?.txt");
    std::string shownName;
    step([&] {
        shownName = text(Layout::kNameField);
        clickButton(DID_OK);
    });
    // 0xE9 followed by a dot is not valid UTF-8, so the name has no exact form in the code page.
    Answer answer = run(FDS_SAVEAS_DIALOG, inRoot("new\xE9.txt"));
    EXPECT_EQ(shownName, "new?.txt");
    EXPECT_EQ(answer.lReturn, LONG(DID_OK));
    EXPECT_EQ(answer.fullFile, inRoot("new\xE9.txt"));
}

// Only a file opens as a text: a pipe in the list would invite a wait for a peer.
TEST_F(FileDialogTest, PipesAndDevicesAreNotListed) {
    ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0644), 0);
    // The link itself is neither file nor device; it is left out for what it leads to, the
    // character device /dev/null.
    fs::create_symlink("/dev/null", root / "device");
    Strings files;
    step([&] {
        files = items(Layout::kFileList);
        clickButton(DID_CANCEL);
    });
    run(FDS_OPEN_DIALOG, inRoot("*.*"));
    EXPECT_EQ(files, (Strings{"alpha.txt", "Beta.TXT", "notes9.txt", "notes10.txt", "README"}));
}

TEST_F(FileDialogTest, BadRecordsAreRefusedAndLeftAlone) {
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, nullptr), 0u);

    FILEDLG record{};
    std::strcpy(record.szFullFile, "*.*");
    struct Bad {
        const char* description;
        ULONG cbSize;
        ULONG fl;
        PFNWP procedure;
    };
    const Bad cases[] = {
        {"no size", 0, FDS_OPEN_DIALOG, nullptr},
        {"a size of neither record", sizeof(FILEDLG) - 4, FDS_OPEN_DIALOG, nullptr},
        {"open and save at once", sizeof(FILEDLG), FDS_OPEN_DIALOG | FDS_SAVEAS_DIALOG, nullptr},
        {"an unknown flag", sizeof(FILEDLG), FDS_OPEN_DIALOG | 0x8000, nullptr},
        {"a dialog procedure", sizeof(FILEDLG), FDS_OPEN_DIALOG, WinDefDlgProc},
    };
    // Every case sets all three fields, so nothing carries over from the one before. No steps are
    // queued, as a refused record must return 0 without opening a dialog.
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.description);
        record.cbSize = bad.cbSize;
        record.fl = bad.fl;
        record.pfnDlgProc = bad.procedure;
        EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, &record), 0u);
        EXPECT_STREQ(record.szFullFile, "*.*");
        EXPECT_EQ(driver->activeDialog(), 0u) << "no dialog was left behind";
    }
    record = FILEDLG{};
    record.cbSize = sizeof record;
    std::memset(record.szFullFile, 'a', CCHMAXPATH);
    EXPECT_EQ(WinFileDlg(HWND_DESKTOP, 0, &record), 0u) << "a name without its end";
}

TEST_F(FileDialogTest, AFolderOfTenThousandFilesIsListedWholeAndInOrder) {
    constexpr int kFiles = 10000;
    fs::create_directories(root / "many");
    for (int i = 0; i < kFiles; ++i) touch(root / "many" / ("file" + std::to_string(i) + ".txt"));
    std::size_t listed = 0;
    std::string first, last;
    // The clock starts after the files are made and is read first thing in the step, so neither
    // creating them nor fetching the rows counts as time to show.
    auto started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration toShow{};
    step([&] {
        toShow = std::chrono::steady_clock::now() - started;
        Strings files = items(Layout::kFileList);
        listed = files.size();
        first = files.front(), last = files.back();
        driver->press(dialog(), DID_CANCEL);
    });
    run(FDS_OPEN_DIALOG, inRoot("many/*.*"));

    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(toShow).count();
    auto readStart = std::chrono::steady_clock::now();
    // Reads the folder once more without a dialog, so that the two times can be told apart. Both
    // are only printed; no limit is checked, so a slow machine does not fail the test.
    dialogs::FileDialogListing::read(root / "many");
    auto readMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - readStart)
                      .count();
    std::cout << "[ measured ] a folder of " << kFiles << " files: shown in " << ms
              << " ms; reading and sorting it alone " << readMs << " ms\n";
    EXPECT_EQ(listed, std::size_t(kFiles));
    EXPECT_EQ(first, "file0.txt");
    EXPECT_EQ(last, "file9999.txt");
}

TEST(FileDialogPatternTest, MatchesAsThePlatformsPatternsDo) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern must cover the whole name, so "*.txt" refuses "notes.txt.bak". In "a*b*c" the
    // stars take "xx" and "yy" of "axxbyyc", while "axxbyy" fails for want of a final c. A
    // semicolon separates alternatives, of which one is enough, and an empty pattern takes any
    // name.
    const Case cases[] = {
        {"*.*", "README", true},      {"*.*", ".profile", true},
        {"*.txt", "NOTES.TXT", true}, {"*.txt", "notes.txt.bak", false},
        {"?.c", "a.c", true},         {"?.c", "ab.c", false},
        {"a*b*c", "axxbyyc", true},   {"a*b*c", "axxbyy", false},
        {"*.c;*.h", "x.h", true},     {"*.c;*.h", "x.cpp", false},
        {"", "anything", true},       {"\x80*", "\x87t\x82", true},  // Ç folds to ç
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialogs::FileDialogPattern(c.pattern).matches(c.name), c.matches)
            << c.pattern << " / " << c.name;
    }
}

}  // namespace
}  // namespace pm::testing
