/*
 * Loads and runs a small form through the Win* dialog calls and checks window state, answers and
 * errors. A modal call blocks, so a test first queues a step with user->whenIdle; the step runs
 * while the dialog is up, looks at it and ends it, and the blocked call then returns the answer.
 * Messages reaching the dialog procedure are recorded in received(), and a handler set through
 * onMessage() can answer them first. Both are static, so the base fixture resets them before each
 * test.
 */
#include <atomic>
#include <thread>

#include "FormTemplate.h"
#include "pm/dialogs/DialogUnits.h"

namespace pm::testing {
namespace {

class DialogBoxTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        addTemplate(kFormId, formTemplate());
    }

    HWND item(HWND dialog, USHORT id) { return WinWindowFromID(dialog, id); }

    // Blocks until the dialog ends, so whatever is to end it must be queued or installed
    // beforehand.
    ULONG runForm(HWND owner = 0) {
        return WinDlgBox(HWND_DESKTOP, owner, recordingProcedure, kTestModule, kFormId, nullptr);
    }
};

TEST_F(DialogBoxTest, InitDlgComesFirstWithTheFirstTabItemAndTheCreationParameter) {
    int parameter = 0;
    HWND dialog = load(kFormId, 0, &parameter);
    ASSERT_NE(dialog, 0u);
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received().front().msg, WM_INITDLG);
    // WM_INITDLG carries the first tab item's handle in mp1 and the caller's creation pointer,
    // unchanged, in mp2.
    EXPECT_EQ(HWNDFROMMP(received().front().mp1), item(dialog, kNameField));
    EXPECT_EQ(received().front().mp2, &parameter);
    EXPECT_FALSE(WinIsWindowVisible(dialog)) << "a template without WS_VISIBLE loads hidden";
    EXPECT_EQ(WinQueryWindowUShort(dialog, QWS_ID), kFormId);
    EXPECT_EQ(driver->caption(dialog), "Test Form");
    WinDestroyWindow(dialog);
}

TEST_F(DialogBoxTest, ItemsArePlacedInDialogUnitsFromTheClientAreaOfAFrameThatFitsIt) {
    HWND dialog = load(kFormId);
    ASSERT_NE(dialog, 0u);
    auto units = dialogs::DialogUnits::ofDialogFont();
    RECTL client{0, 0, 0, 0};
    WinQueryWindowRect(dialog, &client);
    // With TRUE the call turns a frame rectangle into its client rectangle in place. The result
    // stays in the frame's own coordinates, which are also those of the items' positions, so
    // client.xLeft and client.yBottom are the offsets to add below.
    ASSERT_TRUE(WinCalcFrameRect(dialog, &client, TRUE));
    // Starting at 0, 0 makes the right and top edges equal the width and height in pixels.
    RECTL wanted = units.toPixels(0, 0, 160, 80);
    EXPECT_EQ(client.xRight - client.xLeft, wanted.xRight);
    EXPECT_EQ(client.yTop - client.yBottom, wanted.yTop);

    SWP field{};
    WinQueryWindowPos(item(dialog, kNameField), &field);
    RECTL fieldRect = units.toPixels(50, 60, 100, 8);
    EXPECT_EQ(field.x, client.xLeft + fieldRect.xLeft);
    EXPECT_EQ(field.y, client.yBottom + fieldRect.yBottom);
    EXPECT_EQ(field.cx, fieldRect.xRight - fieldRect.xLeft);
    EXPECT_EQ(field.cy, fieldRect.yTop - fieldRect.yBottom);

    SWP frame{};
    // The frame itself is placed relative to the desktop, so no client offset is added here.
    WinQueryWindowPos(dialog, &frame);
    EXPECT_EQ(frame.x, units.toPixelsX(10));
    EXPECT_EQ(frame.y, units.toPixelsY(10));
    WinDestroyWindow(dialog);
}

