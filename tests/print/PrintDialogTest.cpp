// The "Print" dialog: what it shows from the print options, the page range and copies it lets
// the user type, and what OK writes back into the options.
#include <functional>
#include <optional>
#include <string>

#include "framework/EntryField.h"
#include "print/PrintDialog.h"
#include "tests/print/PrinterFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

using D = PrintDialog;

// A copy of the dialog's state, taken by a user step while the window exists, so that the checks
// can run after the dialog has ended. The tests hold it in an optional: if the step never ran, it
// stays empty and the test fails instead of comparing these defaults.
struct ShownPrintDialog {
    std::string printerText;
    std::string from, to, copies;
    USHORT all = 0, collate = 0;
    bool collateEnabled = true, selectionEnabled = false, pagesEnabled = false;
    bool fromEnabled = true, toEnabled = true, fromLabelEnabled = true, toLabelEnabled = true;
    LONG fromLimit = 0, toLimit = 0;
};

// Each test hands run() the user's steps; they act on the open dialog and store what they see in
// locals of the test, which stay alive because run() returns only when the dialog has ended. The
// result code and the shared options are then checked.
class PrintDialogTest : public PrinterTest {
  protected:
    USHORT checkOf(HWND dialog, USHORT id) const {
        return SHORT1FROMMR(WinSendMsg(driver->control(dialog, id), BM_QUERYCHECK, 0, 0));
    }
    bool enabled(HWND dialog, USHORT id) const {
        return WinIsWindowEnabled(driver->control(dialog, id));
    }
    // Asks the dialog object rather than its window, so it works only inside run(), while dialog_
    // is set. The -1 for a missing entry field matches no expected limit, so the check fails.
    LONG textLimitOf(USHORT id) const {
        auto* field = dynamic_cast<EntryField*>(dialog_->childWithId(id));
        return field != nullptr ? field->textLimit() : -1;
    }
    ShownPrintDialog read(HWND dialog) const {
        ShownPrintDialog shown;
        shown.printerText = driver->controlText(dialog, D::printerTextId);
        shown.from = driver->controlText(dialog, D::fromId);
        shown.to = driver->controlText(dialog, D::toId);
        shown.copies = driver->controlText(dialog, D::copiesId);
        shown.all = checkOf(dialog, D::allId);
        shown.collate = checkOf(dialog, D::collateId);
        shown.collateEnabled = enabled(dialog, D::collateId);
        shown.selectionEnabled = enabled(dialog, D::selectionId);
        shown.pagesEnabled = enabled(dialog, D::pagesId);
        shown.fromEnabled = enabled(dialog, D::fromId);
        shown.toEnabled = enabled(dialog, D::toId);
        shown.fromLabelEnabled = enabled(dialog, D::fromLabelId);
        shown.toLabelEnabled = enabled(dialog, D::toLabelId);
        shown.fromLimit = textLimitOf(D::fromId);
        shown.toLimit = textLimitOf(D::toId);
        return shown;
    }

    // Runs the print dialog for the text with the user's steps, as the print job does.
    ULONG run(LONG pageCount, bool hasSelection, std::function<void(HWND)> steps) {
        // Queued before the dialog starts, because execDialog does not return until the dialog is
        // over; the steps run when its message loop goes idle. They are copied into the queued
        // step.
        user->whenIdle([this, steps] { steps(driver->activeDialog()); });
        dialog_ = printer.makePrintDialog(mainWindow(), pageCount, hasSelection, &options);
        const ULONG result = app->execDialog(dialog_);
        // The pointer is of use only while the dialog runs; the next run() sets it anew.
        dialog_ = nullptr;
        return result;
    }

    // The default printer of the test's profile.
    void SetUp() override {
        PrinterTest::SetUp();
        // Null picks the default printer, which the first test sees as "Laser (LPT1)". A test that
        // needs another one calls setPrinter again before run().
        printer.setPrinter(nullptr);
    }

    // Empties the field and types the text into it, one key at a time; the keys arrive once the
    // step is over.
    void typeInto(HWND dialog, USHORT id, const std::string& text) const {
        driver->setControlText(dialog, id, "");
        WinSetFocus(HWND_DESKTOP, driver->control(dialog, id));
        user->type(text);
    }

