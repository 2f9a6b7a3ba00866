/*
 * Sends keys to a form and checks where the focus goes, which messages pass between items and
 * dialog, and how the dialog ends. SetUp loads, shows and focuses the form; press() then delivers
 * a key and dispatches until nothing is left, without a modal loop. A test compares the focus or
 * the sequence caught by keySpy(), and result() finally runs the dialog to fetch its answer. A spy
 * records from its creation on, so the starting focus has to be set before it.
 */
#include "FormTemplate.h"

namespace pm::testing {
namespace {

using E = Expected;
using display::ModAlt;
using display::ModShift;

// A key press without its release, so that each press shows once in a sequence.
constexpr ULONG kNotDismissed = 999;

class DialogKeyboardTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        addTemplate(kFormId, formTemplate());
        dialog = load(kFormId);
        ASSERT_NE(dialog, 0u);
        // The form loads hidden, so it is shown before it is given the focus.
        WinShowWindow(dialog, TRUE);
        WinSetFocus(HWND_DESKTOP, dialog);
        // Works off the messages of showing and focusing, so that a spy made later sees only those
        // of the keys.
        user->runUntilIdle();
    }

    void TearDown() override {
        // The dialog goes first, while the driver and the core that the base class takes down
        // still exist.
        WinDestroyWindow(dialog);
        DialogTest::TearDown();
    }

    HWND item(USHORT id) const { return WinWindowFromID(dialog, id); }
    HWND focus() const { return WinQueryFocus(HWND_DESKTOP); }

    void focusOn(USHORT id) {
        WinSetFocus(HWND_DESKTOP, item(id));
        user->runUntilIdle();
    }

    // Sends only the key down. Letters are passed with key 0 and the character, other keys by
    // their VK_ code.
    void press(USHORT key, unsigned modifiers = 0, std::uint8_t character = 0) {
        user->keyDown(key, modifiers, character);
        user->runUntilIdle();
    }

    // The answer the dialog was dismissed with, or kNotDismissed.
    ULONG result() {
        // If a key has already dismissed the dialog, WinProcessDlg gives that answer. Otherwise
        // this step ends it with 999, so a key without effect yields a value to compare instead of
        // an endless wait.
        user->whenIdle([this] { WinDismissDlg(dialog, kNotDismissed); });
        return WinProcessDlg(dialog);
    }

    // A key the focused item leaves to default processing, which hands it up to the dialog.
    Sequence keyPassedUpFrom(USHORT id) const {
        return {{item(id), WM_CHAR, E::Posted, nullptr, nullptr, 1},
                {dialog, WM_CHAR, E::Sent | E::DefProc, nullptr, nullptr, 2}};
    }

    // Dismissing hides the dialog, and the focus leaves the item that had it.
    Sequence dismissedWithFocusIn(USHORT id) const {
        return {{item(id), WM_SETFOCUS, E::Sent | E::Param2, nullptr, MPFROMSHORT(FALSE)},
                {dialog, WM_SHOW, E::Sent | E::Param1, MPFROMSHORT(FALSE)}};
    }

    // A spy on the dialog and its items that leaves out what is not about the keys.
    std::unique_ptr<MessageSpy> keySpy() {
        auto spy = std::make_unique<MessageSpy>();
        spy->watch(dialog);
        for (HWND hwnd :
             {item(kNameLabel), item(kNameField), item(kFirstRadio), item(kSecondRadio),
              item(kThirdRadio), item(kOkButton), item(kCancelButton), item(kHiddenButton)}) {
            spy->watch(hwnd);
        }
        // Painting, activation and the dialog manager's queries about items are ignored, so the
        // expected sequences need not list them.
        for (ULONG msg : {WM_PAINT, WM_QUERYDLGCODE, WM_QUERYWINDOWPARAMS, WM_FOCUSCHANGE,
                          WM_ACTIVATE, WM_TRANSLATEACCEL, WM_NULL}) {
            spy->ignore(msg);
        }
        return spy;
    }

    HWND dialog = 0;
};

