// Entry fields with range validators in a dialog, as the print dialog has them: keystrokes that
// would make the text invalid are taken back with the error alarm, Backspace never is, and OK
// is refused with the validator's message and the field focused while an enabled field holds a
// rejected text; a disabled field is never asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Dialog.h"
#include "framework/EntryField.h"
#include "framework/RangeValidator.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/testing/DialogDriver.h"
#include "tests/framework/FrameworkFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::DialogDriver;

// The ids tie the template, the dialog's fields and the tests' look-ups together, so a control
// changed in one place must be changed in all of them.
constexpr ULONG numberDialogId = 720;
constexpr USHORT smallFieldId = 100;
constexpr USHORT copiesFieldId = 101;
constexpr ULONG rangeMessageId = 1103;
constexpr ULONG validatorCaptionId = 1100;
// The pitch of the error alarm, which tells it from the platform's other beeps.
constexpr unsigned errorAlarmHz = 440;

void registerResources() {
    // WS_GROUP on each control makes it a group of its own, so Tab stops at all four.
    constexpr ULONG tabStop = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
    auto& resources = pm::core::ResourceRegistry::instance();
    // Presentation Manager measures y upwards from the bottom edge: the field at 60 stands above
    // the one at 40, and the buttons at 4 are lowest.
    resources.add(
        Application::programModule, numberDialogId,
        pm::DialogTemplate{
            "Numbers",
            WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS,
            FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
            20,
            20,
            160,
            80,
            {{WC_ENTRYFIELD, "", ES_LEFT | ES_MARGIN | tabStop, 10, 60, 40, 8, smallFieldId},
             {WC_ENTRYFIELD, "", ES_LEFT | ES_MARGIN | tabStop, 10, 40, 40, 8, copiesFieldId},
             {WC_BUTTON, "~Ok", BS_PUSHBUTTON | BS_DEFAULT | tabStop, 6, 4, 40, 14, USHORT(DID_OK)},
             {WC_BUTTON, "~Cancel", BS_PUSHBUTTON | tabStop, 49, 4, 40, 14, USHORT(DID_CANCEL)}}});
    // The two %d take the limits of the range; for the copies field the finished text reads "Value
    // not in the Range 1 to 999!".
    resources.add(Application::programModule, rangeMessageId,
                  std::string("Value not in the Range %d to %d!"));
    resources.add(Application::programModule, validatorCaptionId, std::string("Validator"));
}

// The transfer buffer of the dialog. Its members stand in the order in which the constructor makes
// the fields, and char arrays leave no gap between them. Four bytes hold three digits and the
// terminating zero, enough for 999.
struct NumberRecord {
    char small[4];
    char copies[4];
};

// Two number fields: one of range 1 to 3, one of the print dialog's copies, 1 to 999.
class NumberDialog : public Dialog {
  public:
    // The record is used in place, not copied: OK writes the texts into it, so it must outlive the
    // dialog. messageOwner becomes the owner of the validators' message box.
    NumberDialog(WindowObject* parent, NumberRecord* record, HWND messageOwner)
        : Dialog(parent, numberDialogId) {
        setTransferBuffer(reinterpret_cast<BYTE*>(record));
        small = new EntryField(this, smallFieldId, sizeof record->small);
        small->setValidator(RangeValidator::create(messageOwner, 1, 3));
        copies = new EntryField(this, copiesFieldId, sizeof record->copies);
        copies->setValidator(RangeValidator::create(messageOwner, 1, 999));
    }

    EntryField* small;
    EntryField* copies;
};

class EntryFieldTest : public FrameworkTest {
  protected:
    // Runs once before the first test of the suite, since the registry is shared by the whole
    // process.
    static void SetUpTestSuite() { registerResources(); }

    NumberDialog* makeDialog(NumberRecord& record) {
        return new NumberDialog(app->main(), &record, app->main()->handle());
    }
    HWND field(USHORT id) { return WinWindowFromID(driver.activeDialog(), id); }
    std::string textOf(USHORT id) { return driver.controlText(driver.activeDialog(), id); }
    // Runs the dialog for the steps scripted so far. A step the script did not foresee (a
    // message box that should not have come, a dialog that did not end) would leave a loop
    // waiting for ever: once the script is done, whatever still waits is given up on, so that
    // the test fails at once instead of hanging.
    ULONG runScript(NumberRecord& record) {
        giveUpAfter(++runs_);
        const ULONG result = app->execDialog(makeDialog(record));
        ++runs_;
        return result;
    }
    void giveUpAfter(int run) {
        user->whenIdle([this, run] {
            HWND waiting = driver.activeDialog();
            if (run != runs_ || waiting == 0) return;
            ADD_FAILURE() << "still waiting when the script ended: \"" << driver.caption(waiting)
                          << "\" " << driver.messageText(waiting);
            WinDismissDlg(waiting, DID_CANCEL);
            giveUpAfter(run);
        });
    }
    size_t errorAlarms() {
        size_t count = 0;
        for (const auto& beep : user->screen().beeps()) count += beep.frequencyHz == errorAlarmHz;
        return count;
    }

    DialogDriver driver;
    int runs_ = 0;
};

