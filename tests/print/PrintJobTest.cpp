#include "print/PrintJob.h"

#include <gtest/gtest.h>

#include "pm/dev/JobPropertiesDialog.h"
#include "print/PrintDialog.h"
#include "tests/pm/dev/CupsScheduler.h"
#include "tests/print/PrintJobFixture.h"
#include "tests/support/ArtifactPath.h"

namespace quorvane::testing {
namespace {

// The job properties dialog's index of Letter paper.
constexpr SHORT letterPaper = 3;

// The numbered lines from `first` up to, not including, `end`.
std::vector<std::string> numberedLines(LONG first, LONG end) {
    std::vector<std::string> lines;
    for (LONG line = first; line < end; ++line) lines.push_back(numberedLine(int(line)));
    return lines;
}

class PrintJobPages : public PrintJobTest {
  protected:
    // The lines per page of the test's font on the PDF printer's page.
    LONG linesPerPage() {
        setText("x");
        EditPrintout printout("Measure", &editor());
        HDC deviceContext = 0;
        SIZEL page{0, 0};
        const HPS space = printer->openDC(deviceContext, page);
        EXPECT_NE(space, 0u);
        printout.setPrintParams(deviceContext, space, page);
        printer->closeDC(deviceContext, space);
        return printout.linesPerPage();
    }
};

// The whole text through the print dialog: the progress dialog names the job, the printer and
// its port while the print thread prints, and the job is one document of every page.
TEST_F(PrintJobPages, TheWholeTextIsOneDocumentWhileTheProgressDialogShowsTheJob) {
    const LONG perPage = linesPerPage();
    setText(numberedText(2 * perPage + 1));
    GatedPrintout printout("Report", &editor(), 2);
    answerPrintDialog();
    std::vector<std::string> shown;
    whenGateReached(printout, [&] {
        HWND dialog = progressDialog();
        EXPECT_TRUE(user->saveScreenshot(pm::testing::artifactPath("print-progress-dialog.png")));
        shown = {driver->caption(dialog), driver->controlText(dialog, titleText),
                 driver->controlText(dialog, deviceText), driver->controlText(dialog, portText)};
        EXPECT_FALSE(WinIsWindowEnabled(window().handle())) << "the dialog is modal";
        printout.openGate();
    });
    EXPECT_TRUE(print(printout));

    EXPECT_EQ(shown, (std::vector<std::string>{"Print", "Report", "on the PDF file Printer",
                                               "connected to PDF"}));
    EXPECT_TRUE(driver->messageBoxes().empty()) << lastMessage();
    EXPECT_FALSE(PrintJob::userAborted());
    EXPECT_EQ(printout.endedPrinting, 1);
    ASSERT_EQ(documents(), std::vector<std::string>{"Report.pdf"});
    const auto pages = pdfPageLines(document("Report.pdf"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], numberedLines(0, perPage));
    EXPECT_EQ(pages[1], numberedLines(perPage, 2 * perPage));
    EXPECT_EQ(pages[2], numberedLines(2 * perPage, 2 * perPage + 1));
    EXPECT_TRUE(WinIsWindowEnabled(window().handle()));
}

// A page range prints its pages alone; a From page beyond the To page is printed by itself.
TEST_F(PrintJobPages, APageRangePrintsOnlyItsPages) {
    const LONG perPage = linesPerPage();
    setText(numberedText(3 * perPage));
    struct Case {
        const char* from;
        const char* to;
        std::vector<LONG> pages;
    };
    for (const Case& c : {Case{"2", "2", {2}}, Case{"3", "2", {3}}, Case{"2", "3", {2, 3}}}) {
        const std::string title = std::string("Range ") + c.from + " to " + c.to;
        SCOPED_TRACE(title);
        GatedPrintout printout(title.c_str(), &editor());
        answerPrintDialog({pagesButton, c.from, c.to});
        EXPECT_TRUE(print(printout));
        EXPECT_EQ(printout.pagesDrawn, c.pages);
        const auto pages = pdfPageLines(document(title + ".pdf"));
        ASSERT_EQ(pages.size(), c.pages.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i], numberedLines((c.pages[i] - 1) * perPage, c.pages[i] * perPage));
        }
    }
}

