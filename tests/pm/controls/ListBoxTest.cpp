/*
 * Drives a list box through its LM_ messages, the scripted mouse and the keyboard, and checks
 * items, selection, scrolling, notifications and pixels. The fixture's helpers wrap the messages,
 * so that tests fill a list, act on it and read it back as plain values. Mouse tests depend on
 * computed row positions, which assume a list of the default height with item 0 at the top.
 * Scripted input has to be run to idle before the list is asked about its effect.
 */
#include <string>
#include <vector>

#include "ControlsFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class ListBoxTest : public ControlsTest {
  protected:
    HWND list(ULONG style = 0, LONG cy = 120) {
        return control(WC_LISTBOX, "", style, 20, 20, 160, cy, 100);
    }
    // The reply is cut to its low 16 bits and read as signed, so that it compares equal to
    // negative answers such as LIT_NONE and LIT_ERROR. A wider reply such as an item handle must
    // not come this way: 0xBEEF would turn into -16657.
    SHORT send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return SHORT(SHORT1FROMMR(WinSendMsg(hwnd, msg, mp1, mp2)));
    }
    SHORT add(HWND hwnd, const char* text, SHORT where = LIT_END) {
        return send(hwnd, LM_INSERTITEM, MPFROMSHORT(USHORT(where)), MPFROMP(text));
    }
    void fill(HWND hwnd, int count) {
        for (int i = 0; i < count; ++i) add(hwnd, ("Item " + std::to_string(i)).c_str());
    }
    // The maximum counts the terminating zero, so 4 yields "Ban" from "Banana", and it must not
    // exceed the 64 bytes of the buffer. The "?" remains if the list writes nothing.
    std::string itemText(HWND hwnd, SHORT index, SHORT maximum = 64) {
        char buffer[64] = "?";
        send(hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(index), USHORT(maximum)), buffer);
        return buffer;
    }
    std::vector<SHORT> selected(HWND hwnd) {
        std::vector<SHORT> found;
        // Each query continues after the index it is given, so passing back the last hit walks
        // through the selection in ascending order. The loop ends when the list answers LIT_NONE,
        // which a single selection list must also do once its one item has been passed back.
        for (SHORT i = send(hwnd, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST))); i != LIT_NONE;
             i = send(hwnd, LM_QUERYSELECTION, MPFROMSHORT(USHORT(i)))) {
            found.push_back(i);
        }
        return found;
    }
    // The middle of the row of an item while the list shows its first item at the top.
    LONG rowY(HWND hwnd, SHORT index) {
        HPS hps = WinGetPS(hwnd);
        FONTMETRICS metrics;
        GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
        WinReleasePS(hps);
        LONG height = metrics.lMaxBaselineExt + 2;
        // The y axis points up, so rows are counted down from the top of a list 120 high, below a
        // border of 2. With a baseline extent of 14 a row is 16 high, and the middle of row 1 is
        // 120 - 2 - 16 - 8 = 94.
        return 120 - 2 - index * height - height / 2;
    }
    HWND scrollBarOf(HWND hwnd) { return WinQueryWindow(hwnd, QW_TOP); }
};

