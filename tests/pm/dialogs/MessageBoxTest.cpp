/*
 * Exercises message boxes through WinMessageBox, and the line breaker for their text on its own.
 * The call returns only when its box is answered, so a test first queues its clicks, key presses
 * and queries with whenIdle; they run while the box is up and store what they see in the test's
 * locals, which are checked after the return. The driver reads and presses the active dialog,
 * while user produces mouse and key input. The TextWrapper tests need no window, since they hand
 * the wrapper a measuring function of their own.
 */
#include <thread>

#include "DialogFixture.h"
#include "pm/dialogs/MessageBox.h"
#include "pm/dialogs/MessageBoxLayout.h"
#include "pm/dialogs/TextWrapper.h"

namespace pm::testing {
namespace {

using display::ModAlt;

class MessageBoxTest : public DialogTest {
  protected:
    // The enumeration covers the direct children of the desktop, hidden ones included, so those
    // are filtered out here. The enumeration handle must be ended before returning.
    std::vector<HWND> visibleTopLevelWindows() {
        std::vector<HWND> windows;
        HENUM henum = WinBeginEnumWindows(HWND_DESKTOP);
        while (HWND hwnd = WinGetNextWindow(henum)) {
            if (WinIsWindowVisible(hwnd)) windows.push_back(hwnd);
        }
        WinEndEnumWindows(henum);
        return windows;
    }

    // Tests that queue thenGiveUp call through this helper, because ended lets them compare the
    // result with kStillUp when no input closed the box.
    ULONG messageBox(HWND owner, PCSZ text, PCSZ caption, ULONG style) {
        return ended(WinMessageBox(HWND_DESKTOP, owner, text, caption, 0, style));
    }

    // The button's window in the message box that is up.
    HWND buttonOf(USHORT id) { return WinWindowFromID(driver->activeDialog(), id); }

