// A person editing in the editor: typing, the editing and cursor keys, selecting with Shift,
// the clipboard keys (which go through the editor's own MLM_ messages), undo, the mouse, the
// wheel and the notifications the owner hears meanwhile.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pm/controls/Clipboard.h"
#include "tests/pm/controls/MleFixture.h"

namespace pm::testing {
namespace {

using display::ModAlt;
using display::ModCtrl;
using display::ModShift;

// One key press. A key that yields a character carries both codes, as {VK_NEWLINE, 0, '\r'}, while
// a letter with Ctrl has no virtual key and is written {0, ModCtrl, 'c'}.
struct Stroke {
    USHORT virtualKey = 0;
    unsigned modifiers = 0;
    std::uint8_t character = 0;
};

class MleEditingTest : public MleTest {
  protected:
    void SetUp() override {
        MleTest::SetUp();
        WinSetFocus(HWND_DESKTOP, mle);
        user->runUntilIdle();
        // Gaining the focus is itself notified, so the list is cleared last and a test finds only
        // what its own actions caused.
        notifications.clear();
    }
    void typeIn(std::string_view text) {
        user->type(text);
        user->runUntilIdle();
    }
    void press(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) user->key(s.virtualKey, s.modifiers, s.character);
        user->runUntilIdle();
    }
    std::string lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    }
};

TEST_F(MleEditingTest, TypingAndTheEditingKeys) {
    // Left puts the cursor before the "o", so the "l" makes "Hello". On the second line Home and
    // Delete remove the tab, Right passes the "w", the "o" makes "world", and Backspace at the end
    // leaves "worl".
    typeIn("Helo");
    press({{VK_LEFT}});
    typeIn("l");
    press({{VK_END}, {VK_NEWLINE, 0, '\r'}, {VK_TAB, 0, '\t'}});
    typeIn("wrld");
    press({{VK_HOME}, {VK_DELETE}, {VK_RIGHT}});
    typeIn("o");
    press({{VK_END}, {VK_BACKSPACE, 0, 8}});
    user->runUntilIdle();
    EXPECT_EQ(exportFile(), "Hello\r\nworl") << "Home went to the line start, Delete took the tab";
}

TEST_F(MleEditingTest, WithIgnoreTabTheTabKeyIsLeftToTheParent) {
    makeMle(MLS_IGNORETAB);
    // makeMle() has made another editor, so the focus given in SetUp has to be given again.
    WinSetFocus(HWND_DESKTOP, mle);
    MessageSpy spy;
    spy.watch(owner);
    press({{VK_TAB, 0, '\t'}});
    EXPECT_EQ(sendLong(MLM_QUERYTEXTLENGTH), 0);
    auto messages = spy.messages();
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const SpiedMessage& m) {
        // Key releases are left out, since only the press shows that Tab was passed on.
        return m.msg == WM_CHAR && !(SHORT1FROMMP(m.mp1) & KC_KEYUP);
    })) << "the key went on to the editor's parent";
}

TEST_F(MleEditingTest, ATypedBreakTakesTheFormOfTheTextsFirstBreak) {
    // The first break is a lone LF and decides, although a CR LF follows it. The second text has
    // no break to follow and gets CR LF.
    importFile("a\nb\r\nc");
    press({{VK_END, ModCtrl}, {VK_NEWLINE, 0, '\r'}});
    EXPECT_EQ(exportFile(), "a\nb\r\nc\n");
    importFile("no break yet");
    press({{VK_END}, {VK_ENTER, 0, '\r'}});
    EXPECT_EQ(exportFile(), "no break yet\r\n");
}

TEST_F(MleEditingTest, CodePageBytesAreTypedAsTheyAre) {
    typeIn("\x84\x94\x81 \xE1");  // a, o, u umlaut and sharp s in code page 850
    EXPECT_EQ(exportFile(), "\x84\x94\x81 \xE1");
}