// Job properties changed with Setup in the print dialog are the job's: it prints on the sheet the
// user chose there, every page of the text as that sheet counts them.
TEST_F(PrintJobPages, SetupInThePrintDialogSetsUpThisJob) {
    const LONG uprightPerPage = linesPerPage();
    const LONG lineCount = 2 * uprightPerPage;
    setText(numberedText(lineCount));
    GatedPrintout printout("Turned", &editor());
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(PrintDialog::setupId)); });
    user->whenIdle([this] {
        HWND dialog = driver->activeDialog();
        EXPECT_EQ(driver->caption(dialog), "Job Properties");
        WinSendDlgItemMsg(dialog, pm::dev::JobPropertiesDialog::kPaperList, LM_SELECTITEM,
                          MPFROMSHORT(letterPaper), MPFROMSHORT(TRUE));
        driver->press(dialog, pm::dev::JobPropertiesDialog::kLandscape);
        driver->press(dialog, USHORT(DID_OK));
    });
    answerPrintDialog();
    EXPECT_TRUE(print(printout));
    EXPECT_TRUE(driver->messageBoxes().empty()) << lastMessage();

    const LONG turnedPerPage = linesPerPage();
    ASSERT_LT(turnedPerPage, uprightPerPage);
    const auto pdf = document("Turned.pdf");
    EXPECT_NE(pm::testing::commandOutput("pdfinfo '" + pdf.string() + "'").find("792 x 612 pts"),
              std::string::npos)
        << "Letter, landscape";
    const auto pages = pdfPageLines(pdf);
    ASSERT_EQ(LONG(pages.size()), (lineCount - 1) / turnedPerPage + 1);
    EXPECT_EQ(pages[0], numberedLines(0, turnedPerPage));
    EXPECT_EQ(pages.back().back(), numberedLine(int(lineCount - 1)));
}

// Each copy is a document of its own, of every page.
TEST_F(PrintJobPages, TwoCopiesAreTwoDocuments) {
    const LONG perPage = linesPerPage();
    setText(numberedText(perPage + 3));
    GatedPrintout printout("Copies", &editor());
    answerPrintDialog({allButton, "", "", "2"});
    EXPECT_TRUE(print(printout));
    EXPECT_EQ(printout.documentsBegun, 2);
    ASSERT_EQ(documents(), (std::vector<std::string>{"Copies (2).pdf", "Copies.pdf"}));
    for (const std::string& name : documents()) {
        SCOPED_TRACE(name);
        const auto pages = pdfPageLines(document(name));
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[1], numberedLines(perPage, perPage + 3));
    }
}

// The selection from the middle of line 10 to the middle of line 10 + lines per page takes two
// pages; the same printout printed again with All prints the whole text.
TEST_F(PrintJobPages, ASelectionPrintAndThenAWholePrint) {
    const LONG perPage = linesPerPage();
    const LONG lastSelected = 10 + perPage;
    setText(numberedText(2 * perPage + 5));
    editor().setSelection(editor().charFromLine(10) + 5, editor().charFromLine(lastSelected) + 7);
    user->runUntilIdle();
    GatedPrintout printout("Selected", &editor());

    answerPrintDialog({selectionButton, "", ""});
    EXPECT_TRUE(print(printout));
    const auto selected = pdfPageLines(document("Selected.pdf"));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].front(), "0010");
    EXPECT_EQ(selected[0].back(), numberedLine(int(perPage + 9)));
    EXPECT_EQ(selected[1], std::vector<std::string>{numberedLine(int(lastSelected)).substr(0, 7)});

    answerPrintDialog({allButton, "", ""});
    EXPECT_TRUE(print(printout));
    const auto whole = pdfPageLines(document("Selected (2).pdf"));
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0], numberedLines(0, perPage));
    EXPECT_EQ(whole[2], numberedLines(2 * perPage, 2 * perPage + 5));
}