TEST_F(DialogBoxTest, DialogUnitsAreQuarterCharacterWidthsAndEighthCharacterHeights) {
    dialogs::DialogUnits units(8, 16);
    // One unit is 8 / 4 = 2 pixels across and 16 / 8 = 2 pixels up. The right edge is (5 + 40) * 2
    // = 90 and the top edge (3 + 14) * 2 = 34.
    RECTL rect = units.toPixels(5, 3, 40, 14);
    EXPECT_EQ(rect.xLeft, 10);
    EXPECT_EQ(rect.yBottom, 6);
    EXPECT_EQ(rect.xRight, 90);
    EXPECT_EQ(rect.yTop, 34);
    // Here a unit is 1.75 pixels wide, so rounding matters. The shared corner at 2 units is 3.5
    // pixels and becomes 3 for both items; adding a separately rounded width would give 1 + 1 = 2
    // and leave a gap.
    dialogs::DialogUnits odd(7, 17);
    // Corners are converted, so that neighbouring items stay neighbours.
    EXPECT_EQ(odd.toPixels(1, 1, 1, 1).xRight, odd.toPixels(2, 2, 1, 1).xLeft);
    // -1 * 7 / 4 is -1.75. Plain integer division would cut it to -1, so the conversion has to
    // round down explicitly.
    EXPECT_EQ(odd.toPixelsX(-1), -2) << "negative positions round downwards like positive ones";
}

TEST_F(DialogBoxTest, MissingTemplateAnswersDidErrorAndMakesNoWindow) {
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, 0, recordingProcedure, kTestModule, 4242, nullptr), 0u);
    // Read before WinDlgBox runs, because that call fails too and could replace the error being
    // checked.
    EXPECT_EQ(WinGetLastError(hab), PMERR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, 0, recordingProcedure, kTestModule, 4242, nullptr),
              DID_ERROR);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(driver->activeDialog(), 0u);
}

TEST_F(DialogBoxTest, TheOwnerAndItsTopLevelWindowAreDisabledWhileTheDialogRuns) {
    HWND top = make(HWND_DESKTOP, 100, 100, 400, 300, WS_VISIBLE, kFrameClass);
    HWND owner = make(top, 10, 10, 100, 100);
    // Gives the owner the focus first, so that its return after the dialog can be observed.
    WinSetFocus(HWND_DESKTOP, owner);
    // Each default is the opposite of what is expected below, so a step that never ran fails the
    // test.
    struct Seen {
        BOOL ownerEnabled = TRUE, topEnabled = TRUE, visible = FALSE, focusOnFirstTabItem = FALSE;
    } seen;
    HWND dialog = 0;
    user->whenIdle([&] {
        dialog = driver->activeDialog();
        // The state has to be read before WinDismissDlg, which hides the dialog.
        seen = {WinIsWindowEnabled(owner), WinIsWindowEnabled(top), WinIsWindowVisible(dialog),
                WinQueryFocus(HWND_DESKTOP) == item(dialog, kNameField)};
        WinDismissDlg(dialog, 9);
    });
    EXPECT_EQ(runForm(owner), 9u);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_FALSE(seen.topEnabled);
    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.focusOnFirstTabItem);
    EXPECT_TRUE(WinIsWindowEnabled(owner));
    EXPECT_TRUE(WinIsWindowEnabled(top));
    EXPECT_FALSE(WinIsWindow(hab, dialog)) << "WinDlgBox destroys the dialog";
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), top) << "the owner is active again";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), owner) << "the focus goes back where it was";
}

