/*
 * Prints through the built-in PDF driver and examines the files it writes, using pdfinfo, pdftoppm
 * and the fixture's text helpers. A document runs from DEVESC_STARTDOC through drawing and
 * DEVESC_NEWFRAME to DEVESC_ENDDOC, and the file is looked for only after that last escape;
 * aborting or closing earlier leaves none. Drawing is in 0.1 mm from the lower left corner of the
 * printable area, while the tools measure the whole sheet from its top, so expected positions add
 * the margin and are converted to points. The fixture directs output to a temporary folder before
 * a printer is opened. The last test needs no printer and checks how document names become file
 * names.
 */
#include <gtest/gtest.h>

#include <thread>

#include "pm/dev/PdfFileWriter.h"
#include "pm/gpi/FontAttributes.h"
#include "pm/pmwin.h"
#include "tests/pm/dev/PrintFixture.h"

namespace pm::testing {
namespace {

// An inch is 254 units of 0.1 mm or 72 points, so a margin of 100 units is about 28.35 points.
constexpr double pointsPerUnit = 72.0 / 254.0;
// The PDF printer's hard margins, in 0.1 mm.
constexpr LONG hardMargin = 100;

// A presentation space on a memory context of the screen.
struct ScreenSpace {
    // Built in order of dependence: the context, a presentation space associated with it, then a
    // bitmap, without which a memory context has nothing to draw on.
    ScreenSpace() {
        DEVOPENSTRUC open{};
        open.pszDriverName = const_cast<PSZ>("DISPLAY");
        hdc = DevOpenDC(0, OD_MEMORY, "*", 2, reinterpret_cast<PDEVOPENDATA>(&open), 0);
        SIZEL page{0, 0};
        hps = GpiCreatePS(0, hdc, &page, PU_PELS | GPIA_ASSOC);
        BITMAPINFOHEADER2 header{};
        // The short form of the header: 16 bytes reach from cbFix through cx and cy to cPlanes and
        // cBitCount, the fields set here.
        header.cbFix = 16;
        header.cx = 200, header.cy = 40, header.cPlanes = 1, header.cBitCount = 24;
        bitmap = GpiCreateBitmap(hps, &header, 0, nullptr, nullptr);
        GpiSetBitmap(hps, bitmap);
    }
    // Undone in reverse order. The bitmap is taken out of the presentation space first, because
    // one that is still selected cannot be deleted.
    ~ScreenSpace() {
        GpiSetBitmap(hps, 0);
        GpiDeleteBitmap(bitmap);
        GpiDestroyPS(hps);
        DevCloseDC(hdc);
    }
    HDC hdc = 0;
    HPS hps = 0;
    HBITMAP bitmap = 0;
};

// The metrics of a logical font in a presentation space on the screen.
FONTMETRICS screenMetrics(const FATTRS& attributes) {
    // Needed only for the query; the metrics are returned by value and outlive it.
    const ScreenSpace screen;
    GpiCreateLogFont(screen.hps, nullptr, 1, &attributes);
    GpiSetCharSet(screen.hps, 1);
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(screen.hps, sizeof metrics, &metrics);
    return metrics;
}

// The built-in PDF printer, saving into a private folder.
class PdfPrinter : public ::testing::Test {
  protected:
    void SetUp() override {
        hab = WinInitialize(0);
        ASSERT_FALSE(folder.path().empty());
    }
    void TearDown() override {
        // A test that closes the printer itself must reset the member, or it would be closed a
        // second time here.
        if (printer.hdc) closePrinter(printer);
        WinTerminate(hab);
    }
    void open() {
        printer = openPrinter("PDF", "PDF");
        ASSERT_NE(printer.hdc, 0u);
        ASSERT_NE(printer.hps, 0u);
    }