    Printer printer;
    // In order: from page, to page, copies, collate, selection only. The dialog gets a pointer to
    // this object, so tests set it before run() and read the outcome from it afterwards.
    PrintOptions options{1, 12, 1, 1, 0};
    Dialog* dialog_ = nullptr;
};

TEST_F(PrintDialogTest, OpensWithTheOptionsAllPagesChosenAndTheRangeDisabled) {
    // Values that differ from the fixture's defaults and from the full range of 1 to 12, so the
    // fields can only have got them from the options.
    options = {2, 11, 3, 1, 0};
    std::optional<ShownPrintDialog> shown;
    std::string caption;
    const ULONG result = run(12, false, [&](HWND dialog) {
        caption = driver->caption(dialog);
        shown = read(dialog);
        EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("print-dialog.png")));
        // The focus is on "All": the push button's command reaches it as a click too.
        ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), driver->control(dialog, D::allId));
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    EXPECT_EQ(result, ULONG(DID_CANCEL));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(caption, "Print");
    EXPECT_EQ(shown->printerText, "Laser (LPT1)");
    EXPECT_EQ(shown->all, 1);
    EXPECT_EQ(shown->from, "2");
    EXPECT_EQ(shown->to, "11");
    EXPECT_EQ(shown->copies, "3");
    EXPECT_FALSE(shown->fromEnabled);
    EXPECT_FALSE(shown->toEnabled);
    EXPECT_FALSE(shown->fromLabelEnabled);
    EXPECT_FALSE(shown->toLabelEnabled);
    EXPECT_FALSE(shown->selectionEnabled) << "no selection in the text";
    EXPECT_TRUE(shown->pagesEnabled);
    EXPECT_EQ(shown->collate, 1);
    EXPECT_FALSE(shown->collateEnabled) << "the user cannot change it";
    // The text has 12 pages, a number of two digits, and the limit is one more than that.
    EXPECT_EQ(shown->fromLimit, 3);
    EXPECT_EQ(options.copies, 3) << "Cancel leaves the options alone";
    EXPECT_EQ(options.fromPage, 2);
}

// What the count of pages makes of the range: the fields' text limit, and for a single page no
// range at all.
TEST_F(PrintDialogTest, ThePageCountSetsTheRange) {
    // The limit is the number of digits in the highest page plus one: 3 gives 2 and 12 gives 3.
    // Whether Selection is enabled depends on hasSelection alone, even for a single page.
    struct Case {
        LONG pageCount;
        bool hasSelection;
        LONG limit;
        bool pagesEnabled;
        const char* from;
        const char* to;
    };
    for (const Case& c : {Case{1, true, 2, false, "", ""}, Case{3, false, 2, true, "1", "3"},
                          Case{12, true, 3, true, "1", "12"}, Case{0, false, 11, true, "", ""}}) {
        // A count of 0 goes with the largest LONG as the To page. Its ten digits give the limit of
        // 11, Pages stays enabled, and both fields open empty instead of showing that number.
        options = {1, c.pageCount > 0 ? c.pageCount : 2147483647, 1, 1, 0};
        std::optional<ShownPrintDialog> shown;
        run(c.pageCount, c.hasSelection, [&](HWND dialog) {
            shown = read(dialog);
            driver->press(dialog, USHORT(DID_CANCEL));
        });
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->fromLimit, c.limit) << c.pageCount;
        EXPECT_EQ(shown->toLimit, c.limit) << c.pageCount;
        EXPECT_EQ(shown->pagesEnabled, c.pagesEnabled) << c.pageCount;
        EXPECT_EQ(shown->selectionEnabled, c.hasSelection) << c.pageCount;
        EXPECT_EQ(shown->from, c.from) << c.pageCount;
        EXPECT_EQ(shown->to, c.to) << c.pageCount;
    }
}