TEST_F(DialogKeyboardTest, FocusGivenToTheDialogGoesToItsFirstTabItemAndComesBackToItsLastOne) {
    EXPECT_EQ(focus(), item(kNameField));
    focusOn(kCancelButton);
    // Takes the focus away from the dialog. Activating the dialog again must return it to Cancel,
    // the last item used, and not to the first tab item.
    HWND other = make(HWND_DESKTOP, 600, 400, 100, 100, WS_VISIBLE, kFrameClass);
    WinSetFocus(HWND_DESKTOP, other);
    WinSetActiveWindow(HWND_DESKTOP, dialog);
    EXPECT_EQ(focus(), item(kCancelButton));
}

TEST_F(DialogKeyboardTest, TabPassesFromTheItemToTheDialogWhichMovesTheFocusToTheNextTabStop) {
    auto spy = keySpy();
    press(VK_TAB);
    EXPECT_TRUE(spy->matches(
        keyPassedUpFrom(kNameField) +
        Sequence{
            {item(kNameField), WM_SETFOCUS, E::Sent | E::Param2, nullptr, MPFROMSHORT(FALSE)},
            {item(kFirstRadio), WM_SETFOCUS, E::Sent | E::Param2, nullptr, MPFROMSHORT(TRUE)},
        }));
}

TEST_F(DialogKeyboardTest, TabAndShiftTabCycleThroughUsableTabStops) {
    struct Step {
        USHORT key;
        unsigned modifiers;
        USHORT expected;
    };
    // Each step starts where the one before it ended, beginning at the name field, so the order of
    // the entries matters.
    const Step steps[] = {
        {VK_TAB, 0, kFirstRadio},          {VK_TAB, 0, kOkButton},     {VK_TAB, 0, kCancelButton},
        {VK_TAB, 0, kNameField},  // the hidden button is passed over, and the walk wraps
        {VK_TAB, ModShift, kCancelButton}, {VK_BACKTAB, 0, kOkButton},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(focus(), item(step.expected))
            << "after key " << step.key << " expected " << step.expected;
    }
    // 999 here shows that none of the tab keys ended the dialog.
    EXPECT_EQ(result(), kNotDismissed);
}

TEST_F(DialogKeyboardTest, ArrowsMoveWithinTheGroupAndChooseAutomaticRadioButtons) {
    focusOn(kFirstRadio);
    auto spy = keySpy();
    press(VK_DOWN);
    EXPECT_TRUE(spy->matches(
        keyPassedUpFrom(kFirstRadio) +
        Sequence{
            {item(kFirstRadio), WM_SETFOCUS, E::Sent},
            {item(kSecondRadio), WM_SETFOCUS, E::Sent},
            {item(kSecondRadio), BM_CLICK, E::Sent},
            {dialog, WM_CONTROL, E::Sent | E::Param1, MPFROM2SHORT(kSecondRadio, BN_CLICKED)},
        }));
    // From the second radio button the disabled third is skipped and the walk wraps to the first;
    // VK_UP then goes the same way backwards to the second.
    press(VK_DOWN);
    EXPECT_EQ(focus(), item(kFirstRadio))
        << "the disabled radio button is passed over within the group";
    press(VK_UP);
    EXPECT_EQ(focus(), item(kSecondRadio));
    focusOn(kOkButton);
    // Drops the radio buttons' clicks, leaving only what the push buttons receive.
    spy->clear();
    press(VK_RIGHT);
    EXPECT_EQ(focus(), item(kCancelButton));
    EXPECT_EQ(spy->count(item(kCancelButton), BM_CLICK), 0u) << "arrows never press push buttons";
}

TEST_F(DialogKeyboardTest, EnterInAnEntryFieldPressesTheDefaultButton) {
    auto spy = keySpy();
    press(VK_NEWLINE, 0, '\r');
    // The field is no button, so the dialog clicks OK for it. The button's procedure posts
    // WM_COMMAND instead of sending it, and default handling of that command dismisses the dialog
    // with the identifier.
    EXPECT_TRUE(spy->matches(keyPassedUpFrom(kNameField) +
                             Sequence{
                                 {item(kOkButton), BM_CLICK, E::Sent},
                                 {dialog, WM_COMMAND, E::Posted | E::Param1 | E::Param2,
                                  MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)},
                             } +
                             dismissedWithFocusIn(kNameField)));
    EXPECT_EQ(result(), DID_OK);
}

