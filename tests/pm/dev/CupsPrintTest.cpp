/*
 * Prints through a real CUPS scheduler started for the whole suite and checks what arrives, or
 * which error comes back. Each test opens a printer by queue name, starts a document, may draw
 * text and ends the document. The outcome is judged at DEVESC_ENDDOC: starting succeeds even when
 * the queue, the destination or the scheduler will fail. For the working queue, the PDF it wrote
 * is then read back.
 */
#include <gtest/gtest.h>

#include "pm/pmwin.h"
#include "tests/pm/dev/CupsScheduler.h"
#include "tests/pm/dev/PrintFixture.h"

namespace pm::testing {
namespace {

// A CUPS printer whose queue writes what it prints into a file, one whose backend fails, and
// the scheduler that has them.
class CupsPrinting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // CUPS runs a backend without arguments to list its devices, so that call must succeed.
        // With a job it reports an error and exits with 1.
        const char* jammed = "[ $# -eq 0 ] && exit 0\necho 'ERROR: paper jam' >&2\nexit 1";
        // Both failing queues share one backend and differ in their error policy.
        scheduler = new CupsScheduler({
            {"Capture", CupsScheduler::captureBackend, "Option media iso_a5_148x210mm\n"},
            {"Broken", jammed, ""},
            {"Stopping", jammed, "ErrorPolicy stop-printer\n"},
        });
    }
    static void TearDownTestSuite() {
        delete scheduler;
        scheduler = nullptr;
    }
    void SetUp() override {
        // On a machine without a scheduler the tests are skipped, not failed. TearDown still runs
        // then, which is why it checks its handles.
        if (!scheduler->running()) GTEST_SKIP() << "no CUPS scheduler: " << scheduler->whyNot();
        // The CUPS library takes its server from this variable, so it is set before a printer is
        // opened.
        server.emplace("CUPS_SERVER", scheduler->socket().string());
        hab = WinInitialize(0);
    }
    void TearDown() override {
        // The printer is closed while the anchor block still exists.
        if (printer.hdc) closePrinter(printer);
        if (hab) WinTerminate(hab);
    }

    static CupsScheduler* scheduler;
    std::optional<ScopedEnvironment> server;
    HAB hab = 0;
    PrinterSpace printer;
};

CupsScheduler* CupsPrinting::scheduler = nullptr;

TEST_F(CupsPrinting, ADocumentReachesTheQueueOnTheDestinationsDefaultSheet) {
    printer = openPrinter("CUPS", "Capture");
    ASSERT_NE(printer.hdc, 0u);
    LONG size[2] = {};
    ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, size));
    // The sheet is 148 by 210 mm, so 1480 by 2100 means ten units to the millimetre.
    EXPECT_EQ(size[0], 1480) << "A5, the destination's default";
    EXPECT_EQ(size[1], 2100);
    // The title is split into two literals because b and e are hex digits and would otherwise be
    // read as part of the \x9A escape.
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC,
                     "\x9A"
                     "ber CUPS"),
              DEV_OK);  // code page 850
    ASSERT_TRUE(drawText(printer.hps, 100, 1900, "Printed through CUPS"));
    ASSERT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEV_OK);

    const auto printed = scheduler->output("Capture");
    ASSERT_TRUE(std::filesystem::exists(printed));
    const auto pages = pdfPageTexts(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("Printed through CUPS"), std::string::npos);
    // The same sheet in points: 148 / 25.4 * 72 is 419.528, and 210 / 25.4 * 72 is 595.276.
    EXPECT_NE(commandOutput("pdfinfo '" + printed.string() + "'").find("419.528 x 595.276 pts"),
              std::string::npos);
}

// Whether the queue aborts the job or stops the printer, the failure is the document's.
TEST_F(CupsPrinting, AFailingBackendIsAnEscapeError) {
    for (const char* queue : {"Broken", "Stopping"}) {
        SCOPED_TRACE(queue);
        const PrinterSpace jammed = openPrinter("CUPS", queue);
        ASSERT_NE(jammed.hdc, 0u);
        ASSERT_EQ(escape(jammed.hdc, DEVESC_STARTDOC, "Jammed"), DEV_OK);
        drawText(jammed.hps, 100, 100, "never on paper");
        EXPECT_EQ(escape(jammed.hdc, DEVESC_ENDDOC), DEVESC_ERROR);
        // This printer is local to the loop, so TearDown does not know of it and it has to be
        // closed here.
        closePrinter(jammed);
    }
}

TEST_F(CupsPrinting, ADestinationCupsDoesNotKnowIsAnEscapeError) {
    printer = openPrinter("CUPS", "Nowhere");
    ASSERT_NE(printer.hdc, 0u);
    LONG size[2] = {};
    ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, size));
    EXPECT_EQ(size[0], 2100) << "A4 when CUPS names no sheet";
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Lost"), DEV_OK);
    EXPECT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEVESC_ERROR);
}

TEST_F(CupsPrinting, ASchedulerThatIsNotThereIsAnEscapeError) {
    // Replaces the fixture's setting with a socket path that does not exist, for this test only.
    ScopedEnvironment gone("CUPS_SERVER",
                           (scheduler->socket().parent_path() / "gone.sock").string());
    printer = openPrinter("CUPS", "Capture");
    ASSERT_NE(printer.hdc, 0u);
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Unsent"), DEV_OK);
    EXPECT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEVESC_ERROR);
}

}  // namespace
}  // namespace pm::testing