    HAB hab = 0;
    TempFolder folder;
    // Has to be declared after folder, as members are initialised in that order and this one reads
    // the folder's path.
    ScopedEnvironment outputFolder{"QUORVANE_PDF_DIR", folder.path().string()};
    PrinterSpace printer;
};

TEST_F(PdfPrinter, ThreePagesComeOutEachOnItsPageWhereAndAsLargeAsDrawn) {
    open();
    // A font chosen on the screen, as the editor's is.
    const FATTRS screenFont = gpi::FontAttributes::forFace("Courier", 12, 0);
    const FONTMETRICS screen = screenMetrics(screenFont);
    ASSERT_EQ(GpiCreateLogFont(printer.hps, nullptr, 1, &screenFont), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(printer.hps, 1));
    FONTMETRICS metrics{};
    ASSERT_TRUE(GpiQueryFontMetrics(printer.hps, sizeof metrics, &metrics));
    EXPECT_EQ(metrics.sNominalPointSize, screen.sNominalPointSize) << "the same size on paper";
    // The nominal size is in tenths of a point, so 12 points read as 120.
    EXPECT_NEAR(metrics.sNominalPointSize, 120, 3);
    // Converts from the screen's 96 dots an inch to the printer's 254 units: an em of 16 pixels
    // becomes about 42.3 units.
    EXPECT_NEAR(metrics.lEmHeight, screen.lEmHeight * 254.0 / 96.0, 1.5) << "in 0.1 mm";
    EXPECT_EQ(metrics.sYDeviceRes, 254);

    LONG printable[2] = {};
    // Two values starting at CAPS_WIDTH: the printable width, then the height, from which the text
    // positions below are counted down.
    ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, printable));
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Three pages"), DEV_OK);
    for (int page = 1; page <= 3; ++page) {
        // A new frame goes between pages and not before the first; DEVESC_ENDDOC finishes the last
        // one, so three pages take two of these.
        if (page > 1) {
            ASSERT_EQ(escape(printer.hdc, DEVESC_NEWFRAME), DEV_OK);
        }
        // Page n's text starts n cm from the printable area's left edge, 3n cm below its top.
        ASSERT_TRUE(drawText(printer.hps, 100 * page, printable[1] - 300 * page,
                             "Page" + std::to_string(page) + " of three"));
    }
    ASSERT_EQ(escape(printer.hdc, DEVESC_ENDDOC, "Three pages"), DEV_OK);

    const auto pdf = folder.path() / "Three pages.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_NE(commandOutput("pdfinfo '" + pdf.string() + "'").find("595.276 x 841.89 pts (A4)"),
              std::string::npos);
    const auto pages = pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (int page = 1; page <= 3; ++page) {
        // Every page is searched for all three texts, so text repeated on a second page fails as
        // well as text that is missing.
        for (int other = 1; other <= 3; ++other) {
            const bool found = pages[page - 1].find("Page" + std::to_string(other) + " of three") !=
                               std::string::npos;
            EXPECT_EQ(found, other == page) << "page " << page << ": " << pages[page - 1];
        }
    }
    int checked = 0;
    for (const WordBox& box : pdfWords(pdf)) {
        if (box.word.rfind("Page", 0) != 0) continue;
        // The page number is the last character of the word: "Page2" gives 2.
        const int page = box.word.back() - '0';
        SCOPED_TRACE(box.word);
        EXPECT_EQ(box.page, page);
        // For page 2 this is (100 + 200) * 72 / 254, about 85 points from the sheet's left edge.
        EXPECT_NEAR(box.xMin, (hardMargin + 100 * page) * pointsPerUnit, 1.0);
        // Measured down from the sheet's top: for page 2, 100 + 600 units are about 198.4 points.
        // The word's box has to span this line, since letters reach both above and below their
        // baseline.
        const double baseline = (hardMargin + 300 * page) * pointsPerUnit;
        EXPECT_LT(box.yMin, baseline);
        EXPECT_GT(box.yMax, baseline);
        EXPECT_NEAR(box.yMax - box.yMin, 12.0, 3.0) << "a 12 point line of text";
        ++checked;
    }
    // Without this count the loop would also pass if no word were found.
    EXPECT_EQ(checked, 3);
}

TEST_F(PdfPrinter, AnAbortedDocumentLeavesNothing) {
    open();
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Aborted"), DEV_OK);
    drawText(printer.hps, 100, 100, "never printed");
    // Completes a page, so the abort has to discard finished output and not just a page in
    // progress.
    ASSERT_EQ(escape(printer.hdc, DEVESC_NEWFRAME), DEV_OK);
    EXPECT_EQ(escape(printer.hdc, DEVESC_ABORTDOC), DEV_OK);
    EXPECT_TRUE(folder.fileNames().empty());
    EXPECT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEVESC_ERROR) << "no document is open";

    // Closing the context with a document open discards it too.
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Closed"), DEV_OK);
    closePrinter(printer);
    // Cleared so that TearDown does not close the same printer again.
    printer = {};
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST_F(PdfPrinter, AnExistingFileIsNeverOverwritten) {
    open();
    std::ofstream(folder.path() / "Report.pdf") << "keep";
    for (int copy = 0; copy < 2; ++copy) {
        // The explicit length keeps the zero and the text after it in the string: 6 + 1 + 4 = 11
        // characters. The document's name must end at the zero.
        ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, std::string("Report\0junk", 11)), DEV_OK);
        drawText(printer.hps, 100, 100, "copy");
        ASSERT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEV_OK);
    }
    EXPECT_EQ(readFile(folder.path() / "Report.pdf"), "keep");
    // Numbering starts at 2 because the plain name is taken; the second pass then finds (2) in use
    // and goes on to (3).
    EXPECT_EQ(readFile(folder.path() / "Report (2).pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(readFile(folder.path() / "Report (3).pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfPrinter, AFolderThatCannotBeWrittenIsAnEscapeError) {
    // Names a folder that was never created, and has to be set before the printer is opened.
    ScopedEnvironment missing("QUORVANE_PDF_DIR", (folder.path() / "missing").string());
    open();
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Lost"), DEV_OK);
    // Starting the document succeeds; the error comes out when it is ended.
    EXPECT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEVESC_ERROR);
    EXPECT_TRUE(folder.fileNames().empty());
}