// Each key is checked against the text it would produce. With 12 pages, typing "13" first gives
// "1", which is accepted; the "3" would make 13, so it is refused with one beep and "1" remains.
// With 3 pages, "4" is refused at once and the field stays empty.
TEST_F(PrintDialogTest, PagesTakesOnlyPagesOfTheTextAndOkWritesTheRange) {
    struct Case {
        LONG pageCount;
        std::string typed;
        std::string kept;
        size_t beeps;
    };
    for (const Case& c : {Case{3, "4", "", 1}, Case{3, "3", "3", 0}, Case{12, "10", "10", 0},
                          Case{12, "12", "12", 0}, Case{12, "13", "1", 1}}) {
        options = {1, c.pageCount, 1, 1, 0};
        // The count runs on over the cases of the loop, so only the difference belongs to this
        // one.
        const size_t beepsBefore = user->beepCount();
        std::string shownFrom;
        bool fromFocused = false;
        const ULONG result = run(c.pageCount, false, [&](HWND dialog) {
            driver->press(dialog, D::pagesId);
            fromFocused = WinQueryFocus(HWND_DESKTOP) == driver->control(dialog, D::fromId);
            typeInto(dialog, D::fromId, c.typed);
            // The typed keys arrive only after the current step has ended, so the field is read in
            // a later one. The dialog handle is captured by value because it is a parameter of the
            // outer step, which is gone by then.
            user->whenIdle([&, dialog] {
                shownFrom = driver->controlText(dialog, D::fromId);
                // A valid page in every case, unlike some of the typed texts. It also differs from
                // the 1 the options start with, so finding 2 there proves that OK wrote the field
                // back. The To field is left as it opened, at the last page.
                driver->setControlText(dialog, D::fromId, "2");
                driver->press(dialog, USHORT(DID_OK));
            });
        });
        EXPECT_TRUE(fromFocused) << "Pages puts the focus on From";
        EXPECT_EQ(shownFrom, c.kept) << c.pageCount << " pages, typed " << c.typed;
        EXPECT_EQ(user->beepCount() - beepsBefore, c.beeps) << c.typed;
        EXPECT_EQ(result, ULONG(DID_OK));
        EXPECT_EQ(options.fromPage, 2);
        EXPECT_EQ(options.toPage, c.pageCount);
        EXPECT_EQ(options.selectionOnly, 0);
    }
}

// The fields hold 5 and 99 when All is pressed, and 99 is beyond the 12 pages. OK must still end
// the dialog, and the options must keep 1 and 12 rather than take the disabled fields' texts.
TEST_F(PrintDialogTest, AllDisablesTheRangeAgainAndKeepsTheDefaultPages) {
    options = {1, 12, 1, 1, 0};
    bool fromEnabledWithPages = false;
    std::optional<ShownPrintDialog> afterAll;
    const ULONG result = run(12, false, [&](HWND dialog) {
        driver->press(dialog, D::pagesId);
        fromEnabledWithPages = enabled(dialog, D::fromId);
        driver->setControlText(dialog, D::fromId, "5");
        driver->setControlText(dialog, D::toId, "99");  // not checked while disabled
        driver->press(dialog, D::allId);
        afterAll = read(dialog);
        driver->press(dialog, USHORT(DID_OK));
    });
    EXPECT_TRUE(fromEnabledWithPages);
    ASSERT_TRUE(afterAll.has_value());
    EXPECT_FALSE(afterAll->fromEnabled);
    EXPECT_FALSE(afterAll->toEnabled);
    EXPECT_FALSE(afterAll->fromLabelEnabled);
    EXPECT_FALSE(afterAll->toLabelEnabled);
    EXPECT_EQ(result, ULONG(DID_OK));
    EXPECT_EQ(options.fromPage, 1);
    EXPECT_EQ(options.toPage, 12);
}

// The copies are written back together with the selection flag, while the page range keeps its
// start at 1.
TEST_F(PrintDialogTest, SelectionPrintsTheSelectionOnly) {
    options = {1, 12, 1, 1, 0};
    const ULONG result = run(12, true, [&](HWND dialog) {
        driver->press(dialog, D::selectionId);
        driver->setControlText(dialog, D::copiesId, "2");
        driver->press(dialog, USHORT(DID_OK));
    });
    EXPECT_EQ(result, ULONG(DID_OK));
    EXPECT_EQ(options.selectionOnly, 1);
    EXPECT_EQ(options.copies, 2);
    EXPECT_EQ(options.collate, 1);
    EXPECT_EQ(options.fromPage, 1);
}

TEST_F(PrintDialogTest, SelectionCannotBeChosenWithoutOne) {
    // No check state of a button has this value, so a step that never ran cannot pass for an
    // unchecked button.
    USHORT selectionCheck = 9;
    run(12, false, [&](HWND dialog) {
        EXPECT_FALSE(driver->press(dialog, D::selectionId));
        selectionCheck = checkOf(dialog, D::selectionId);
        driver->press(dialog, USHORT(DID_CANCEL));
    });
    EXPECT_EQ(selectionCheck, 0);
}