    // A window rectangle is relative to the window itself, so its left and bottom are 0 and its
    // right and top are the width and height. Half of each is the centre: a button of 60 by 20 is
    // clicked at (30, 10). A box must be up when this runs.
    void clickButton(USHORT id) {
        HWND button = buttonOf(id);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(button, &rect);
        user->click(button, rect.xRight / 2, rect.yTop / 2);
    }
};

// texts and answers are in the same order, the order in which the box shows its buttons. Each
// answer is also the window id of its button, which is what clickButton relies on.
struct ButtonSet {
    ULONG style;
    std::vector<std::string> texts;
    std::vector<ULONG> answers;
};

TEST_F(MessageBoxTest, EachButtonSetShowsItsButtonsAndEachButtonClickedAnswersItsValue) {
    const ButtonSet sets[] = {
        {MB_OK, {"OK"}, {MBID_OK}},
        {MB_OKCANCEL, {"OK", "Cancel"}, {MBID_OK, MBID_CANCEL}},
        {MB_YESNO, {"Yes", "No"}, {MBID_YES, MBID_NO}},
        {MB_YESNOCANCEL, {"Yes", "No", "Cancel"}, {MBID_YES, MBID_NO, MBID_CANCEL}},
        {MB_RETRYCANCEL, {"Retry", "Cancel"}, {MBID_RETRY, MBID_CANCEL}},
        {MB_ABORTRETRYIGNORE, {"Abort", "Retry", "Ignore"}, {MBID_ABORT, MBID_RETRY, MBID_IGNORE}},
        {MB_CANCEL, {"Cancel"}, {MBID_CANCEL}},
        {MB_ENTER, {"Enter"}, {MBID_ENTER}},
        {MB_ENTERCANCEL, {"Enter", "Cancel"}, {MBID_ENTER, MBID_CANCEL}},
    };
    for (const ButtonSet& set : sets) {
        // A click closes the box, so every answer needs a box of its own: MB_YESNOCANCEL is shown
        // three times. The button texts are read again each time.
        for (ULONG answer : set.answers) {
            SCOPED_TRACE("style " + std::to_string(set.style) + " answer " +
                         std::to_string(answer));
            std::vector<std::string> texts;
            // The lambda captures locals by reference. That holds because it runs inside the
            // messageBox call below, before texts and answer go out of scope.
            user->whenIdle([&] {
                texts = driver->buttonTexts(driver->activeDialog());
                clickButton(USHORT(answer));
            });
            thenGiveUp();
            EXPECT_EQ(messageBox(HWND_DESKTOP, "Text", "Caption", set.style), answer);
            EXPECT_EQ(texts, set.texts);
        }
    }
}

struct KeyPress {
    USHORT virtualKey;
    unsigned modifiers;
    std::uint8_t character;
};

// The keys are sent in order to one box. An answer of kStillUp means that none of them may close
// it.
struct KeyCase {
    const char* what;
    ULONG style;
    std::vector<KeyPress> keys;
    ULONG answer;
};

TEST_F(MessageBoxTest, TheKeyboardAnswersMessageBoxes) {
    const KeyPress enter{VK_NEWLINE, 0, '\r'}, escape{VK_ESC, 0, 0}, right{VK_RIGHT, 0, 0};
    // Where it matters, the default button differs from the expected one, so the answer can't come
    // from the default alone. Alt+Y, for instance, must give Yes although MB_DEFBUTTON3 put the
    // default on Cancel. In the arrow case the box starts on Yes, Right moves to No, and Enter
    // then answers MBID_NO.
    const KeyCase cases[] = {
        {"Enter presses the first button", MB_YESNOCANCEL, {enter}, MBID_YES},
        {"MB_DEFBUTTON2 makes the second the default", MB_YESNO | MB_DEFBUTTON2, {enter}, MBID_NO},
        {"MB_DEFBUTTON3", MB_YESNOCANCEL | MB_DEFBUTTON3, {enter}, MBID_CANCEL},
        {"Esc answers Cancel", MB_OKCANCEL, {escape}, MBID_CANCEL},
        {"Esc answers the only button", MB_OK, {escape}, MBID_OK},
        {"Esc without Cancel changes nothing", MB_YESNO, {escape}, kStillUp},
        {"a mnemonic letter alone", MB_YESNO, {{0, 0, 'n'}}, MBID_NO},
        {"a mnemonic with Alt", MB_YESNOCANCEL | MB_DEFBUTTON3, {{0, ModAlt, 'y'}}, MBID_YES},
        {"arrows move between the buttons", MB_YESNO, {right, enter}, MBID_NO},
        {"Alt+F4 cancels", MB_YESNOCANCEL | MB_MOVEABLE, {{VK_F4, ModAlt, 0}}, MBID_CANCEL},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const KeyPress& key : c.keys) {
            // Each key is a separate idle action, so the box has dealt with one key before the
            // next arrives. key is captured by value because the loop variable is gone by the time
            // the action runs.
            user->whenIdle(
                [this, key] { user->key(key.virtualKey, key.modifiers, key.character); });
        }
        thenGiveUp();
        EXPECT_EQ(messageBox(HWND_DESKTOP, "Question?", "Keys", c.style), c.answer);
    }
}

TEST_F(MessageBoxTest, WorksWithTheDesktopAsOwnerWhenNoOtherWindowExists) {
    // The later comparison with a list holding just the box means something only if no window was
    // visible beforehand.
    ASSERT_TRUE(visibleTopLevelWindows().empty());
    HWND box = 0;
    std::vector<HWND> windows;
    SWP position{};
    std::string caption, text;
    bool focusOnYes = false;
    // All of this has to be read before No is pressed, since the box window no longer exists once
    // WinMessageBox returns.
    user->whenIdle([&] {
        box = driver->activeDialog();
        windows = visibleTopLevelWindows();
        WinQueryWindowPos(box, &position);
        caption = driver->caption(box);
        text = driver->messageText(box);
        focusOnYes = WinQueryFocus(HWND_DESKTOP) == WinWindowFromID(box, MBID_YES);
        EXPECT_TRUE(driver->press("No"));
    });
    ULONG answer = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Window not initialized! Continue?",
                                 "Window Error", 0, MB_YESNO | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(answer, MBID_NO);
    EXPECT_EQ(windows, std::vector<HWND>{box});
    EXPECT_EQ(caption, "Window Error");
    EXPECT_EQ(text, "Window not initialized! Continue?");
    EXPECT_TRUE(focusOnYes) << "the default button has the focus";
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    EXPECT_EQ(position.x, (screenWidth - position.cx) / 2) << "centred on the screen";
    EXPECT_EQ(position.y, (screenHeight - position.cy) / 2);
    EXPECT_FALSE(WinIsWindow(hab, box));
    // The driver's record outlives the box and holds the arguments of the call together with its
    // answer.
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    const dialogs::ShownMessageBox& shown = driver->messageBoxes().front();
    EXPECT_EQ(shown.caption, "Window Error");
    EXPECT_EQ(shown.text, "Window not initialized! Continue?");
    EXPECT_EQ(shown.style, MB_YESNO | MB_ERROR | MB_MOVEABLE);
    EXPECT_EQ(shown.answer, MBID_NO);
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUpAndTheBoxIsCentredOverIt) {
    HWND owner = make(HWND_DESKTOP, 40, 60, 500, 400, WS_VISIBLE, kFrameClass);
    // Starts as TRUE so that the check below fails if the queued action never ran.
    BOOL enabledMeanwhile = TRUE;
    SWP position{};
    user->whenIdle([&] {
        enabledMeanwhile = WinIsWindowEnabled(owner);
        WinQueryWindowPos(driver->activeDialog(), &position);
        driver->press("OK");
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Saved.", "File", 7, MB_OK), MBID_OK);
    EXPECT_FALSE(enabledMeanwhile);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    // The owner's origin plus half the difference in size. A box 200 wide and 100 high would stand
    // at x = 40 + 150 = 190 and y = 60 + 150 = 210.
    EXPECT_EQ(position.x, 40 + (500 - position.cx) / 2);
    EXPECT_EQ(position.y, 60 + (400 - position.cy) / 2);
}

TEST_F(MessageBoxTest, ABoxNearTheEdgeOfTheScreenStaysOnIt) {
    LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    // The owner's centre is 10 inside the right edge (-60 + 50) and exactly on the bottom edge
    // (-30 + 30). A centred box wider than 20 would stick out at the right, and half of its height
    // would lie below the screen. It must therefore be moved until its right edge meets the
    // screen's and its y is 0.
    HWND owner = make(HWND_DESKTOP, screenWidth - 60, -30, 100, 60, WS_VISIBLE, kFrameClass);
    SWP position{};
    user->whenIdle([&] {
        WinQueryWindowPos(driver->activeDialog(), &position);
        driver->press("OK");
    });
    WinMessageBox(HWND_DESKTOP, owner, "Near the edge", "Edge", 0, MB_OK);
    EXPECT_EQ(position.x + position.cx, screenWidth);
    EXPECT_EQ(position.y, 0);
}

TEST_F(MessageBoxTest, HelpTellsTheOwnerAndLeavesTheBoxUp) {
    HWND owner = make(HWND_DESKTOP, 0, 0, 300, 200, WS_VISIBLE, kFrameClass);
    std::vector<std::string> texts;
    int helpRequests = 0;
    on(owner, WM_HELP, [&](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
        ++helpRequests;
        // This is an optional that holds a null result, not an empty optional.
        return nullptr;
    });
    user->whenIdle([&] {
        texts = driver->buttonTexts(driver->activeDialog());
        driver->press("Help");
    });
    // Runs at the next idle moment after Help was pressed. It can only find OK if Help left the
    // box up.
    user->whenIdle([&] { driver->press("OK"); });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "With help", "Help", 0, MB_OK | MB_HELP), MBID_OK);
    EXPECT_EQ(texts, (std::vector<std::string>{"OK", "Help"}));
    EXPECT_EQ(helpRequests, 1);
}

TEST_F(MessageBoxTest, OnlyAMoveableBoxHasASystemMenu) {
    // ULONG(0) gives both elements one type, which a braced list in a range for requires.
    for (ULONG moveable : {ULONG(0), MB_MOVEABLE}) {
        HWND systemMenu = 0, titleBar = 0;
        user->whenIdle([&] {
            HWND box = driver->activeDialog();
            systemMenu = WinWindowFromID(box, FID_SYSMENU);
            titleBar = WinWindowFromID(box, FID_TITLEBAR);
            driver->press("OK");
        });
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_OK | moveable);
        EXPECT_NE(titleBar, 0u);
        EXPECT_EQ(systemMenu != 0, moveable != 0);
    }
}