TEST_F(DialogKeyboardTest, EnterOnAPushButtonPressesThatButton) {
    // With the focus on Cancel, DID_CANCEL shows that the focused button wins over OK, which Enter
    // presses from an entry field.
    focusOn(kCancelButton);
    press(VK_ENTER, 0, '\r');
    EXPECT_EQ(result(), DID_CANCEL);
}

TEST_F(DialogKeyboardTest, EscapeCancelsAsIfTheCancelButtonWerePressed) {
    auto spy = keySpy();
    press(VK_ESC);
    // There is no BM_CLICK in this sequence: the dialog is posted the command directly, though
    // marked as coming from a push button.
    EXPECT_TRUE(
        spy->matches(keyPassedUpFrom(kNameField) +
                     Sequence{{dialog, WM_COMMAND, E::Posted | E::Param1 | E::Param2,
                               MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}} +
                     dismissedWithFocusIn(kNameField)));
    EXPECT_EQ(result(), DID_CANCEL);
}

TEST_F(DialogKeyboardTest, ClosingTheDialogWithAltF4Cancels) {
    press(VK_F4, ModAlt);
    EXPECT_EQ(result(), DID_CANCEL);
}

// One key press: the item that has the focus, the letter with its modifiers, and the focus and
// answer expected afterwards.
struct MnemonicCase {
    const char* what;
    USHORT focusedItem;
    unsigned modifiers;
    std::uint8_t letter;
    USHORT expectedFocus;  // 0: the dialog was dismissed, hidden, and gave up the focus
    ULONG expectedResult;
};

TEST_F(DialogKeyboardTest, MnemonicsChooseTheMarkedItem) {
    const MnemonicCase cases[] = {
        {"Alt+letter from an entry field presses a button", kNameField, ModAlt, 'c', 0, DID_CANCEL},
        {"case does not matter", kNameField, ModAlt, 'O', 0, DID_OK},
        {"a letter alone on a button chooses a radio button", kOkButton, 0, 's', kSecondRadio,
         kNotDismissed},
        {"a letter alone in an entry field is text", kNameField, 0, 'c', kNameField, kNotDismissed},
        {"a static text passes its mnemonic to the next item", kOkButton, ModAlt, 'n', kNameField,
         kNotDismissed},
        {"a disabled item cannot be chosen", kOkButton, ModAlt, 'h', kOkButton, kNotDismissed},
        {"a letter nobody has changes nothing", kOkButton, 0, 'z', kOkButton, kNotDismissed},
    };
    // All rounds share one dialog, and result() leaves it dismissed each time, so each round must
    // first put the focus back on its item.
    for (const MnemonicCase& c : cases) {
        SCOPED_TRACE(c.what);
        focusOn(c.focusedItem);
        press(0, c.modifiers, c.letter);
        // After a dismissal the focus has left the dialog and there is no item to compare.
        if (c.expectedFocus) {
            EXPECT_EQ(focus(), item(c.expectedFocus));
        }
        EXPECT_EQ(result(), c.expectedResult);
    }
}

TEST_F(DialogKeyboardTest, KeyReleasesAndControlKeysAreLeftAlone) {
    auto spy = keySpy();
    user->keyUp(VK_TAB);
    // The same letter with Alt would press OK, so this shows that Ctrl does not count as a
    // mnemonic key.
    user->key(0, display::ModCtrl, 'o');
    user->runUntilIdle();
    EXPECT_EQ(focus(), item(kNameField));
    EXPECT_EQ(spy->count(item(kOkButton), BM_CLICK), 0u);
    EXPECT_EQ(result(), kNotDismissed);
}

}  // namespace
}  // namespace pm::testing