TEST_F(MleEditingTest, InsertTogglesOvertype) {
    importFile("abc\r\nd");
    // "XY" replaces "ab". At the line end "Z" has nothing to replace but the break, so it is
    // inserted, and after the second Insert key "!" is inserted as well.
    press({{VK_INSERT}});
    typeIn("XY");
    press({{VK_END}});
    typeIn("Z");
    press({{VK_INSERT}});
    typeIn("!");
    EXPECT_EQ(exportFile(), "XYcZ!\r\nd") << "overtype stops at the line end";
}

// The expected ends are the lower offset, the higher offset, the anchor and the cursor. {17, 22,
// 22, 17} is thus a selection made backwards from 22 to 17.
struct NavigationCase {
    const char* name;
    LONG anchor;
    LONG cursor;
    std::vector<Stroke> strokes;
    SelectionEnds expected;
};

class MleNavigation : public MleEditingTest,
                      public ::testing::WithParamInterface<NavigationCase> {};

// "alpha beta" 0-9, break 10, "gamma" 11-15, break 16, "delta epsilon" 17-29, end 30.
TEST_P(MleNavigation, MovesTheCursorAndSelects) {
    const NavigationCase& c = GetParam();
    // A break takes one position although it is two bytes in the file, so "gamma" starts at 11 and
    // not at 12.
    importFile("alpha beta\r\ngamma\r\ndelta epsilon");
    select(c.anchor, c.cursor);
    press(c.strokes);
    EXPECT_EQ(selection(), c.expected);
}