// Zero and an empty field are both refused with the range message, after which the focus is back
// on the copies field. The same dialog then accepts 999, the upper end of the range.
TEST_F(PrintDialogTest, CopiesOutOfRangeKeepTheDialogOpen) {
    for (const char* copies : {"0", ""}) {
        options = {1, 12, 1, 1, 0};
        bool copiesFocused = false;
        const ULONG result = run(12, false, [&](HWND dialog) {
            driver->setControlText(dialog, D::copiesId, copies);
            driver->press(dialog, USHORT(DID_OK));
            // Queued only after OK was pressed, so this relies on press returning while the
            // message box still waits for its answer. The two steps run in the order they are
            // queued: first the answer, then the look at the dialog.
            user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(MBID_OK)); });
            // The message box was answered; the dialog is still there.
            user->whenIdle([&, dialog] {
                copiesFocused = WinQueryFocus(HWND_DESKTOP) == driver->control(dialog, D::copiesId);
                driver->setControlText(dialog, D::copiesId, "999");
                driver->press(dialog, USHORT(DID_OK));
            });
        });
        EXPECT_EQ(result, ULONG(DID_OK)) << copies;
        ASSERT_FALSE(driver->messageBoxes().empty());
        EXPECT_EQ(driver->messageBoxes().back().text, "Value not in the Range 1 to 999!");
        EXPECT_TRUE(copiesFocused) << copies;
        EXPECT_EQ(options.copies, 999);
    }
}

// The range message is owned by no dialog, so the print dialog's Cancel can be pressed while it
// is up: the dialog ends as cancelled once the message is answered, and not under its check.
TEST_F(PrintDialogTest, CancelWhileTheCopiesMessageIsUpCancelsOnceItIsAnswered) {
    // Three copies, so that the last check can tell untouched options from a value written by the
    // dialog.
    options = {1, 12, 3, 1, 0};
    bool upWhileAsking = false;
    const ULONG result = run(12, false, [&](HWND dialog) {
        driver->setControlText(dialog, D::copiesId, "");
        driver->press(dialog, USHORT(DID_OK));
        // Uses the handle kept from the outer step, because the active dialog is now the message
        // box. The next step, queued behind this one, finds the print dialog still visible and
        // only then answers the message.
        user->whenIdle([&, dialog] { driver->press(dialog, USHORT(DID_CANCEL)); });
        user->whenIdle([&, dialog] {
            upWhileAsking = WinIsWindowVisible(dialog);
            driver->press(driver->activeDialog(), USHORT(MBID_OK));
        });
    });
    EXPECT_EQ(result, ULONG(DID_CANCEL));
    EXPECT_TRUE(upWhileAsking);
    ASSERT_EQ(driver->messageBoxes().size(), 1u);
    EXPECT_EQ(driver->messageBoxes().back().text, "Value not in the Range 1 to 999!");
    EXPECT_EQ(options.copies, 3) << "a cancelled dialog writes nothing";
}

TEST_F(PrintDialogTest, SetupShowsTheJobPropertiesAndKeepsTheDialogOpen) {
    // Replaces the default printer chosen in SetUp, before the dialog is made for it.
    printer.setPrinter("PDF");
    std::string after;
    const ULONG result = run(3, false, [&](HWND dialog) {
        driver->press(dialog, D::setupId);
        // Queues the answer to the dialog that Setup opens. The step after it runs once that one
        // has closed, so the active dialog should be "Print" again.
        answerJobProperties(true);
        user->whenIdle([&] {
            after = driver->caption(driver->activeDialog());
            driver->press(driver->activeDialog(), USHORT(DID_CANCEL));
        });
    });
    EXPECT_EQ(jobDialogCaptions, std::vector<std::string>{"Job Properties"});
    EXPECT_EQ(after, "Print");
    EXPECT_EQ(result, ULONG(DID_CANCEL));
    // The print dialog was cancelled, yet the Letter paper stays: job properties belong to the
    // printer and do not pass through the options, which Cancel leaves alone.
    const auto properties = jobPropertiesOf(printer);
    ASSERT_TRUE(properties.has_value());
    EXPECT_EQ(properties->paper, letter);
}

}  // namespace
}  // namespace quorvane::testing