// As a print job ends its progress dialog: dismissed and at once destroyed from its own thread.
// The destruction is carried out by the dialog's thread, which may already have destroyed the
// dialog itself; so the dialog's thread keeps serving what is sent to it until the other thread
// is done, as a program's thread waiting for a print job must.
TEST_F(DialogBoxTest, WinDismissDlgWorksFromAnotherThreadWithOrWithoutItsOwnQueue) {
    for (bool withQueue : {true, false}) {
        SCOPED_TRACE(withQueue ? "thread with a queue" : "thread without a queue");
        // Declared outside the step because the thread outlives it and is joined only after the
        // modal call has returned.
        std::thread other;
        BOOL dismissed = FALSE;
        std::atomic<bool> done = false;
        HWND dialog = 0;
        user->whenIdle([&] {
            dialog = driver->activeDialog();
            // The dialog handle and the flag are copied, since the thread may still run when the
            // step has returned. The two results are captured by reference and stay alive until
            // the join.
            other = std::thread([&dismissed, &done, dialog, withQueue] {
                HAB threadHab = 0;
                HMQ threadQueue = 0;
                if (withQueue) {
                    threadHab = WinInitialize(0);
                    threadQueue = WinCreateMsgQueue(threadHab, 0);
                }
                dismissed = WinDismissDlg(dialog, 77);
                WinDestroyWindow(dialog);
                if (withQueue) {
                    WinDestroyMsgQueue(threadQueue);
                    WinTerminate(threadHab);
                }
                // Set last, after the destruction and the queue's clean-up, so the waiting loop
                // keeps serving messages for as long as this thread may need them.
                done = true;
            });
        });
        EXPECT_EQ(runForm(), 77u);
        while (!done) user->runUntilIdle();
        // Joining any earlier would block the dialog's thread while the other one waits for it to
        // carry out the destruction. The join also makes the plain BOOL written there readable
        // here.
        other.join();
        EXPECT_TRUE(dismissed);
        EXPECT_FALSE(WinIsWindow(hab, dialog));
    }
}

TEST_F(DialogBoxTest, ADialogEndedWhileItIsSetUpAnswersWithoutWaiting) {
    for (bool destroyToo : {false, true}) {
        SCOPED_TRACE(destroyToo ? "dismissed and destroyed" : "dismissed");
        // The dialog ends inside WM_INITDLG, before any waiting starts. No idle step is queued, so
        // a call that waited anyway would hang. The second round replaces the handler of the
        // first.
        onMessage() = [destroyToo](HWND hwnd, ULONG msg, MPARAM, MPARAM) -> std::optional<MRESULT> {
            if (msg != WM_INITDLG) return std::nullopt;
            WinDismissDlg(hwnd, 31);
            if (destroyToo) WinDestroyWindow(hwnd);
            return MRFROMLONG(TRUE);
        };
        EXPECT_EQ(runForm(), 31u);
        EXPECT_EQ(driver->activeDialog(), 0u);
    }
}

TEST_F(DialogBoxTest, TheResultSurvivesADialogDestroyedRightAfterItIsDismissed) {
    user->whenIdle([&] {
        HWND dialog = driver->activeDialog();
        WinDismissDlg(dialog, 12);
        // The window is gone before WinDlgBox returns, so the answer 12 must be kept somewhere
        // that outlives it.
        WinDestroyWindow(dialog);
    });
    EXPECT_EQ(runForm(), 12u);
}

TEST_F(DialogBoxTest, ADialogDestroyedWithoutAnAnswerGivesDidError) {
    user->whenIdle([&] { WinDestroyWindow(driver->activeDialog()); });
    EXPECT_EQ(runForm(), DID_ERROR);
}

TEST_F(DialogBoxTest, AQuitEndsTheDialogAsCancelledAndStaysForTheProgramsLoop) {
    // Without a window the message goes to the queue of the calling thread, where the dialog's
    // loop meets it.
    user->whenIdle([&] { WinPostMsg(0, WM_QUIT, nullptr, nullptr); });
    EXPECT_EQ(runForm(), DID_CANCEL);
    QMSG message{};
    // PM_REMOVE takes the quit message off the queue again, which also proves that the dialog's
    // loop put it back or left it there.
    ASSERT_TRUE(WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.msg, WM_QUIT);
}

TEST_F(DialogBoxTest, WinProcessDlgRunsALoadedDialogAgainAfterItWasDismissed) {
    HWND dialog = load(kFormId);
    ASSERT_NE(dialog, 0u);
    // Two different answers show that the second run does not return the first one's leftover
    // result.
    for (ULONG answer : {4u, 5u}) {
        user->whenIdle([dialog, answer] { WinDismissDlg(dialog, answer); });
        EXPECT_EQ(WinProcessDlg(dialog), answer);
        EXPECT_FALSE(WinIsWindowVisible(dialog)) << "a dismissed dialog is hidden, not destroyed";
        EXPECT_TRUE(WinIsWindow(hab, dialog));
    }
    WinDestroyWindow(dialog);
}