// Plain arrows on a selection go to its end on that side and not one further: from 2 to 5 Left
// gives 2, and from 5 to 2 Right gives 5. Ctrl+Right stops at the line end, 10, before a second
// press crosses the break to 11.
INSTANTIATE_TEST_SUITE_P(
    Keys, MleNavigation,
    ::testing::Values(
        NavigationCase{"Right", 0, 0, {{VK_RIGHT}}, {1, 1, 1, 1}},
        NavigationCase{"RightOverTheBreak", 10, 10, {{VK_RIGHT}}, {11, 11, 11, 11}},
        NavigationCase{
            "ShiftRightSelects", 0, 0, {{VK_RIGHT, ModShift}, {VK_RIGHT, ModShift}}, {0, 2, 0, 2}},
        NavigationCase{"LeftCollapsesASelection", 2, 5, {{VK_LEFT}}, {2, 2, 2, 2}},
        NavigationCase{"RightCollapsesASelection", 5, 2, {{VK_RIGHT}}, {5, 5, 5, 5}},
        NavigationCase{"CtrlRightByWords", 0, 0, {{VK_RIGHT, ModCtrl}}, {6, 6, 6, 6}},
        NavigationCase{"CtrlRightToTheLineEnd", 6, 6, {{VK_RIGHT, ModCtrl}}, {10, 10, 10, 10}},
        NavigationCase{"CtrlRightOverTheBreak", 10, 10, {{VK_RIGHT, ModCtrl}}, {11, 11, 11, 11}},
        NavigationCase{
            "CtrlLeftByWords", 9, 9, {{VK_LEFT, ModCtrl}, {VK_LEFT, ModCtrl}}, {0, 0, 0, 0}},
        NavigationCase{
            "CtrlShiftLeftSelectsAWord", 22, 22, {{VK_LEFT, ModCtrl | ModShift}}, {17, 22, 22, 17}},
        NavigationCase{"Home", 14, 14, {{VK_HOME}}, {11, 11, 11, 11}},
        NavigationCase{"End", 12, 12, {{VK_END}}, {16, 16, 16, 16}},
        NavigationCase{"ShiftEnd", 2, 2, {{VK_END, ModShift}}, {2, 10, 2, 10}},
        NavigationCase{"CtrlHome", 20, 20, {{VK_HOME, ModCtrl}}, {0, 0, 0, 0}},
        NavigationCase{"CtrlShiftEnd", 20, 20, {{VK_END, ModCtrl | ModShift}}, {20, 30, 20, 30}},
        NavigationCase{"DownFromALineStart", 0, 0, {{VK_DOWN}}, {11, 11, 11, 11}},
        NavigationCase{"UpOnTheFirstLineStays", 3, 3, {{VK_UP}}, {3, 3, 3, 3}},
        NavigationCase{"CtrlA", 5, 5, {{0, ModCtrl, 'a'}}, {0, 30, 0, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MleEditingTest, UpAndDownKeepTheColumnAcrossAShortLine) {
    importFile("alpha beta\r\nx\r\nalpha beta");
    select(10, 10);
    press({{VK_DOWN}});
    // The middle line runs from 11 to 12, so the cursor stops at its end. The third line starts at
    // 13, and reaching 23 there shows that column 10 was remembered and not replaced by column 1.
    EXPECT_EQ(selection().cursor, 12);
    press({{VK_DOWN}});
    EXPECT_EQ(selection().cursor, 23);
    press({{VK_UP, ModShift}, {VK_UP, ModShift}});
    EXPECT_EQ(selection(), (SelectionEnds{10, 23, 23, 10}));
}

// A line as long as a text without breaks: places along it are remembered as the editor walks
// it, and an edit must make it forget those behind the edit. An editor that walked the line
// before the edit and one that sees the edited text afresh must agree on every place.
TEST_F(MleEditingTest, PlacesAlongALongLineFollowEdits) {
    std::string line;
    // Wide and narrow letters are mixed so that the width of a piece depends on which letters it
    // holds. An outdated place then leads to another character.
    for (int i = 0; line.size() < 30000; ++i) line += (i % 7 == 0) ? "WW" : "il";
    importFile(line + "\r\n" + line);
    // The key is sent straight to the given editor, so it needs no focus and works the same for
    // both. The return value is the cursor's offset after the move down.
    auto down = [](HWND editor, LONG from) {
        WinSendMsg(editor, MLM_SETSEL, mpLong(from), mpLong(from));
        WinSendMsg(editor, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_DOWN));
        return LONG(
            LONGFROMMR(WinSendMsg(editor, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), nullptr)));
    };
    // The line is 30000 characters long and its break counts as one, so 25000 leads to 55001.
    EXPECT_EQ(down(mle, 25000), 25000 + LONG(line.size()) + 1) << "identical lines, same place";
    select(25000, 25000);  // the first line walked again, and last
    select(5000, 5000);
    // The two letters go in at 5000, before the place walked to, so what was at 25000 is now at
    // 25002.
    send(MLM_INSERT, MPFROMP("WW"));
    LONG walked = down(mle, 25002);

    std::string edited = line;
    edited.insert(5000, "WW");
    HWND fresh = WinCreateWindow(owner, WC_MLE, "", WS_VISIBLE, 0, 0, 400, 300, owner, HWND_TOP, 9,
                                 nullptr, nullptr);
    char* buffer = edited.data();
    std::string second = "\r\n" + line;
    WinSendMsg(fresh, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(ULONG(edited.size())));
    // The import moves this point on, so the second import continues behind the first. Its text
    // begins with the break that separates the two lines.
    IPT point = 0;
    WinSendMsg(fresh, MLM_IMPORT, MPFROMP(&point), MPFROMLONG(ULONG(edited.size())));
    WinSendMsg(fresh, MLM_SETIMPORTEXPORT, MPFROMP(second.data()),
               MPFROMLONG(ULONG(second.size())));
    WinSendMsg(fresh, MLM_IMPORT, MPFROMP(&point), MPFROMLONG(ULONG(second.size())));
    EXPECT_EQ(walked, down(fresh, 25002));
    // The same offset in the second line would be 25002 + 30002 + 1, or 55005. If that were the
    // result, the insertion would have had no effect on the widths and the agreement above would
    // prove little.
    EXPECT_NE(walked, 25002 + LONG(edited.size()) + 1) << "the lines differ in width now";
}

TEST_F(MleEditingTest, PageDownMovesAndScrollsByAPage) {
    importFile(lines(200));
    // The editor is 300 high, so this is the number of whole lines that fit.
    LONG rows = 300 / lineHeight();
    press({{VK_PAGEDOWN}});
    LONG line = sendLong(MLM_LINEFROMCHAR, mpLong(-1));
    // A page is one line less than fits, so one line of the old page stays in view. An argument of
    // -1 asks for the line that holds the cursor.
    EXPECT_EQ(line, rows - 1);
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), sendLong(MLM_CHARFROMLINE, mpLong(rows - 1)));
    press({{VK_PAGEUP}});
    EXPECT_EQ(sendLong(MLM_LINEFROMCHAR, mpLong(-1)), 0);
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), 0);
    press({{VK_END, ModCtrl}});
    // The last line is number 200. With 20 rows the first line shown is 181, and 181 to 200 fill
    // the window.
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), sendLong(MLM_CHARFROMLINE, mpLong(200 - rows + 1)))
        << "the last line shows at the bottom";
}