// Cancel while page 3 of 5 is drawn: the dialog stays until the print thread ends it, page 3 is
// finished, no later page is drawn, the document is discarded and the user told.
TEST_F(PrintJobPages, CancelDuringPageThreeOfFiveAbortsTheDocument) {
    const LONG perPage = linesPerPage();
    setText(numberedText(5 * perPage));
    GatedPrintout printout("Cancelled", &editor(), 3);
    answerPrintDialog();
    bool stayedUp = false;
    whenGateReached(printout, [&] {
        HWND dialog = progressDialog();
        driver->press(dialog, USHORT(DID_CANCEL));
        whenReady(PrintJob::userAborted, [&, dialog] {
            stayedUp = WinIsWindowVisible(dialog);
            printout.openGate();
        });
    });
    answerMessageBox();
    EXPECT_FALSE(print(printout));

    EXPECT_TRUE(stayedUp);
    EXPECT_EQ(printout.pagesDrawn, (std::vector<LONG>{1, 2, 3}));
    EXPECT_EQ(printout.endedPrinting, 1);
    EXPECT_EQ(lastMessage(), "Print Error: Printing canceled.");
    EXPECT_TRUE(documents().empty());
    EXPECT_FALSE(PrintJob::userAborted()) << "cleared when the job ended";
}

// A Cancel that comes once the last page is out has nothing left to cancel.
TEST_F(PrintJobPages, ACancelAfterTheLastPageLeavesThePrintedDocument) {
    setText(numberedText(5));
    GatedPrintout printout("Late", &editor(), GatedPrintout::atEnd);
    answerPrintDialog();
    whenGateReached(printout, [&] {
        driver->press(progressDialog(), USHORT(DID_CANCEL));
        printout.openGate();
    });
    answerMessageBox();  // should one be shown
    EXPECT_TRUE(print(printout));
    EXPECT_TRUE(driver->messageBoxes().empty()) << lastMessage();
    EXPECT_EQ(documents(), std::vector<std::string>{"Late.pdf"});
}

// The PDF printer cannot save into a folder that is not there: the end of the document fails.
TEST_F(PrintJobPages, AFailingEscapeIsReportedAsAnError) {
    setText(numberedText(5));
    pm::testing::ScopedEnvironment nowhere("QUORVANE_PDF_DIR",
                                           (folder.path() / "missing").string());
    GatedPrintout printout("Failing", &editor());
    answerPrintDialog();
    answerMessageBox();
    EXPECT_FALSE(print(printout));
    EXPECT_EQ(lastMessage(), "Print Error: Error encountered during print.");
    EXPECT_EQ(printout.endedPrinting, 1);
    EXPECT_NE(printer->jobResult(), DEV_OK);
    EXPECT_TRUE(documents().empty());
}

// Chooses the selection without the print dialog, whether there is one or not.
class SelectionWithoutDialog : public GatedPrintout {
  public:
    using GatedPrintout::GatedPrintout;
    bool getDialogInfo(LONG& pageCount) override {
        GatedPrintout::getDialogInfo(pageCount);
        return false;
    }
    bool chooseOptions(LONG /*pageCount*/, bool /*hasSelection*/, PrintOptions& options) override {
        options.selectionOnly = 1;
        return true;
    }
};

// A job given up before it prints (the print dialog cancelled, the selection asked for in a
// text without one, no printer chosen) prints nothing and tells nothing.
TEST_F(PrintJobPages, AJobGivenUpBeforePrintingTellsNothing) {
    setText(numberedText(5));
    GatedPrintout cancelled("Cancelled", &editor());
    user->whenIdle([this] { driver->press(driver->activeDialog(), USHORT(DID_CANCEL)); });
    EXPECT_FALSE(print(cancelled));

    SelectionWithoutDialog noSelection("No selection", &editor());
    EXPECT_FALSE(print(noSelection));
    EXPECT_TRUE(noSelection.pagesDrawn.empty());

    printer->setPrinter("");
    GatedPrintout unprintable("Unprintable", &editor());
    EXPECT_FALSE(print(unprintable));
    EXPECT_FALSE(printer->print(nullptr, &unprintable));
    EXPECT_FALSE(printer->print(&window(), nullptr));

    EXPECT_TRUE(cancelled.pagesDrawn.empty());
    EXPECT_TRUE(unprintable.pagesDrawn.empty());
    EXPECT_TRUE(driver->messageBoxes().empty()) << lastMessage();
    EXPECT_TRUE(documents().empty());
}

