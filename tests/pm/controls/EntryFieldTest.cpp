/*
 * Drives a real entry field with scripted keys, mouse and clipboard, and checks its text,
 * selection, pixels and the messages its owner receives. Tests start from a focused field made by
 * the fixture helper, feed it input through the scripted user, and run the queue until idle before
 * they look at the result. Settings and queries go straight to the window as sent messages
 * instead. The clipboard, the beep count and the focus are state shared with the fixture, so
 * several expectations build on the steps before them.
 */
#include <chrono>
#include <string>
#include <thread>

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

using E = Expected;
using display::ModCtrl;
using display::ModShift;

class EntryFieldTest : public ControlsTest {
  protected:
    // The focus is set and the queue drained before returning, so typing can start at once. A spy
    // installed before this call therefore sees EN_SETFOCUS first.
    HWND field(PCSZ text = "", ULONG style = ES_MARGIN | ES_AUTOSCROLL, USHORT id = 100) {
        HWND hwnd = control(WC_ENTRYFIELD, text, style, 20, 20, 200, 16, id);
        WinSetFocus(HWND_DESKTOP, hwnd);
        user->runUntilIdle();
        return hwnd;
    }
    // The two ends come back lower offset first, whichever way the selection was made:
    // Ctrl+Shift+Left from 15 to 10 reads as {10, 15}.
    std::pair<USHORT, USHORT> selection(HWND hwnd) {
        MRESULT sel = WinSendMsg(hwnd, EM_QUERYSEL, nullptr, nullptr);
        return {SHORT1FROMMR(sel), SHORT2FROMMR(sel)};
    }
    // This is a sent message, so the tests run pending keystrokes to idle before calling it; keys
    // still waiting would act on the new selection.
    void select(HWND hwnd, USHORT first, USHORT last) {
        WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(first, last), nullptr);
    }
    std::string clipboard() { return user->screen().systemClipboard(); }
    // The x of the boundary before character n of the field's text, in the field's window.
    LONG boundaryX(HWND hwnd, const char* text, LONG n) {
        HPS hps = WinGetPS(hwnd);
        POINTL box[TXTBOX_COUNT];
        // TXTBOX_CONCAT is the point where the next character would start, so measuring the first
        // n characters gives the left edge of character n. Adding 3 skips the field's margin. The
        // result holds only while the field is not scrolled and draws with the font of this
        // presentation space.
        GpiQueryTextBox(hps, n, text, TXTBOX_COUNT, box);
        WinReleasePS(hps);
        return 3 + box[TXTBOX_CONCAT].x;
    }
};

TEST_F(EntryFieldTest, TypingChangesTheTextAndTellsTheOwnerEachTime) {
    auto spy = ownerSpy();
    HWND hwnd = field();
    user->type("ab");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "ab");
    EXPECT_TRUE(spy->matches({{owner, WM_CONTROL, E::Sent | E::Param1 | E::Param2,
                               MPFROM2SHORT(100, EN_SETFOCUS), MPFROMHWND(hwnd)},
                              {owner, WM_CONTROL, E::Param1, MPFROM2SHORT(100, EN_CHANGE)},
                              {owner, WM_CONTROL, E::Param1, MPFROM2SHORT(100, EN_CHANGE)}}));
    // Asking also resets the changed state, which is why the same query answers false the second
    // time.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, EM_QUERYCHANGED, nullptr, nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(hwnd, EM_QUERYCHANGED, nullptr, nullptr)));
    spy->clear();
    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_TRUE(spy->matches({{owner, WM_CONTROL, E::Param1, MPFROM2SHORT(100, EN_KILLFOCUS)}}));
}

TEST_F(EntryFieldTest, KeysMoveSelectAndEdit) {
    HWND hwnd = field("hello big world");
    struct Step {
        USHORT key;
        unsigned modifiers;
        std::string text;
        std::pair<USHORT, USHORT> selection;
    };
    // The steps build on each other, so their order matters. Ctrl+Shift+Left from 15 selects
    // "world" as 10 to 15, Delete leaves "hello big " with the cursor at 10, and Backspace takes
    // the space. A plain Left then collapses the selection 6 to 7 to its start, leaving the cursor
    // before the "b" that the overtyped "B" replaces.
    for (const Step& s :
         {Step{VK_END, 0, "hello big world", {15, 15}},
          Step{VK_LEFT, ModCtrl | ModShift, "hello big world", {10, 15}},
          Step{VK_DELETE, 0, "hello big ", {10, 10}}, Step{VK_BACKSPACE, 0, "hello big", {9, 9}},
          Step{VK_HOME, 0, "hello big", {0, 0}}, Step{VK_RIGHT, ModCtrl, "hello big", {6, 6}},
          Step{VK_RIGHT, ModShift, "hello big", {6, 7}}, Step{VK_LEFT, 0, "hello big", {6, 6}},
          Step{VK_INSERT, 0, "hello big", {6, 6}}}) {
        user->key(s.key, s.modifiers);
        user->runUntilIdle();
        EXPECT_EQ(textOf(hwnd), s.text) << "after key " << s.key;
        EXPECT_EQ(selection(hwnd), s.selection) << "after key " << s.key;
    }
    user->type("B");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "hello Big") << "Insert switched to overtype";
}