TEST_F(ListBoxTest, ItemsGoWhereAskedAndAreReadBack) {
    HWND hwnd = list();
    EXPECT_EQ(add(hwnd, "apple"), 0);
    EXPECT_EQ(add(hwnd, "pear"), 1);
    // Banana goes between apple and pear. A comparison by character code would put the capital B
    // first and answer 0.
    EXPECT_EQ(add(hwnd, "Banana", LIT_SORTASCENDING), 1) << "sorted without regard to case";
    EXPECT_EQ(add(hwnd, "first", 0), 0);
    EXPECT_EQ(add(hwnd, "nowhere", 9), LIT_ERROR);
    EXPECT_EQ(add(hwnd, nullptr), LIT_ERROR);
    EXPECT_EQ(send(hwnd, LM_QUERYITEMCOUNT), 4);
    EXPECT_EQ(itemText(hwnd, 2), "Banana");
    EXPECT_EQ(itemText(hwnd, 2, 4), "Ban");
    EXPECT_EQ(send(hwnd, LM_QUERYITEMTEXT, MPFROM2SHORT(7, 10), MPFROMP("")), 0);
    EXPECT_EQ(send(hwnd, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(3)), 4);
    EXPECT_EQ(send(hwnd, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(4)), LIT_ERROR);
    EXPECT_TRUE(send(hwnd, LM_SETITEMTEXT, MPFROMSHORT(3), MPFROMP("plum")));
    EXPECT_TRUE(send(hwnd, LM_SETITEMHANDLE, MPFROMSHORT(3), MPFROMLONG(0xBEEF)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, LM_QUERYITEMHANDLE, MPFROMSHORT(3), nullptr)), 0xBEEFu);
    // The reply is the number of items left, and the items behind the deleted one move up, so
    // "plum" is now at 2.
    EXPECT_EQ(send(hwnd, LM_DELETEITEM, MPFROMSHORT(0)), 3);
    EXPECT_EQ(itemText(hwnd, 2), "plum");
    EXPECT_EQ(itemText(hwnd, 1), "Banana");
    EXPECT_EQ(send(hwnd, LM_DELETEITEM, MPFROMSHORT(5)), LIT_ERROR);
    EXPECT_TRUE(send(hwnd, LM_DELETEALL));
    EXPECT_EQ(send(hwnd, LM_QUERYITEMCOUNT), 0);
    EXPECT_EQ(send(hwnd, LM_QUERYTOPINDEX), LIT_NONE);
    // The list grows as b, then D b, then D b a, then D c b a. Case is ignored, so "B" ties with
    // "b" and goes in after it.
    for (const char* text : {"b", "D", "a", "c", "B"}) add(hwnd, text, LIT_SORTDESCENDING);
    std::vector<std::string> order;
    for (SHORT i = 0; i < 5; ++i) order.push_back(itemText(hwnd, i));
    EXPECT_EQ(order, (std::vector<std::string>{"D", "c", "b", "B", "a"}))
        << "equal texts keep their order";
}

TEST_F(ListBoxTest, SearchingMatchesWholePrefixOrPartAndGoesRound) {
    HWND hwnd = list();
    for (const char* text : {"Alpha", "beta", "alphabet", "gamma"}) add(hwnd, text);
    struct Case {
        USHORT flags;
        SHORT start;
        const char* text;
        SHORT found;
    };
    // The search begins after the start item and wraps round. From 0, "alpha" therefore finds
    // "alphabet" at 2, and from 2 it passes "gamma" and comes back to "Alpha" at 0. Without a flag
    // the whole text must match.
    for (Case c :
         {Case{0, LIT_FIRST, "BETA", 1}, Case{LSS_CASESENSITIVE, LIT_FIRST, "BETA", LIT_NONE},
          Case{LSS_PREFIX, LIT_FIRST, "alpha", 0}, Case{LSS_PREFIX, 0, "alpha", 2},
          Case{LSS_PREFIX, 2, "alpha", 0}, Case{LSS_SUBSTRING, LIT_FIRST, "mm", 3},
          Case{LSS_PREFIX | LSS_CASESENSITIVE, LIT_FIRST, "alpha", 2}}) {
        EXPECT_EQ(
            send(hwnd, LM_SEARCHSTRING, MPFROM2SHORT(c.flags, USHORT(c.start)), MPFROMP(c.text)),
            c.found)
            << c.text << " flags " << c.flags << " from " << c.start;
    }
}

TEST_F(ListBoxTest, TheMouseAndTheKeysSelectAndEnterAndDoubleClickReportTheChoice) {
    HWND hwnd = list();
    fill(hwnd, 5);
    auto spy = ownerSpy();
    user->click(hwnd, 40, rowY(hwnd, 1));
    user->runUntilIdle();
    user->key(VK_DOWN);
    user->key(VK_NEWLINE);
    user->runUntilIdle();
    EXPECT_EQ(selected(hwnd), std::vector<SHORT>{2});
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);
    user->doubleClick(hwnd, 40, rowY(hwnd, 4));
    user->runUntilIdle();
    EXPECT_EQ(selected(hwnd), std::vector<SHORT>{4});
    auto code = [](USHORT notification) { return MPFROM2SHORT(100, notification); };
    // The first click brings the focus and selects 1, Down selects 2, and Enter reports it. The
    // double click adds one LN_SELECT for its first press and one LN_ENTER, not two of either.
    EXPECT_TRUE(
        spy->matches({{owner, WM_CONTROL, E::Sent | E::Param1, code(LN_SETFOCUS)},
                      {owner, WM_CONTROL, E::Param1 | E::Param2, code(LN_SELECT), MPFROMHWND(hwnd)},
                      {owner, WM_CONTROL, E::Param1, code(LN_SELECT)},
                      {owner, WM_CONTROL, E::Param1, code(LN_ENTER)},
                      {owner, WM_CONTROL, E::Param1, code(LN_SELECT)},
                      {owner, WM_CONTROL, E::Param1, code(LN_ENTER)}}));
}