TEST_F(DialogBoxTest, CallsOnWindowsThatAreNotDialogsFailCleanly) {
    // A real window that is no dialog and has no items; 0xDEAD0042 below stands for a handle that
    // names no window.
    HWND plain = make(HWND_DESKTOP, 0, 0, 10, 10);
    EXPECT_EQ(WinProcessDlg(plain), DID_ERROR);
    EXPECT_EQ(WinProcessDlg(0), DID_ERROR);
    EXPECT_FALSE(WinDismissDlg(plain, 1));
    EXPECT_FALSE(WinDismissDlg(0xDEAD0042, 1));
    EXPECT_EQ(WinEnumDlgItem(0xDEAD0042, 0, EDI_FIRSTTABITEM), 0u);
    // Filled beforehand, so that the empty string below proves the failing call wrote a
    // terminator.
    char text[8] = "x";
    EXPECT_EQ(WinQueryDlgItemText(0xDEAD0042, 1, sizeof text, text), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(WinSetDlgItemText(plain, 99, "x"));
    EXPECT_EQ(WinSendDlgItemMsg(plain, 99, WM_USER, nullptr, nullptr), nullptr);
}

TEST_F(DialogBoxTest, ItemTextsAndMessagesReachItemsByIdentifier) {
    HWND dialog = load(kFormId);
    ASSERT_TRUE(WinSetDlgItemText(dialog, kNameField, "Quorvane"));
    // Five bytes hold four characters and the terminator.
    char text[5] = {};
    EXPECT_EQ(WinQueryDlgItemText(dialog, kNameField, sizeof text, text), 4u)
        << "cut to the buffer";
    EXPECT_STREQ(text, "Quor");
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(dialog, kFirstRadio, WM_QUERYDLGCODE, nullptr, nullptr)),
              DLGC_BUTTON | DLGC_RADIOBUTTON);
    WinDestroyWindow(dialog);
}

struct EnumCase {
    USHORT from;  // 0: no item
    ULONG code;
    USHORT expected;  // 0: no window
};

TEST_F(DialogBoxTest, WinEnumDlgItemWalksTabStopsAndGroups) {
    HWND dialog = load(kFormId);
    ASSERT_NE(dialog, 0u);
    // Tab stops form one ring: name field, first radio button, OK, Cancel and back. Only the first
    // radio button is a stop; the others are reached through the group codes, which wrap within
    // their own group.
    const EnumCase cases[] = {
        {0, EDI_FIRSTTABITEM, kNameField},
        {0, EDI_LASTTABITEM, kCancelButton},  // the hidden button is no stop
        {kNameField, EDI_NEXTTABITEM, kFirstRadio},
        {kFirstRadio, EDI_NEXTTABITEM, kOkButton},
        {kCancelButton, EDI_NEXTTABITEM, kNameField},  // wraps around
        {kNameField, EDI_PREVTABITEM, kCancelButton},
        {kNameLabel, EDI_NEXTTABITEM, kNameField},
        {kSecondRadio, EDI_FIRSTGROUPITEM, kFirstRadio},
        {kFirstRadio, EDI_LASTGROUPITEM, kThirdRadio},
        {kFirstRadio, EDI_NEXTGROUPITEM, kSecondRadio},
        {kSecondRadio, EDI_NEXTGROUPITEM, kFirstRadio},  // the disabled one is skipped
        {kFirstRadio, EDI_PREVGROUPITEM, kSecondRadio},
        {kOkButton, EDI_NEXTGROUPITEM, kCancelButton},
        {kCancelButton, EDI_NEXTGROUPITEM, kOkButton},  // the hidden one is skipped
        {kNameLabel, EDI_LASTGROUPITEM, kNameLabel},    // the label stands before the first group
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " code " + std::to_string(c.code));
        // Zero is turned into a null handle here instead of being looked up as an item identifier.
        HWND from = c.from ? item(dialog, c.from) : 0;
        HWND expected = c.expected ? item(dialog, c.expected) : 0;
        EXPECT_EQ(WinEnumDlgItem(dialog, from, c.code), expected);
    }
    // A code that is none of the EDI_ values finds nothing.
    EXPECT_EQ(WinEnumDlgItem(dialog, 0, 99), 0u);
    WinDestroyWindow(dialog);
}

}  // namespace
}  // namespace pm::testing