TEST_F(EntryFieldTest, ThePlatformsAndTheCommonClipboardKeysCutCopyAndPaste) {
    HWND hwnd = field("one two");
    select(hwnd, 0, 3);
    user->key(VK_INSERT, ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(clipboard(), "one");
    // End drops the selection first; otherwise the paste would replace the copied "one" instead of
    // adding it after "two".
    user->key(VK_END);
    user->key(VK_INSERT, ModShift);
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "one twoone");
    select(hwnd, 0, 4);
    user->key(VK_DELETE, ModShift);
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "twoone");
    EXPECT_EQ(clipboard(), "one ");
    select(hwnd, 3, 6);
    user->chord('x', ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "two");
    EXPECT_EQ(clipboard(), "one");
    select(hwnd, 0, 3);
    user->chord('c', ModCtrl);
    user->key(VK_HOME);
    user->chord('v', ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "twotwo");
    user->screen().setSystemClipboard("first line\nsecond");
    // The selection covers the whole "twotwo", so the pasted first line replaces it rather than
    // joining it.
    WinSendMsg(hwnd, EM_SETSEL, MPFROM2SHORT(0, 6), nullptr);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, EM_PASTE, nullptr, nullptr)));
    EXPECT_EQ(textOf(hwnd), "first line") << "one line takes only the first line";
}

TEST_F(EntryFieldTest, TheLimitStopsTypingWithABeepUnlessTheOwnerRaisesIt) {
    HWND hwnd = field();
    user->type(std::string(40, 'x'));
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd).size(), 32u) << "the default limit";
    // One beep for each refused character: 40 typed, 32 taken, 8 left over.
    EXPECT_EQ(user->beepCount(), 8u);
    WinSetWindowText(hwnd, "");
    WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(2), nullptr);
    // An empty optional leaves other notifications to the usual handling. For EN_OVERFLOW the
    // limit goes from 2 to 3 and TRUE tells the field that there is room now, so "c" is taken and
    // the beep count stays at 8.
    onOwner(WM_CONTROL, [&](MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        if (SHORT2FROMMP(mp1) != EN_OVERFLOW) return std::nullopt;
        WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
        return MRFROMLONG(TRUE);
    });
    user->type("abc");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "abc");
    EXPECT_EQ(user->beepCount(), 8u);
    WinSetWindowText(hwnd, "a longer text set by the program than the limit");
    EXPECT_EQ(textOf(hwnd), "a longer text set by the program than the limit")
        << "nothing set is lost";
}

TEST_F(EntryFieldTest, AReadOnlyFieldCopiesButNeverChanges) {
    HWND hwnd = field("fixed", ES_MARGIN | ES_READONLY);
    select(hwnd, 0, 5);
    user->type("x");
    user->key(VK_BACKSPACE);
    user->chord('x', ModCtrl);
    user->chord('v', ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "fixed");
    EXPECT_EQ(clipboard(), "") << "cut copies nothing when it cannot delete";
    user->chord('c', ModCtrl);
    user->runUntilIdle();
    EXPECT_EQ(clipboard(), "fixed");
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, EM_QUERYREADONLY, nullptr, nullptr)));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwnd, EM_SETREADONLY, MPFROMSHORT(FALSE), nullptr)));
    // The selection 0 to 5 has survived the refused edits and the copy, so the first character
    // typed after unlocking replaces the whole of "fixed".
    user->type("!");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "!");
}

TEST_F(EntryFieldTest, KeysTheFieldDoesNotUseGoToTheDialog) {
    field("text");
    MessageSpy spy;
    spy.watch(owner);
    for (USHORT key : {VK_NEWLINE, VK_TAB, VK_UP, VK_DOWN, VK_ESC}) user->key(key);
    user->runUntilIdle();
    size_t keyDowns = 0;
    for (const SpiedMessage& m : spy.messages()) {
        // A key's release is a WM_CHAR too, so releases are left out to count one message per key.
        if (m.msg == WM_CHAR && !(SHORT1FROMMP(m.mp1) & KC_KEYUP)) ++keyDowns;
    }
    EXPECT_EQ(keyDowns, 5u);
}

