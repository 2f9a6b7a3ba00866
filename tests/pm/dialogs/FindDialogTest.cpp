/*
 * Runs a modal dialog built from the platform's standard controls and checks that keyboard, mouse
 * and the test driver each reach those controls. SetUp registers the template under a number, and
 * run opens the dialog by that number. Input and inspection are queued beforehand and take place
 * inside the blocking call, one step at a time, so state is read in a step that comes after the
 * input and before the one that ends the dialog. The results are compared once run has returned
 * the button that ended it.
 */
#include "DialogFixture.h"

namespace pm::testing {
namespace {

using display::ModAlt;

constexpr ULONG kFindDialog = 700;
// The numbers by which the tests find the controls. Labels and group boxes all carry 0xFFFF in the
// template, since no test looks them up.
enum FindItem : USHORT {
    kFindText = 100,
    kCaseSensitive = 200,
    kFromBeginning = 300,
    kFromCursor = 301
};

// The program's Find dialog, made of the platform's own controls.
DialogTemplate findTemplate() {
    constexpr ULONG shown = WS_VISIBLE, stop = WS_VISIBLE | WS_TABSTOP;
    DialogTemplate find;
    find.title = "Find";
    find.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    find.x = 80, find.y = 32, find.cx = 175, find.cy = 75;
    // The order matters, because Tab follows it: Ok, Cancel, then the entry field. WS_GROUP starts
    // a new group, and "From c~ursor" goes without it so that the two radio buttons belong
    // together.
    find.items = {
        {WC_BUTTON, "~Ok", stop | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 6, 4, 40, 14, DID_OK},
        {WC_BUTTON, "~Cancel", stop | BS_PUSHBUTTON, 49, 4, 40, 14, DID_CANCEL},
        {WC_ENTRYFIELD, "", stop | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 65, 63, 103, 8, kFindText},
        {WC_STATIC, "Text to find:", shown | SS_TEXT | DT_LEFT, 5, 63, 55, 8, 0xFFFF},
        {WC_STATIC, "Options", shown | SS_GROUPBOX, 5, 23, 80, 35, 0xFFFF},
        {WC_BUTTON, "Case sensitive", stop | WS_GROUP | BS_AUTOCHECKBOX, 10, 38, 70, 10,
         kCaseSensitive},
        {WC_STATIC, "Origin", shown | SS_GROUPBOX, 90, 23, 80, 35, 0xFFFF},
        {WC_BUTTON, "From ~begining", stop | WS_GROUP | BS_AUTORADIOBUTTON, 95, 38, 70, 10,
         kFromBeginning},
        {WC_BUTTON, "From c~ursor", stop | BS_AUTORADIOBUTTON, 95, 28, 60, 10, kFromCursor},
    };
    return find;
}

class FindDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        addTemplate(kFindDialog, findTemplate());
    }

    ULONG run() {
        // Goes behind the steps the test has queued already, so the test must queue them all
        // before it calls run.
        thenGiveUp();
        return ended(
            WinDlgBox(HWND_DESKTOP, 0, recordingProcedure, kTestModule, kFindDialog, nullptr));
    }

    // Gives 0 for an unchecked button and 1 for a checked one.
    USHORT checked(HWND dialog, USHORT id) {
        return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, nullptr, nullptr));
    }

    // Keys go where the focus is when they arrive, so each key is a step of its own, taken by
    // the dialog's loop before the next one comes.
    void pressKey(USHORT virtualKey, unsigned modifiers = 0, std::uint8_t character = 0) {
        // The arguments are captured by value because the step runs long after this function has
        // returned.
        user->whenIdle([=, this] { user->key(virtualKey, modifiers, character); });
    }

    void clickItem(HWND dialog, USHORT id) {
        HWND hwnd = WinWindowFromID(dialog, id);
        RECTL rect{0, 0, 0, 0};
        WinQueryWindowRect(hwnd, &rect);
        // Four pixels from the left and at half height, where a check box or radio button has its
        // mark.
        user->click(hwnd, 4, rect.yTop / 2);
    }
};