TEST_F(MessageBoxTest, BadArgumentsAnswerMbidErrorAndShowNothing) {
    // No press is queued for the calls in this test, because each must return without putting up a
    // box.
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, 0x000F), MBID_ERROR);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_FLAG);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, 0xDEAD0042, "Text", "Caption", 0, MB_OK), MBID_ERROR);
    EXPECT_EQ(WinMessageBox(0xDEAD0042, HWND_DESKTOP, "Text", "Caption", 0, MB_OK), MBID_ERROR);
    ULONG withoutQueue = 0;
    // The new thread never creates a message queue. Joining it at once makes its result ready to
    // read below.
    std::thread([&withoutQueue] {
        withoutQueue = WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_OK);
    }).join();
    EXPECT_EQ(withoutQueue, MBID_ERROR) << "a thread without a message queue cannot show a box";
    EXPECT_TRUE(visibleTopLevelWindows().empty());
    EXPECT_TRUE(driver->messageBoxes().empty());
}

TEST_F(MessageBoxTest, WithoutCaptionOrTextTheBoxSaysErrorAndShowsNothingElse) {
    // text starts as "?" so that the empty string expected below proves the query was made.
    std::string caption, text = "?";
    user->whenIdle([&] {
        caption = driver->caption(driver->activeDialog());
        text = driver->messageText(driver->activeDialog());
        driver->press("OK");
    });
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, nullptr, nullptr, 0, MB_OK), MBID_OK);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(text, "");
}