struct ClipboardKeyCase {
    const char* name;
    Stroke stroke;
    ULONG message;
};

class MleClipboardKeys : public MleEditingTest,
                         public ::testing::WithParamInterface<ClipboardKeyCase> {};

TEST_P(MleClipboardKeys, SendTheirMessageToTheEditorsOwnWindow) {
    importFile("some text");
    // The cases need a selection: Delete becomes MLM_CLEAR here because there is text selected.
    select(0, 4);
    MessageSpy spy;
    spy.watch(mle);
    press({GetParam().stroke});
    EXPECT_EQ(spy.count(mle, GetParam().message), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MleClipboardKeys,
    ::testing::Values(ClipboardKeyCase{"ShiftDelete", {VK_DELETE, ModShift}, MLM_CUT},
                      ClipboardKeyCase{"CtrlInsert", {VK_INSERT, ModCtrl}, MLM_COPY},
                      ClipboardKeyCase{"ShiftInsert", {VK_INSERT, ModShift}, MLM_PASTE},
                      ClipboardKeyCase{"DeleteWithASelection", {VK_DELETE}, MLM_CLEAR},
                      ClipboardKeyCase{"AltBackspace", {VK_BACKSPACE, ModAlt}, MLM_UNDO},
                      ClipboardKeyCase{"CtrlX", {0, ModCtrl, 'x'}, MLM_CUT},
                      ClipboardKeyCase{"CtrlC", {0, ModCtrl, 'c'}, MLM_COPY},
                      ClipboardKeyCase{"CtrlV", {0, ModCtrl, 'v'}, MLM_PASTE},
                      ClipboardKeyCase{"CtrlZ", {0, ModCtrl, 'z'}, MLM_UNDO}),
    [](const auto& info) { return std::string(info.param.name); });

// A subclass of the editor sees the keyboard's cut and can refuse it.
MRESULT refuseCut(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// A window procedure has no place for a captured value, so the procedure it replaces is kept here.
// It must be set before refuseCut passes a message on.
PFNWP editorProcedure = nullptr;
MRESULT refuseCut(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Answering here without calling the editor is what refuses the cut; all other messages go
    // through unchanged.
    if (msg == MLM_CUT) return nullptr;
    return editorProcedure(hwnd, msg, mp1, mp2);
}

TEST_F(MleEditingTest, ASubclassSeesTheKeyboardsClipboardEdits) {
    importFile("keep all");
    select(0, 4);
    editorProcedure = WinSubclassWindow(mle, refuseCut);
    press({{VK_DELETE, ModShift}});
    EXPECT_EQ(exportFile(), "keep all");
    // The refused cut has left both the text and its selection, so this copy still takes "keep",
    // which is then pasted at the end.
    press({{0, ModCtrl, 'c'}});
    press({{VK_END}});
    press({{VK_INSERT, ModShift}});
    EXPECT_EQ(exportFile(), "keep allkeep");
}

TEST_F(MleEditingTest, CutAndPasteGoThroughTheClipboardWithCrLfBreaks) {
    importFile("one\ntwo\nthree");
    // Each of "one" and "two" with its break is 4 positions long, so 0 to 8 covers both lines
    // whole.
    select(0, 8);
    press({{0, ModCtrl, 'x'}});
    EXPECT_EQ(exportFile(), "three");
    ASSERT_TRUE(WinOpenClipbrd(hab));
    // The data belongs to the clipboard, so it is read while the clipboard is open and not used
    // after the close.
    auto data = WinQueryClipbrdData(hab, CF_TEXT);
    ASSERT_NE(data, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(data), "one\r\ntwo\r\n");
    WinCloseClipbrd(hab);
    press({{VK_END}, {0, ModCtrl, 'v'}});
    EXPECT_EQ(exportFile(), "threeone\r\ntwo\r\n") << "a text without breaks takes CR LF";
    importFile("a\nb");
    press({{VK_END, ModCtrl}, {VK_INSERT, ModShift}});
    EXPECT_EQ(exportFile(), "a\nbone\ntwo\n") << "pasted breaks take the text's form";
}

TEST_F(MleEditingTest, CopyAndPasteInsideTheEditorKeepLoneCrs) {
    // The first CR and the last one are not part of a CR LF pair. Treating them as breaks on the
    // way through the clipboard would change the copy.
    importFile("a\r\r\nb\r");
    select(0, sendLong(MLM_QUERYTEXTLENGTH));
    press({{0, ModCtrl, 'c'}, {VK_END, ModCtrl}, {0, ModCtrl, 'v'}});
    EXPECT_EQ(exportFile(), "a\r\r\nb\ra\r\r\nb\r");
}

TEST_F(MleEditingTest, CutAndPasteKeepANulInsideTheText) {
    // The length is given because a string made from the literal alone would end at the NUL. The
    // system clipboard holds 12 bytes, with LF for the CR LF, and the text pasted back has 14,
    // with CR LF for both breaks.
    const std::string file("abc\0def\r\nghi\n", 13);
    importFile(file);
    select(0, sendLong(MLM_QUERYTEXTLENGTH));
    press({{VK_DELETE, ModShift}});
    EXPECT_EQ(exportFile(), "");
    EXPECT_EQ(user->screen().systemClipboard(), std::string("abc\0def\nghi\n", 12));
    press({{VK_INSERT, ModShift}});
    EXPECT_EQ(exportFile(), std::string("abc\0def\r\nghi\r\n", 14))
        << "the text had no breaks left, so the lone LF came back as CR LF";
}

// Another program that is slow to hand its text over: the test's other thread plays it, acting
// once the editor shows that it waits.
class MleSlowPasteTest : public MleEditingTest {
  protected:
    void SetUp() override {
        MleEditingTest::SetUp();
        // The platform's pointer outlives the screen of an earlier test in this process: the
        // arrow shows on both before the paste, so that what comes back after it can be told.
        WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_ARROW, FALSE));
        user->screen().setSystemClipboard("slow");
        // From here the text is held back until answerClipboard() is called, so a paste has to
        // wait for it.
        user->screen().delayClipboard();
    }
    void TearDown() override {
        // The thread uses the screen, so it must have ended before the base class takes the screen
        // down. Destroying a std::thread that is still joinable would also end the process.
        if (owner_.joinable()) owner_.join();
        user->screen().answerClipboard();
        MleEditingTest::TearDown();
    }
    // This must be called before the paste, because press() does not return while the paste waits.
    // The wait for the pointer ends after 10 seconds at the latest, and act runs even then, so a
    // failing test does not hang. Only one thread may be started until it has been joined.
    void whileThePasteWaits(std::function<void(display::HeadlessBackend&)> act) {
        owner_ = std::thread([this, act] {
            display::HeadlessBackend& screen = user->screen();
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (screen.pointerShape() != display::PointerShape::Wait &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            act(screen);
        });
    }
    static display::InputEvent keyPress(USHORT virtualKey, std::uint8_t character) {
        display::InputEvent event;
        event.kind = display::InputKind::Key;
        event.virtualKey = virtualKey;
        event.character = character;
        return event;
    }
    std::thread owner_;
};

TEST_F(MleSlowPasteTest, KeepsPaintingShowsTheWaitPointerAndTakesKeysTypedMeanwhileAfterwards) {
    importFile("text ");
    press({{VK_END, ModCtrl}});
    const auto surface = display::SurfaceId(owner);
    // The other thread writes this while the test's thread is running, hence the atomic.
    std::atomic<bool> paintedWhileWaiting{false};
    whileThePasteWaits([&](display::HeadlessBackend& screen) {
        // The count is taken before the editor is invalidated, so a higher one later means that
        // painting went on while the paste waited.
        unsigned presents = screen.presentCount(surface);
        WinInvalidateRect(mle, nullptr, FALSE);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (screen.presentCount(surface) == presents &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        paintedWhileWaiting = screen.presentCount(surface) > presents;
        // The key is queued before the clipboard answers. Finding "x" behind "slow" shows that it
        // was held back and not lost or typed first.
        screen.queueInput({keyPress(0, 'x')});
        screen.answerClipboard();
    });
    // Although the other thread is running, the paste has not begun, so this is still the pointer
    // from before the wait.
    const display::PointerShape before = user->screen().pointerShape();
    press({{0, ModCtrl, 'v'}});
    EXPECT_TRUE(paintedWhileWaiting);
    EXPECT_EQ(exportFile(), "text slowx");
    EXPECT_EQ(user->screen().pointerShape(), before) << "the pointer shown before comes back";
    auto shapes = user->screen().pointerShapesShown();
    EXPECT_NE(std::find(shapes.begin(), shapes.end(), display::PointerShape::Wait), shapes.end());
}

TEST_F(MleSlowPasteTest, EscGivesUpWithoutAFailureAndTheTextStaysAsItWas) {
    importFile("keep");
    // Here the thread does not answer the clipboard, so only Esc can end the wait.
    whileThePasteWaits(
        [](display::HeadlessBackend& screen) { screen.queueInput({keyPress(VK_ESC, 0x1B)}); });
    const display::PointerShape before = user->screen().pointerShape();
    press({{VK_INSERT, ModShift}});
    EXPECT_EQ(exportFile(), "keep");
    EXPECT_EQ(std::count(notifications.begin(), notifications.end(), MLN_CLPBDFAIL), 0);
    EXPECT_EQ(controls::Clipboard::instance().failure(), "");
    EXPECT_EQ(user->screen().pointerShape(), before) << "the pointer shown before comes back";
    // The thread is joined before the late answer is given, so both do not use the screen at once.
    // TearDown asks joinable() and then skips its own join.
    owner_.join();
    user->screen().answerClipboard();
    press({{VK_END}, {0, 0, '!'}});
    EXPECT_EQ(exportFile(), "keep!") << "what the owner sent late went nowhere";
}

TEST_F(MleEditingTest, AClipboardThatCannotBeUsedTellsTheOwnerAndChangesNothing) {
    importFile("keep\r\nthis");
    user->screen().setSystemClipboard("other");
    user->screen().failClipboard("The display is gone.");
    // Cut and copy need selected text to have something to put on the clipboard. The failed cut
    // must leave that text in place.
    select(0, 4);
    press({{0, ModCtrl, 'x'}, {0, ModCtrl, 'c'}, {VK_END, ModCtrl}, {0, ModCtrl, 'v'}});
    user->screen().failClipboard("");
    EXPECT_EQ(exportFile(), "keep\r\nthis");
    EXPECT_EQ(std::count(notifications.begin(), notifications.end(), MLN_CLPBDFAIL), 3)
        << "cut, copy and paste each";
    EXPECT_EQ(controls::Clipboard::instance().failure(), "The display is gone.");
    EXPECT_EQ(user->screen().systemClipboard(), "other");
}

TEST_F(MleEditingTest, UndoGoesBackOneStepAtATimeAndTypingRunsAreOneStep) {
    // Left ends the run of typing, so "X" is a step of its own: the text goes from "abc" to
    // "abXc", and the backspaces take "X" and "b". Three undos then give "abXc", "abc" and the
    // empty text.
    typeIn("abc");
    press({{VK_LEFT}});
    typeIn("X");
    press({{VK_BACKSPACE, 0, 8}, {VK_BACKSPACE, 0, 8}});
    EXPECT_EQ(exportFile(), "ac");
    press({{0, ModCtrl, 'z'}});
    EXPECT_EQ(exportFile(), "abXc") << "both backspaces were one step";
    press({{0, ModCtrl, 'z'}});
    EXPECT_EQ(exportFile(), "abc");
    press({{VK_BACKSPACE, ModAlt}});
    EXPECT_EQ(exportFile(), "") << "the whole run of typing was one step";
    EXPECT_EQ(sendLong(MLM_QUERYUNDO), 0);
}

TEST_F(MleEditingTest, TypingAtTheTextLimitBeepsAndTellsTheOwner) {
    send(MLM_SETTEXTLIMIT, mpLong(3));
    typeIn("abc");
    // The beeps are compared with the number so far and the list is cleared, because the first
    // three characters were typed within the limit.
    size_t beeps = user->beepCount();
    notifications.clear();
    typeIn("d");
    EXPECT_EQ(exportFile(), "abc");
    EXPECT_EQ(user->beepCount(), beeps + 1);
    EXPECT_EQ(notifications, std::vector<USHORT>{MLN_OVERFLOW});
}

TEST_F(MleEditingTest, ReadOnlyTextMovesButDoesNotChange) {
    importFile("fixed");
    send(MLM_SETREADONLY, MPFROMLONG(TRUE));
    typeIn("x");
    press({{VK_RIGHT}, {VK_DELETE}});
    EXPECT_EQ(exportFile(), "fixed");
    // The refused "x" has not moved the cursor, so Right takes it from 0 to 1 and Delete changes
    // neither text nor cursor.
    EXPECT_EQ(selection().cursor, 1);
}

TEST_F(MleEditingTest, NotificationsArriveAsTheOwnerExpects) {
    importFile("abc");
    // SetUp gave the editor the focus. It is taken away before the spy starts, so that giving it
    // back is seen as the first notification.
    WinSetFocus(HWND_DESKTOP, owner);
    user->runUntilIdle();
    MessageSpy spy;
    spy.watch(owner);
    spy.ignore(WM_PAINT);
    spy.ignore(WM_FOCUSCHANGE);
    spy.ignore(WM_SETFOCUS);
    spy.ignore(WM_CHAR);
    spy.ignore(WM_TRANSLATEACCEL);
    // Only the first parameter, with the id and the code, is compared.
    auto control = [this](USHORT code) {
        return Expected{owner, WM_CONTROL, Expected::Sent | Expected::Param1,
                        MPFROM2SHORT(kMleId, code)};
    };
    WinSetFocus(HWND_DESKTOP, mle);
    typeIn("x");
    press({{VK_RIGHT}, {VK_BACKSPACE, 0, 8}});
    WinSetFocus(HWND_DESKTOP, owner);
    user->runUntilIdle();
    // Typing and Backspace give one MLN_CHANGE each; Right changes no text and gives none.
    EXPECT_TRUE(spy.matches(
        {control(MLN_SETFOCUS), control(MLN_CHANGE), control(MLN_CHANGE), control(MLN_KILLFOCUS)}));
}

TEST_F(MleEditingTest, AClickPlacesTheCursorAndShiftClickExtends) {
    importFile("first line\r\nsecond line");
    POINTL at = pointAt(1, "sec");
    // One pixel further right lies inside the next character, near its left edge. The second line
    // starts at 11, so behind "sec" is 14.
    user->click(mle, at.x + 1, at.y);
    user->runUntilIdle();
    EXPECT_EQ(selection(), (SelectionEnds{14, 14, 14, 14}));
    // The scripted mouse carries no keys held down: the press with Shift comes as a message.
    at = pointAt(0, "fir");
    send(WM_BUTTON1DOWN, MPFROM2SHORT(USHORT(at.x + 1), USHORT(at.y)),
         MPFROM2SHORT(HT_NORMAL, KC_SHIFT));
    send(WM_BUTTON1UP, MPFROM2SHORT(USHORT(at.x + 1), USHORT(at.y)),
         MPFROM2SHORT(HT_NORMAL, KC_SHIFT));
    EXPECT_EQ(selection(), (SelectionEnds{3, 14, 14, 3}));
}

TEST_F(MleEditingTest, ADragSelectsBetweenBeginSelectAndEndSelect) {
    importFile("drag over these words");
    // The focus starts elsewhere, so that the check below shows it was the press that brought it.
    WinSetFocus(HWND_DESKTOP, owner);
    user->runUntilIdle();
    MessageSpy spy;
    spy.watch(mle);
    POINTL from = pointAt(0, "drag ");
    POINTL to = pointAt(0, "drag over th");
    user->drag(mle, {from.x + 1, from.y}, {to.x + 1, to.y});
    user->runUntilIdle();
    // "drag " has 5 characters and "drag over th" has 12, so the selection may begin and end
    // inside a word.
    EXPECT_EQ(selection(), (SelectionEnds{5, 12, 5, 12}));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), mle) << "the click gave the editor the focus";
    EXPECT_EQ(spy.count(mle, WM_BEGINSELECT), 1u);
    EXPECT_EQ(spy.count(mle, WM_ENDSELECT), 1u);
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u) << "the capture ends with the drag";
}