TEST_F(FindDialogTest, FilledFromTheKeyboardAndEndedWithEnter) {
    // The template's first tab stop is its OK button; two tabs on is the entry field.
    pressKey(VK_TAB);
    pressKey(VK_TAB);
    // Plain characters carry no virtual key, only the character code.
    for (char c : std::string("needle")) pressKey(0, 0, std::uint8_t(c));
    pressKey(VK_TAB);
    // The Tab before it moved on to the check box, which a space switches on.
    pressKey(VK_SPACE, 0, ' ');
    // The u is the shortcut letter marked in "From c~ursor", so Alt with it selects that button
    // from wherever the focus is.
    pressKey(0, ModAlt, 'u');
    std::string text;
    USHORT caseSensitive = 0, fromCursor = 0;
    // Queued before Enter, because the controls are gone once the dialog has ended.
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        text = driver->controlText(dialog, kFindText);
        caseSensitive = checked(dialog, kCaseSensitive);
        fromCursor = checked(dialog, kFromCursor);
    });
    pressKey(VK_NEWLINE, 0, '\r');
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(text, "needle");
    EXPECT_EQ(caseSensitive, 1);
    EXPECT_EQ(fromCursor, 1);
}

TEST_F(FindDialogTest, EscapeCancelsFromTheEntryField) {
    // The focus starts on the OK button; the click moves it, so that Escape arrives while the
    // entry field has it.
    user->whenIdle([&] { clickItem(driver->activeDialog(), kFindText); });
    pressKey(0, 0, 'x');
    pressKey(VK_ESC);
    EXPECT_EQ(run(), DID_CANCEL);
}

// The check box at 10, 38 lies within the "Options" frame, which runs from 5, 23 to 85, 58. The
// frame must let the click through to it.
TEST_F(FindDialogTest, ClicksReachControlsInsideGroupBoxes) {
    USHORT caseSensitive = 0, fromCursor = 0;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        clickItem(dialog, kCaseSensitive);
        clickItem(dialog, kFromCursor);
    });
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        caseSensitive = checked(dialog, kCaseSensitive);
        fromCursor = checked(dialog, kFromCursor);
        clickItem(dialog, DID_CANCEL);
    });
    EXPECT_EQ(run(), DID_CANCEL);
    EXPECT_EQ(caseSensitive, 1);
    EXPECT_EQ(fromCursor, 1);
}

TEST_F(FindDialogTest, TheDriverReadsFillsAndPressesControls) {
    std::vector<std::string> buttons;
    std::string text;
    // Starts as true, so the test fails if the step never runs.
    bool pressedHidden = true;
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        buttons = driver->buttonTexts(dialog);
        EXPECT_EQ(driver->caption(dialog), "Find");
        EXPECT_TRUE(driver->setControlText(dialog, kFindText, "haystack"));
        text = driver->controlText(dialog, kFindText);
        // If the hidden button could be pressed after all, the dialog would end with DID_CANCEL
        // and the check on run's result would fail as well.
        WinShowWindow(driver->control(dialog, DID_CANCEL), FALSE);
        pressedHidden = driver->press(dialog, DID_CANCEL);
        EXPECT_FALSE(driver->press(dialog, "No such button"));
        // Buttons are found by their text without the tilde, and a radio button can be pressed
        // this way too, though buttonTexts lists only the push buttons.
        EXPECT_TRUE(driver->press(dialog, "From cursor"));
    });
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        EXPECT_EQ(checked(dialog, kFromCursor), 1);
        EXPECT_TRUE(driver->press(dialog, DID_OK));
    });
    EXPECT_EQ(run(), DID_OK);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Ok", "Cancel"}));
    EXPECT_EQ(text, "haystack");
    EXPECT_FALSE(pressedHidden) << "a hidden button cannot be pressed";
}

}  // namespace
}  // namespace pm::testing