TEST_F(MessageBoxTest, ALongTextIsBrokenIntoLinesThatFitTheBox) {
    std::string text;
    // Builds 270 characters: ten words of 6 and thirty of 7, each counted with its trailing space.
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    RECTL textRect{0, 0, 0, 0};
    SWP box{};
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        WinQueryWindowRect(WinWindowFromID(dialog, dialogs::MessageBox::kTextId), &textRect);
        WinQueryWindowPos(dialog, &box);
        driver->press("OK");
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Long", 0, MB_OK | MB_INFORMATION);
    LONG limit =
        dialogs::MessageBoxLayout::textWidthLimit(WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    // The text window's own rectangle starts at 0, so xRight and yTop are its width and height.
    EXPECT_LE(textRect.xRight, limit);
    EXPECT_GT(textRect.yTop, 3 * dialogs::MessageBoxLayout::lineHeight()) << "several lines";
    EXPECT_LT(box.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
}

struct WrapCase {
    const char* text;
    LONG width;
    std::vector<std::string> lines;
};

TEST(TextWrapperTest, BreaksAtLineEndsAfterWholeWordsAndInsideWordsTooWideForALine) {
    // At width 7 "abc def" just fits; at 6 it does not, and the break falls after "abc". The space
    // at a break is dropped, even a run of three. CR LF, LF and CR each end one line, and a line
    // end at the very end leaves an empty last line. A word too wide for a line starts on a new
    // one before it is cut: "ab cdefghijk" at 5 gives "ab", "cdefg", "hijk", not "ab cd".
    const WrapCase cases[] = {
        {"", 10, {""}},
        {"abc def ghi", 7, {"abc def", "ghi"}},
        {"abc def ghi", 6, {"abc", "def", "ghi"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        {"line\n\nnext", 10, {"line", "", "next"}},
        {"one   two", 4, {"one", "two"}},
        {"x\n", 10, {"x", ""}},
        {"ab cdefghijk", 5, {"ab", "cdefg", "hijk"}},
    };
    // Every character counts as one unit, so the widths in the table are character counts.
    dialogs::TextWrapper wrapper([](std::string_view text) { return LONG(text.size()); });
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\" in " + std::to_string(c.width));
        EXPECT_EQ(wrapper.wrap(c.text, c.width), c.lines);
    }
}

// A line costs measurements of about its own length however much text follows it, so a megabyte
// is broken with work in proportion to its size, not to its square.
TEST(TextWrapperTest, TheWorkOfBreakingGrowsWithTheTextNotItsSquare) {
    constexpr size_t kSize = size_t(1) << 20;
    std::string words;
    while (words.size() < kSize) words += "lorem ipsum dolor sit amet ";
    std::string sentences;
    while (sentences.size() < kSize) sentences += "short line\r\n";
    // Many words, one unbroken word and many short lines make the wrapper look for its breaks in
    // different ways.
    const std::string shapes[] = {words, std::string(kSize, 'x'), sentences};
    for (const std::string& text : shapes) {
        SCOPED_TRACE(text.substr(0, 12));
        size_t measured = 0;
        // Adds up the length of every piece the wrapper asks about, which is the work being
        // limited. At 8 units a character, a width of 400 holds 50 characters.
        dialogs::TextWrapper wrapper([&](std::string_view part) {
            measured += part.size();
            return LONG(part.size()) * 8;
        });
        std::vector<std::string> lines = wrapper.wrap(text, 400);
        // Measuring all the remaining text for each line would cost far more: a megabyte makes
        // about 21,000 full lines, so the total would be some 10,000 times the text size instead
        // of at most 32.
        EXPECT_LE(measured, 32 * text.size());
        size_t kept = 0;
        for (const std::string& line : lines) {
            ASSERT_LE(line.size(), 50u);
            kept += line.size();
        }
        // Spaces and line ends at breaks are dropped, so the sum falls short of the text size:
        // "short line" keeps 10 of its 12 characters. The check catches a wrapper that is quick
        // because it loses text.
        EXPECT_GT(kept, text.size() / 2);
    }
}

}  // namespace
}  // namespace pm::testing