TEST_F(MleEditingTest, ADoubleClickSelectsTheWord) {
    importFile("one two_three four");
    POINTL at = pointAt(0, "one two_t");
    user->doubleClick(mle, at.x, at.y);
    user->runUntilIdle();
    // The underscore counts as part of the word, and the blank behind it is not selected:
    // "two_three" runs from 4 to 13.
    EXPECT_EQ(selection(), (SelectionEnds{4, 13, 4, 13}));
}

TEST_F(MleEditingTest, TheWheelScrollsThreeLinesAStep) {
    importFile(lines(100));
    user->wheel(mle, 50, 50, -2);
    user->runUntilIdle();
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), sendLong(MLM_CHARFROMLINE, mpLong(6)));
    user->wheel(mle, 50, 50, 1);
    user->runUntilIdle();
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), sendLong(MLM_CHARFROMLINE, mpLong(3)));
    EXPECT_EQ(selection().cursor, 0) << "scrolling leaves the cursor where it was";
}

TEST_F(MleEditingTest, DraggingPastTheBottomEdgeScrollsAndSelectsOn) {
    importFile(lines(200));
    POINTL from = pointAt(0, "");
    user->press(mle, from.x, from.y);
    user->runUntilIdle();
    user->moveTo(mle, 40, from.y - 30);
    // Heights count upwards from the bottom edge, so a negative one lies below the editor, here by
    // three lines.
    user->moveTo(mle, 40, -3 * lineHeight());
    // The pointer does not move again. The lines scrolled in these 300 milliseconds or more can
    // only come from a timer, which needs the queue to be run between the pauses.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        user->runUntilIdle();
    }
    LONG firstLine = sendLong(MLM_LINEFROMCHAR, mpLong(sendLong(MLM_QUERYFIRSTCHAR)));
    EXPECT_GT(firstLine, 2) << "the timer went on scrolling while the pointer stayed below";
    EXPECT_GT(sendLong(MLM_LINEFROMCHAR, mpLong(-1)), firstLine) << "and the selection followed";
    EXPECT_EQ(selection().anchor, 0);
    user->release(mle, 40, -3 * lineHeight());
    user->runUntilIdle();
    // The place is noted after the release and compared once more after a pause long enough for a
    // timer still running to scroll further.
    LONG stopped = sendLong(MLM_QUERYFIRSTCHAR);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    user->runUntilIdle();
    EXPECT_EQ(sendLong(MLM_QUERYFIRSTCHAR), stopped) << "releasing the button stops it";
}

}  // namespace
}  // namespace pm::testing