TEST_F(EntryFieldTest, TheMousePlacesTheCursorDragsASelectionAndDoubleClicksAWord) {
    const char* text = "alpha beta";
    HWND hwnd = field(text);
    // The focus is taken away first, so that the check after the click shows the click brought it
    // back.
    WinSetFocus(HWND_DESKTOP, owner);
    user->click(hwnd, boundaryX(hwnd, text, 2), 8);
    user->runUntilIdle();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
    EXPECT_EQ(selection(hwnd), (std::pair<USHORT, USHORT>{2, 2}));
    user->drag(hwnd, {boundaryX(hwnd, text, 1), 8}, {boundaryX(hwnd, text, 4), 8});
    user->runUntilIdle();
    EXPECT_EQ(selection(hwnd), (std::pair<USHORT, USHORT>{1, 4}));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), 0u);
    user->doubleClick(hwnd, boundaryX(hwnd, text, 8), 8);
    user->runUntilIdle();
    EXPECT_EQ(selection(hwnd), (std::pair<USHORT, USHORT>{6, 10}));
}

TEST_F(EntryFieldTest, AFieldWithAMarginIsWhiteInsideASunkenBorderAroundItsGivenRectangle) {
    HWND hwnd = field("selected", ES_MARGIN);
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    // The margin adds 3 pixels on each side of the requested rectangle: x is 20 - 3 = 17 and the
    // height 16 + 2 * 3 = 22. The width becomes 206, which makes x = 205 the last column.
    EXPECT_EQ(swp.x, 17);
    EXPECT_EQ(swp.cy, 22);
    select(hwnd, 0, 8);
    Snapshot shot(*user);
    EXPECT_EQ(shot.pixel(hwnd, 0, 10), kDarkGrey);
    EXPECT_EQ(shot.pixel(hwnd, 1, 10), kBlack);
    EXPECT_EQ(shot.pixel(hwnd, 205, 0), kWhite);
    EXPECT_EQ(shot.pixel(hwnd, 190, 11), kWhite);
    EXPECT_EQ(shot.pixel(hwnd, 4, 4), kDarkBlue) << "the focused selection is highlighted";
    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_EQ(Snapshot(*user).pixel(hwnd, 4, 4), kWhite);
}

// Validation as programs do it: the keystroke is let through, and a text that fails is put back.
PFNWP fieldProcedure = nullptr;
// The original procedure runs between the two reads, so a failing text is in the field for a
// moment before the old one returns. The result is checked rather than the key, and as a "5" does
// not stay in the text, the key's release finds nothing to reject and does not beep again. The
// buffers hold 63 characters, enough for the default limit of 32.
MRESULT rejectFives(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_CHAR) return fieldProcedure(hwnd, msg, mp1, mp2);
    char before[64], after[64];
    WinQueryWindowText(hwnd, sizeof before, before);
    MRESULT result = fieldProcedure(hwnd, msg, mp1, mp2);
    WinQueryWindowText(hwnd, sizeof after, after);
    if (std::string(after).find('5') != std::string::npos) {
        WinSetWindowText(hwnd, before);
        WinAlarm(HWND_DESKTOP, WA_ERROR);
    }
    return result;
}

TEST_F(EntryFieldTest, ATextPutBackAfterARejectedKeyKeepsTheCursorWhereTheTypingWas) {
    HWND hwnd = field();
    fieldProcedure = WinSubclassWindow(hwnd, rejectFives);
    user->type("1253");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "123");
    EXPECT_EQ(user->beepCount(), 1u);
    // Left moves the cursor from 3 to 2. The rejected "5" must leave it there, or the "4" would
    // not land between "2" and "3".
    user->key(VK_LEFT);
    user->type("5");
    user->type("4");
    user->runUntilIdle();
    EXPECT_EQ(textOf(hwnd), "1243");
}

TEST_F(EntryFieldTest, TheCursorBlinksWhileTheFieldHasTheFocus) {
    HWND hwnd = field("text");
    user->key(VK_END);
    LONG x = boundaryX(hwnd, "text", 4);
    Snapshot shown(*user);
    EXPECT_EQ(shown.pixel(hwnd, x, 11), kBlack);
    // The cursor rate is half a second; after a little more the cursor has gone once.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Snapshot hidden(*user);
    EXPECT_EQ(hidden.pixel(hwnd, x, 11), kWhite);
    WinSetFocus(HWND_DESKTOP, owner);
    // About 1200 milliseconds have now passed since the cursor was shown. A cursor still blinking
    // every 500 would have changed twice and be black again, so white shows that the blinking
    // ended with the focus.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Snapshot(*user).pixel(hwnd, x, 11), kWhite) << "no cursor without the focus";
}

TEST_F(EntryFieldTest, ALongTextScrollsToKeepTheCursorInView) {
    HWND hwnd = field();
    // Without a higher limit the field would stop at 32 characters, and the check for a first
    // visible character beyond 50 could not pass.
    WinSendMsg(hwnd, EM_SETTEXTLIMIT, MPFROMSHORT(200), nullptr);
    user->type(std::string(100, 'w'));
    user->runUntilIdle();
    SHORT first = SHORT(SHORT1FROMMR(WinSendMsg(hwnd, EM_QUERYFIRSTCHAR, nullptr, nullptr)));
    EXPECT_GT(first, 50);
    user->key(VK_HOME);
    user->runUntilIdle();
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(hwnd, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 0);
}

}  // namespace
}  // namespace pm::testing