TEST_F(ListBoxTest, AMultipleSelectionListTogglesItemsAndReportsThemInOrder) {
    HWND hwnd = list(LS_MULTIPLESEL);
    fill(hwnd, 5);
    user->click(hwnd, 40, rowY(hwnd, 3));
    user->click(hwnd, 40, rowY(hwnd, 0));
    user->runUntilIdle();
    // In this style Down moves the cursor from item 0 to 1 without touching the selection; Space
    // then toggles the item under the cursor.
    user->key(VK_DOWN);
    user->key(VK_SPACE, 0, ' ');
    user->runUntilIdle();
    EXPECT_EQ(selected(hwnd), (std::vector<SHORT>{0, 1, 3}));
    user->click(hwnd, 40, rowY(hwnd, 3));
    user->runUntilIdle();
    EXPECT_EQ(selected(hwnd), (std::vector<SHORT>{0, 1}));
    WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE));
    EXPECT_EQ(selected(hwnd), (std::vector<SHORT>{0, 1, 4}));
    WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(USHORT(LIT_NONE)), MPFROMSHORT(TRUE));
    EXPECT_TRUE(selected(hwnd).empty());
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(9), MPFROMSHORT(TRUE))));
}

TEST_F(ListBoxTest, ALongListScrollsByKeysWheelAndItsOwnScrollBar) {
    HWND hwnd = list();
    fill(hwnd, 40);
    HWND bar = scrollBarOf(hwnd);
    ASSERT_NE(bar, 0u);
    WinSetFocus(HWND_DESKTOP, hwnd);
    user->key(VK_END);
    user->runUntilIdle();
    SHORT lastTop = send(hwnd, LM_QUERYTOPINDEX);
    EXPECT_GT(lastTop, 30);
    EXPECT_EQ(selected(hwnd), std::vector<SHORT>{39});
    EXPECT_EQ(send(bar, SBM_QUERYPOS), lastTop);
    // The highest scroll position is the top index that brings the last item into view, not the
    // number of items.
    EXPECT_EQ(SHORT2FROMMR(WinSendMsg(bar, SBM_QUERYRANGE, nullptr, nullptr)), USHORT(lastTop));
    user->wheel(hwnd, 40, 60, 1);
    user->runUntilIdle();
    EXPECT_EQ(send(hwnd, LM_QUERYTOPINDEX), lastTop - 3);
    SWP swp;
    WinQueryWindowPos(bar, &swp);
    // Four pixels below the bar's upper end lies its up arrow, which moves one line: three from
    // the wheel and one from here make lastTop - 4.
    user->click(bar, swp.cx / 2, swp.cy - 4);
    user->runUntilIdle();
    EXPECT_EQ(send(hwnd, LM_QUERYTOPINDEX), lastTop - 4);
    user->key(VK_HOME);
    // Home selects item 0, which also begins with "I". The search starts after the selected item
    // and ignores case, so the letter leads to 1.
    user->chord('i', 0);
    user->runUntilIdle();
    EXPECT_EQ(selected(hwnd), std::vector<SHORT>{1}) << "a letter jumps to the next item it begins";
}

TEST_F(ListBoxTest, TheSelectedRowIsHighlightedInASunkenWhiteField) {
    HWND hwnd = list();
    fill(hwnd, 3);
    WinSendMsg(hwnd, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
    Snapshot shot(*user);
    EXPECT_EQ(shot.pixel(hwnd, 100, rowY(hwnd, 1)), kDarkBlue);
    EXPECT_EQ(shot.pixel(hwnd, 100, rowY(hwnd, 0)), kWhite);
    // The three rows do not reach down to y = 10, so this tests the empty part of the list.
    EXPECT_EQ(shot.pixel(hwnd, 100, 10), kWhite);
    EXPECT_EQ(shot.pixel(hwnd, 0, 60), kDarkGrey);
}

}  // namespace
}  // namespace pm::testing