// A default printer that names no printer is named in a message, and the printers there are
// offered: the one chosen prints the job, and with none chosen nothing is printed and nothing
// more is said.
TEST_F(PrintJobPages, ADefaultPrinterWithoutAnEntryIsNamedAndAnotherOffered) {
    useProfile("[PM_SPOOLER]\nPRINTER=Null;\n[PM_SPOOLER_PRINTER]\nPDF=PDF;PDF.PDF file;;\n");
    setText(numberedText(5));
    for (const USHORT selectionAnswer : {USHORT(DID_CANCEL), USHORT(DID_OK)}) {
        SCOPED_TRACE(selectionAnswer == DID_OK ? "PDF chosen" : "selection cancelled");
        printer = std::make_unique<Printer>();
        ASSERT_EQ(printer->status(), Printer::missingEntry);
        const size_t boxesBefore = driver->messageBoxes().size();
        answerMessageBox();
        std::vector<std::string> offered;
        user->whenIdle([&, selectionAnswer] {
            HWND dialog = driver->activeDialog();
            EXPECT_EQ(driver->caption(dialog), "Select Printer");
            const HWND list = driver->control(dialog, 100);
            for (SHORT i = 0; i < SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
                 ++i) {
                char text[100] = {};
                WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text), text);
                offered.push_back(text);
            }
            WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
            driver->press(dialog, selectionAnswer);
        });
        if (selectionAnswer == DID_OK) answerPrintDialog();
        GatedPrintout printout("Offered", &editor());
        EXPECT_EQ(print(printout), selectionAnswer == DID_OK);

        ASSERT_EQ(driver->messageBoxes().size(), boxesBefore + 1);
        EXPECT_EQ(lastMessage(),
                  "Print Error: Printer 'Null' not found. Choose one of the installed printers.");
        EXPECT_EQ(offered, std::vector<std::string>{"PDF file (PDF)"});
        EXPECT_EQ(documents().size(), selectionAnswer == DID_OK ? 1u : 0u);
        EXPECT_FALSE(user->hasPendingSteps());
    }
}

// While the print thread prints, the user interface thread goes on answering its windows: a
// message another thread sends to the editor is answered with the progress dialog up.
TEST_F(PrintJobPages, WindowsAreServedWhileAJobPrints) {
    setText(numberedText(7));
    GatedPrintout printout("Served", &editor(), 1);
    answerPrintDialog();
    std::atomic<LONG> answered{-1};
    std::thread asker;
    whenGateReached(printout, [&] {
        ASSERT_NE(progressDialog(), 0u);
        asker = std::thread([&] {
            answered = LONGFROMMR(WinSendMsg(editor().handle(), MLM_QUERYLINECOUNT, 0, 0));
            printout.openGate();
        });
    });
    EXPECT_TRUE(print(printout));
    asker.join();
    EXPECT_EQ(answered, 7);
}