TEST_F(PdfPrinter, EscapesOutOfOrderAreErrors) {
    open();
    // Neither a new page nor an end is accepted before a document has been started.
    EXPECT_EQ(escape(printer.hdc, DEVESC_NEWFRAME), DEVESC_ERROR);
    EXPECT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEVESC_ERROR);
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Twice"), DEV_OK);
    EXPECT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Twice"), DEVESC_ERROR);
    EXPECT_EQ(escape(printer.hdc, 12345), DEVESC_NOTIMPLEMENTED);
    // A name length of 5 with no data behind it must give an error rather than a read through the
    // null pointer.
    EXPECT_EQ(DevEscape(printer.hdc, DEVESC_STARTDOC, 5, nullptr, nullptr, nullptr), DEVESC_ERROR);
    EXPECT_EQ(escape(0x4321, DEVESC_ABORTDOC), DEVESC_ERROR);
}

TEST_F(PdfPrinter, OnlyTheSystemsDriversOpen) {
    EXPECT_EQ(openPrinter("PSCRIPT", "LPT1").hdc, 0u);
    EXPECT_EQ(openPrinter("CUPS", "").hdc, 0u) << "a CUPS printer needs its destination";
    DEVOPENSTRUC open{};
    open.pszDriverName = const_cast<PSZ>("PDF");
    // The driver name is right here, so the refusal comes from the token, which is "LPT1" instead
    // of "*". The next call has a good token but no open data.
    EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "LPT1", 2, reinterpret_cast<PDEVOPENDATA>(&open), 0), 0u);
    EXPECT_EQ(DevOpenDC(0, OD_QUEUED, "*", 2, nullptr, 0), 0u);
}

// The page a program draws on is an A4 sheet's printable area inside the hard margins that a real
// printer's driver reports: its origin is 10 mm in from the sheet's lower left corner, and
// nothing drawn lands in the margins.
TEST_F(PdfPrinter, APageIsTheA4SheetInsideItsHardMarginsInTenthsOfAMillimetre) {
    open();
    // One element more than the highest index used, so that the CAPS_ constants can serve as
    // subscripts directly.
    LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
    ASSERT_TRUE(DevQueryCaps(printer.hdc, 0, CAPS_VERTICAL_FONT_RES + 1, caps));
    EXPECT_EQ(caps[CAPS_WIDTH], 2100 - 2 * hardMargin);
    EXPECT_EQ(caps[CAPS_HEIGHT], 2970 - 2 * hardMargin);
    // 10000 units a metre is one per 0.1 mm, the same density as the 254 an inch reported for
    // fonts.
    EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 10000);
    EXPECT_EQ(caps[CAPS_VERTICAL_RESOLUTION], 10000);
    EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 254);

    // A box filled from 5 mm outside the printable area to 5 mm past it, on a sheet rendered at
    // a dot per millimetre.
    ASSERT_EQ(escape(printer.hdc, DEVESC_STARTDOC, "Margins"), DEV_OK);
    GpiSetColor(printer.hps, CLR_BLACK);
    const POINTL from{-50, -50};
    const POINTL to{caps[CAPS_WIDTH] + 50, caps[CAPS_HEIGHT] + 50};
    GpiMove(printer.hps, &from);
    GpiBox(printer.hps, DRO_FILL, &to, 0, 0);
    ASSERT_EQ(escape(printer.hdc, DEVESC_ENDDOC), DEV_OK);
    const std::string ppm =
        commandOutput("pdftoppm -r 25.4 -gray '" + (folder.path() / "Margins.pdf").string() + "'");
    int width = 0, height = 0, offset = 0;
    // The %*c takes exactly one separator after 255, because the pixel bytes that follow could
    // look like white space too. Then %n stores how much was read, which is where the pixels
    // start. Neither counts as a conversion, so success is 2.
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P5 %d %d 255%*c%n", &width, &height, &offset), 2) << ppm;
    ASSERT_GE(width, 210);
    ASSERT_GE(height, 297);
    // Rows are stored from the top down, so y counts downwards here, opposite to the drawing
    // coordinates. The cast keeps bright values from turning negative.
    const auto grey = [&](int x, int y) { return std::uint8_t(ppm[offset + y * width + x]); };
    struct Probe {
        int x, y;  // mm from the sheet's top left corner
        bool inked;
    };
    // The printable area spans 10 to 200 mm across and 10 to 287 mm down. So 11,11 and 198,285 are
    // just inside two opposite corners, while 204,291 lies in the margin.
    for (const Probe& probe : {Probe{5, 5, false}, Probe{11, 11, true}, Probe{105, 5, false},
                               Probe{105, 150, true}, Probe{204, 291, false}, Probe{198, 285, true},
                               Probe{2, 150, false}, Probe{207, 150, false}}) {
        SCOPED_TRACE(std::to_string(probe.x) + " mm, " + std::to_string(probe.y) + " mm");
        EXPECT_EQ(grey(probe.x, probe.y) < 128, probe.inked);
    }
}