TEST_F(EntryFieldTest, AKeyThatMakesTheTextInvalidIsTakenBackWithTheErrorAlarm) {
    NumberRecord record{"", "1"};
    std::string afterTwo, afterFive, afterDelete, afterBackspace;
    size_t alarmsAfterTwo = 0, alarmsAfterFive = 0, alarmsAfterDelete = 0, alarmsAfterBackspace = 0;
    user->whenIdle([&] {
        WinSetFocus(HWND_DESKTOP, field(smallFieldId));
        user->type("2");
    });
    user->whenIdle([&] {
        afterTwo = textOf(smallFieldId);
        alarmsAfterTwo = errorAlarms();
        user->type("5");
    });
    user->whenIdle([&] {
        afterFive = textOf(smallFieldId);
        alarmsAfterFive = errorAlarms();
        user->key(VK_HOME);
        user->key(VK_DELETE);
    });
    user->whenIdle([&] {
        afterDelete = textOf(smallFieldId);
        alarmsAfterDelete = errorAlarms();
        user->key(VK_END);
        user->key(VK_BACKSPACE);
    });
    user->whenIdle([&] {
        afterBackspace = textOf(smallFieldId);
        alarmsAfterBackspace = errorAlarms();
        driver.press(driver.activeDialog(), USHORT(DID_CANCEL));
    });
    EXPECT_EQ(runScript(record), DID_CANCEL);

    EXPECT_EQ(afterTwo, "2");
    EXPECT_EQ(alarmsAfterTwo, 0u);
    EXPECT_EQ(afterFive, "2") << "25 is not in 1 to 3";
    EXPECT_EQ(alarmsAfterFive, 1u);
    EXPECT_EQ(afterDelete, "2") << "Delete would leave the empty text, which is invalid";
    EXPECT_EQ(alarmsAfterDelete, 2u);
    EXPECT_EQ(afterBackspace, "") << "Backspace is not validated";
    EXPECT_EQ(alarmsAfterBackspace, 2u);
    EXPECT_TRUE(driver.messageBoxes().empty()) << "a rejected key shows no message";
}

TEST_F(EntryFieldTest, ADisabledFieldWithAnInvalidTextDoesNotBlockOk) {
    NumberRecord record{"2", "1"};
    user->whenIdle([&] {
        driver.setControlText(driver.activeDialog(), copiesFieldId, "0");
        WinEnableWindow(field(copiesFieldId), FALSE);
        driver.press(driver.activeDialog(), USHORT(DID_OK));
    });
    EXPECT_EQ(runScript(record), DID_OK);
    EXPECT_TRUE(driver.messageBoxes().empty());
    EXPECT_STREQ(record.copies, "0");
}

TEST_F(EntryFieldTest, AnEnabledFieldWithAnInvalidTextBlocksOkWithTheRangeAndTakesTheFocus) {
    NumberRecord record{"2", "1"};
    HWND dialog = 0;
    bool stillUp = false;
    HWND focusAfterMessage = 0, copies = 0;
    user->whenIdle([&] {
        dialog = driver.activeDialog();
        copies = field(copiesFieldId);
        driver.setControlText(dialog, copiesFieldId, "0");
        WinSetFocus(HWND_DESKTOP, field(smallFieldId));
        driver.press(dialog, USHORT(DID_OK));
    });
    user->whenIdle([&] { driver.press(driver.activeDialog(), MBID_OK); });
    user->whenIdle([&] {
        stillUp = WinIsWindowVisible(dialog);
        focusAfterMessage = WinQueryFocus(HWND_DESKTOP);
        driver.setControlText(dialog, copiesFieldId, "12");
        driver.press(dialog, USHORT(DID_OK));
    });
    EXPECT_EQ(runScript(record), DID_OK);

    ASSERT_EQ(driver.messageBoxes().size(), 1u);
    const auto& shown = driver.messageBoxes().front();
    EXPECT_EQ(shown.text, "Value not in the Range 1 to 999!");
    EXPECT_EQ(shown.caption, "Validator");
    EXPECT_EQ(shown.style, MB_OK | MB_ICONHAND | MB_MOVEABLE);
    EXPECT_EQ(shown.owner, app->main()->handle());
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(focusAfterMessage, copies);
    EXPECT_STREQ(record.copies, "12") << "the record is written once OK is accepted";
}

// The range message runs a loop of its own while the dialog underneath stays enabled: the user
// may press the dialog's Cancel, or close it, before answering the message. The dialog ends only
// once the check that asked has returned, so that the field it was checking is still there.
TEST_F(EntryFieldTest, CancelWhileTheRangeMessageIsUpEndsTheDialogOnceItIsAnswered) {
    struct Way {
        const char* what;
        std::function<void(HWND)> askToClose;
    };
    const Way ways[] = {
        {"OK", [this](HWND dialog) { driver.press(dialog, USHORT(DID_OK)); }},
        {"closing", [](HWND dialog) { WinPostMsg(dialog, WM_CLOSE, 0, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        NumberRecord record{"2", "7"};
        HWND dialog = 0;
        bool upWhileAsking = false;
        user->whenIdle([&] {
            dialog = driver.activeDialog();
            driver.setControlText(dialog, copiesFieldId, "");
            way.askToClose(dialog);
        });
        user->whenIdle([&] {
            ASSERT_TRUE(driver.isMessageBox(driver.activeDialog()));
            EXPECT_TRUE(driver.press(dialog, USHORT(DID_CANCEL)));
        });
        user->whenIdle([&] {
            upWhileAsking = WinIsWindowVisible(dialog);
            driver.press(driver.activeDialog(), MBID_OK);
        });
        const size_t boxesBefore = driver.messageBoxes().size();
        EXPECT_EQ(runScript(record), DID_CANCEL);

        EXPECT_TRUE(upWhileAsking) << "the dialog ended under its own check";
        EXPECT_FALSE(WinIsWindow(hab, dialog));
        EXPECT_EQ(driver.messageBoxes().size(), boxesBefore + 1);
        EXPECT_STREQ(record.copies, "7") << "a cancelled dialog writes nothing";
    }
}

}  // namespace
}  // namespace quorvane::testing