// When the progress dialog cannot be run, the job stops as if cancelled. The print thread may
// still be asking the editor for its lines then, and is answered while the job is waited for.
TEST_F(PrintJobPages, AProgressDialogThatCannotBeRunCancelsTheJob) {
    class PrinterWithoutProgress : public Printer {
      public:
        Dialog* makeAbortDialog(WindowObject*, PCSZ) override { return nullptr; }
    };
    printer = std::make_unique<PrinterWithoutProgress>();
    setText(numberedText(100));
    GatedPrintout printout("Unwatched", &editor(), 1);
    std::thread releaser([&] {
        while (!PrintJob::userAborted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        printout.openGate();
    });
    answerPrintDialog();
    answerMessageBox(MBID_YES);  // the application's report that the dialog could not be made
    answerMessageBox();
    EXPECT_FALSE(print(printout));
    releaser.join();
    // The print thread may see the cancel before its first page or while drawing it.
    EXPECT_LE(printout.pagesDrawn.size(), 1u);
    ASSERT_EQ(driver->messageBoxes().size(), 2u);
    EXPECT_EQ(lastMessage(), "Print Error: Printing canceled.");
    EXPECT_TRUE(documents().empty());
}

// A printout of one line that never asks the user interface thread for anything.
class OneLinePrintout : public Printout {
  public:
    OneLinePrintout() : Printout("One line") {}
    bool hasNextPage(LONG page) override { return page <= 1; }
    void printPage(LONG /*page*/, ULONG /*flags*/) override {
        const POINTL at{100, pageSize().cy - 100};
        GpiCharStringAt(presentationSpace(), &at, 8, "One line");
    }
    void endPrinting() override { ended.release(); }
    std::binary_semaphore ended{0};
};

// Its window comes up only once the print thread has finished the job.
class LateProgressDialog : public PrintProgressDialog {
  public:
    LateProgressDialog(WindowObject* parent, PCSZ title, OneLinePrintout& printout)
        : PrintProgressDialog(parent, title, "late", "nowhere"), printout_(printout) {}
    // Waits until the print thread has marked the job ended, which it does when it finds no
    // dialog to end. A window of 0 tells the job of no dialog: this one is not up yet.
    void setupWindow() override {
        EXPECT_TRUE(printout_.ended.try_acquire_for(std::chrono::seconds(30)));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!PrintJob::progressDialogShown(0) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(PrintJob::progressDialogShown(0)) << "the print thread never ended the job";
        PrintProgressDialog::setupWindow();
    }

  private:
    OneLinePrintout& printout_;
};

// A job that is over before its progress dialog is up still ends the dialog: right after it is
// shown, before its loop ever waits for the user.
TEST_F(PrintJobPages, AJobDoneBeforeItsDialogIsUpEndsTheDialogOnceShown) {
    class LatePrinter : public Printer {
      public:
        explicit LatePrinter(OneLinePrintout& printout) : printout_(printout) {}
        Dialog* makeAbortDialog(WindowObject* parent, PCSZ title) override {
            return new LateProgressDialog(parent, title, printout_);
        }

      private:
        OneLinePrintout& printout_;
    };
    OneLinePrintout printout;
    printer = std::make_unique<LatePrinter>(printout);
    user->whenIdle([this] {
        ADD_FAILURE() << "the progress dialog waited for the user";
        WinSendMsg(progressDialog(), PrintProgressDialog::jobEndedMessage, 0, 0);
    });
    EXPECT_TRUE(print(printout));
    EXPECT_TRUE(user->hasPendingSteps());
    EXPECT_EQ(documents(), std::vector<std::string>{"One line.pdf"});
}

// A CUPS printer whose queue writes what it prints into a file, as the system's default printer.
class PrintJobThroughCups : public PrintJobTest {
  protected:
    static void SetUpTestSuite() {
        PrintJobTest::SetUpTestSuite();
        scheduler = new pm::testing::CupsScheduler({
            {"Capture", pm::testing::CupsScheduler::captureBackend, ""},
        });
    }
    static void TearDownTestSuite() {
        delete scheduler;
        scheduler = nullptr;
    }
    void SetUp() override {
        if (!scheduler->running()) GTEST_SKIP() << "no CUPS scheduler: " << scheduler->whyNot();
        server.emplace("CUPS_SERVER", scheduler->socket().string());
        PrintJobTest::SetUp();
        useProfile(
            "[PM_SPOOLER]\nPRINTER=Capture;\n[PM_SPOOLER_PRINTER]\n"
            "Capture=Capture;CUPS.Test Capture;Capture;;\n");
        printer = std::make_unique<Printer>();
    }

    static pm::testing::CupsScheduler* scheduler;
    std::optional<pm::testing::ScopedEnvironment> server;
};

pm::testing::CupsScheduler* PrintJobThroughCups::scheduler = nullptr;

TEST_F(PrintJobThroughCups, AJobIsSpooledToTheQueue) {
    setText(numberedText(3));
    GatedPrintout printout("Spooled", &editor(), 1);
    answerPrintDialog();
    std::vector<std::string> shown;
    whenGateReached(printout, [&] {
        shown = {driver->controlText(progressDialog(), deviceText),
                 driver->controlText(progressDialog(), portText)};
        printout.openGate();
    });
    EXPECT_TRUE(print(printout));
    EXPECT_TRUE(driver->messageBoxes().empty()) << lastMessage();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"on the Test Capture Printer", "connected to Capture"}));
    const auto spooled = scheduler->output("Capture");
    ASSERT_TRUE(std::filesystem::exists(spooled));
    const auto pages = pdfPageLines(spooled);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], numberedLines(0, 3));
    EXPECT_TRUE(documents().empty()) << "nothing went to the PDF printer";
}

}  // namespace
}  // namespace quorvane::testing