// The editor prints on a thread of its own, with its own anchor block and queue.
TEST_F(PdfPrinter, ASecondThreadPrints) {
    // Written by the print thread and read only after join, so no lock is needed.
    LONG results[3] = {};
    std::thread printing([&] {
        const HAB threadHab = WinInitialize(0);
        const HMQ queue = WinCreateMsgQueue(threadHab, 0);
        const PrinterSpace own = openPrinter("PDF", "PDF");
        results[0] = escape(own.hdc, DEVESC_STARTDOC, "Threaded");
        drawText(own.hps, 100, 2600, "from the print thread");
        // Starts a second page on which nothing is drawn; that is the blank page counted below.
        results[1] = escape(own.hdc, DEVESC_NEWFRAME);
        results[2] = escape(own.hdc, DEVESC_ENDDOC);
        closePrinter(own);
        // Torn down in reverse: printer first, then queue, then the thread's anchor block.
        WinDestroyMsgQueue(queue);
        WinTerminate(threadHab);
    });
    // Meanwhile this thread draws text of its own, in the same fonts.
    {
        const ScreenSpace screen;
        for (int i = 0; i < 50; ++i) {
            drawText(screen.hps, 0, 20, "user interface " + std::to_string(i));
        }
    }
    printing.join();
    EXPECT_EQ(results[0], DEV_OK);
    EXPECT_EQ(results[1], DEV_OK);
    EXPECT_EQ(results[2], DEV_OK);
    const auto pages = pdfPageTexts(folder.path() / "Threaded.pdf");
    ASSERT_EQ(pages.size(), 2u) << "the last page counts even when blank";
    EXPECT_NE(pages[0].find("from the print thread"), std::string::npos);
}

struct FileNameCase {
    std::string documentName;
    std::string fileName;
};

TEST(PdfFileNames, DocumentNamesAreMadeSafe) {
    // Colons, slashes, backslashes and control characters become underscores, and leading dots go:
    // "../../etc/passwd" turns into "_.._etc_passwd.pdf". An existing PDF extension is replaced
    // and not doubled, and a name with nothing left becomes Document. The strings with hex escapes
    // are split because the letters b and e after them would be read as further hex digits.
    const FileNameCase cases[] = {
        {"README.TXT", "README.TXT.pdf"},
        {"C:\\DOCS\\README.TXT", "C__DOCS_README.TXT.pdf"},
        {"../../etc/passwd", "_.._etc_passwd.pdf"},
        {"Notes.PDF", "Notes.pdf"},
        {"\x81"
         "ber",
         "\xC3\xBC"
         "ber.pdf"},  // code page 850's u umlaut
        {"tab\there", "tab_here.pdf"},
        {"  . ", "Document.pdf"},
        {"", "Document.pdf"},
    };
    for (const FileNameCase& c : cases) {
        EXPECT_EQ(dev::PdfFileWriter::fileNameFor(c.documentName), c.fileName) << c.documentName;
    }
    // An overlong name is cut: 204 leaves 200 bytes for the name and four for ".pdf".
    EXPECT_LE(dev::PdfFileWriter::fileNameFor(std::string(400, 'x')).size(), 204u);
}

}  // namespace
}  // namespace pm::testing
