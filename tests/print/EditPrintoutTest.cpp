#include "print/EditPrintout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "pm/dev/JobProperties.h"

#include "tests/print/PrintTestFixture.h"

namespace quorvane::testing {
namespace {

using pm::testing::WordBox;

// The printout driven as the print thread drives it, on a PDF printer's context of the test's
// own, one document per print.
class EditPrintoutTest : public PrintTest {
  protected:
    void TearDown() override {
        if (printer.hdc) pm::testing::closePrinter(printer);
        PrintTest::TearDown();
    }

    // Opens the printer and hands it to the printout, as a job does before the print dialog.
    void open(EditPrintout& printout, DRIVDATA* properties = nullptr) {
        printer = pm::testing::openPrinter("PDF", "PDF", properties);
        ASSERT_NE(printer.hps, 0u);
        LONG size[2] = {};
        ASSERT_TRUE(DevQueryCaps(printer.hdc, CAPS_WIDTH, 2, size));
        // 254 pels to the inch: pels are the presentation space's 0.1 mm.
        page = {size[0], size[1]};
        printout.setPrintParams(printer.hdc, printer.hps, page);
    }

    // Prints the pages as one document named `name` and closes the printer.
    std::filesystem::path print(EditPrintout& printout, const std::string& name, LONG from, LONG to,
                                ULONG flags = 0) {
        EXPECT_EQ(pm::testing::escape(printer.hdc, DEVESC_STARTDOC, name), DEV_OK);
        printout.beginDocument(from, to, flags);
        for (LONG number = from; number <= to; ++number) {
            if (number > from) {
                EXPECT_EQ(pm::testing::escape(printer.hdc, DEVESC_NEWFRAME), DEV_OK);
            }
            printout.printPage(number, flags);
        }
        printout.endDocument();
        EXPECT_EQ(pm::testing::escape(printer.hdc, DEVESC_ENDDOC, name), DEV_OK);
        pm::testing::closePrinter(printer);
        printer = {};
        return document(name + ".pdf");
    }

    // The lines per page of the test's font on the printer's page.
    LONG linesPerPage() {
        setText("x");
        EditPrintout printout("Measure", &editor());
        open(printout);
        pm::testing::closePrinter(printer);
        printer = {};
        return printout.linesPerPage();
    }

    // "Line 0000 alpha beta" ...
    static std::string wordyText(int lineCount) {
        std::string text;
        for (int line = 0; line < lineCount; ++line) {
            if (line > 0) text += "\n";
            text += numberedLine(line) + " alpha beta";
        }
        return text;
    }

    // The words of the document's page whose text is `word`, top line first.
    static std::vector<WordBox> wordsOnPage(const std::filesystem::path& pdf, int pageNumber,
                                            const std::string& word) {
        std::vector<WordBox> found;
        for (const WordBox& box : pm::testing::pdfWords(pdf)) {
            if (box.page == pageNumber && box.word == word) found.push_back(box);
        }
        std::sort(found.begin(), found.end(),
                  [](const WordBox& a, const WordBox& b) { return a.yMin < b.yMin; });
        return found;
    }

    pm::testing::PrinterSpace printer;
    SIZEL page{0, 0};
};

TEST_F(EditPrintoutTest, ThePageCountFollowsFromTheLinesThatFitOnAPage) {
    const LONG perPage = linesPerPage();
    ASSERT_GT(perPage, 20);
    struct Case {
        LONG lines;
        LONG pages;
    };
    for (const Case c : {Case{2 * perPage, 2}, Case{2 * perPage + 1, 3}, Case{perPage, 1}}) {
        SCOPED_TRACE(c.lines);
        setText(numberedText(c.lines));
        const std::string name = "Pages of " + std::to_string(c.lines);
        EditPrintout printout(name.c_str(), &editor());
        open(printout);
        LONG pageCount = 0;
        EXPECT_TRUE(printout.getDialogInfo(pageCount)) << "the dialog is always wanted";
        EXPECT_EQ(printout.lineCount(), c.lines);
        EXPECT_EQ(pageCount, c.pages);
        const auto pages = pdfPageLines(print(printout, name, 1, pageCount));
        ASSERT_EQ(LONG(pages.size()), c.pages);
        for (LONG number = 0; number < c.pages; ++number) {
            std::vector<std::string> expected;
            for (LONG line = number * perPage; line < std::min(c.lines, (number + 1) * perPage);
                 ++line) {
                expected.push_back(numberedLine(int(line)));
            }
            EXPECT_EQ(pages[number], expected) << "page " << number + 1;
        }
    }
}

// The editor's 14 point font on paper: lines a little more than 14 points apart, the first
// baseline a line height below the top of the printable area, every line at its left edge. The
// printout adds no margins of its own; the PDF printer's hard margins are 10 mm.
TEST_F(EditPrintoutTest, LinesRunDownFromTheTopOfThePrintableAreaInTheEditorsFont) {
    const double margin = 100 * pointsPerUnit;
    const LONG perPage = linesPerPage();
    setText(numberedText(perPage));
    EditPrintout printout("Layout", &editor());
    open(printout);
    const double lineHeight = printout.lineHeight() * pointsPerUnit;
    EXPECT_GT(lineHeight, fontPoints);
    EXPECT_LT(lineHeight, fontPoints * 1.4);
    EXPECT_EQ(perPage, page.cy / printout.lineHeight());

    const auto words = wordsOnPage(print(printout, "Layout", 1, 1), 1, "Line");
    ASSERT_EQ(LONG(words.size()), perPage);
    for (LONG line = 0; line < perPage; ++line) {
        SCOPED_TRACE(line);
        const double baseline = margin + (line + 1) * lineHeight;
        EXPECT_LT(words[line].yMin, baseline);
        EXPECT_GT(words[line].yMax, baseline);
        EXPECT_NEAR(words[line].xMin, margin, 2.0);
        EXPECT_NEAR(words[line].yMax - words[line].yMin, fontPoints, fontPoints / 4);
    }
}

// From the middle of line 10 to the middle of line 10 + lines per page: two pages. The first
// line's selected part stands where it stands in the text, the last line ends where the
// selection ends. A whole print with the same printout afterwards prints everything again.
TEST_F(EditPrintoutTest, ASelectionKeepsItsPlaceAndAWholePrintAfterItPrintsEverything) {
    const LONG perPage = linesPerPage();
    const LONG lastSelected = 10 + perPage;
    setText(wordyText(2 * perPage + 20));
    select(editor().charFromLine(10) + 5, editor().charFromLine(lastSelected) + 9);

    EditPrintout printout("Selection", &editor());
    open(printout);
    LONG firstPage = 0, lastPage = 0;
    ASSERT_TRUE(printout.getSelection(firstPage, lastPage));
    EXPECT_EQ(firstPage, 1);
    EXPECT_EQ(lastPage, 2);
    const auto selection =
        print(printout, "Selection", firstPage, lastPage, Printout::printSelection);
    const auto pages = pdfPageLines(selection);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(LONG(pages[0].size()), perPage);
    EXPECT_EQ(pages[0].front(), "0010 alpha beta");
    EXPECT_EQ(pages[0][1], numberedLine(11) + " alpha beta");
    EXPECT_EQ(pages[1], std::vector<std::string>{numberedLine(int(lastSelected))});

    open(printout);
    const auto whole = print(printout, "Whole", 1, 3);
    const auto wholePages = pdfPageLines(whole);
    ASSERT_EQ(wholePages.size(), 3u);
    EXPECT_EQ(wholePages[0].front(), numberedLine(0) + " alpha beta");
    EXPECT_EQ(wholePages[0][10], numberedLine(10) + " alpha beta");
    EXPECT_EQ(wholePages[2].back(), numberedLine(int(2 * perPage + 19)) + " alpha beta");

    const WordBox selectedStart = wordsOnPage(selection, 1, "0010").at(0);
    const WordBox wholeStart = wordsOnPage(whole, 1, "0010").at(0);
    EXPECT_NEAR(selectedStart.xMin, wholeStart.xMin, 0.1);
    EXPECT_GT(selectedStart.xMin, 4 * fontPoints * 0.5) << "behind \"Line \"";
    EXPECT_NEAR(selectedStart.yMin, wordsOnPage(whole, 1, "Line").at(0).yMin, 0.1)
        << "on the first line of its page";
}

// A selection of whole lines ends at the start of the next line, of which nothing is selected:
// it takes no line, and so no page, of its own.
TEST_F(EditPrintoutTest, WholeLinesSelectedPrintNoLineAfterThem) {
    const LONG perPage = linesPerPage();
    setText(numberedText(2 * perPage));
    struct Case {
        const char* what;
        LONG first;
        LONG end;  // the line at whose start the selection ends
    };
    for (const Case c : {Case{"a page of lines", 0, perPage}, Case{"one line", 3, 4},
                         Case{"from within a line", 3, perPage + 3}}) {
        SCOPED_TRACE(c.what);
        const IPT start = editor().charFromLine(c.first) + (c.end - c.first > 1 ? 2 : 0);
        select(start, editor().charFromLine(c.end));
        EditPrintout printout(c.what, &editor());
        open(printout);
        LONG firstPage = 0, lastPage = 0;
        ASSERT_TRUE(printout.getSelection(firstPage, lastPage));
        const LONG pageCount = (c.end - c.first - 1) / perPage + 1;
        EXPECT_EQ(lastPage, pageCount);
        const auto pages =
            pdfPageLines(print(printout, c.what, firstPage, lastPage, Printout::printSelection));
        ASSERT_EQ(LONG(pages.size()), pageCount);
        EXPECT_EQ(pages.back().back(), numberedLine(int(c.end - 1))) << "the last line is whole";
    }
}

// Long lines run off the right edge and are cut at 1024 characters; a selection that starts
// beyond what is printed of its first line leaves nothing of it on paper. The font is so small,
// and the sheet turned, that more than 1024 characters fit on the page, where the PDF tools can
// read them.
TEST_F(EditPrintoutTest, OnlyTheFirst1024CharactersOfALineArePrinted) {
    editor().setFont(pm::gpi::FontAttributes::forFace("Courier", 0.75, 0));
    std::vector<BYTE> block(static_cast<std::size_t>(pm::dev::JobProperties::blockSize()));
    DRIVDATA* landscape = reinterpret_cast<DRIVDATA*>(block.data());
    pm::dev::JobProperties turned;
    turned.landscape = true;
    turned.write(*landscape, "PDF file");
    std::string longLine;
    for (int word = 0; longLine.size() < 2000; ++word) {
        char text[16];
        std::snprintf(text, sizeof text, "w%04d ", word);
        longLine += text;
    }
    longLine.resize(2000);
    setText(longLine + "\nshort");

    EditPrintout whole("Long", &editor());
    open(whole, landscape);
    const auto words = pm::testing::pdfWords(print(whole, "Long", 1, 1));
    std::string printed;
    for (const WordBox& box : words) {
        if (box.word != "short") printed += box.word + " ";
    }
    EXPECT_EQ(printed, longLine.substr(0, 1024) + " ");

    select(1500, 2003);
    EditPrintout beyond("Beyond", &editor());
    open(beyond, landscape);
    LONG firstPage = 0, lastPage = 0;
    ASSERT_TRUE(beyond.getSelection(firstPage, lastPage));
    const auto pages = pdfPageLines(print(beyond, "Beyond", 1, 1, Printout::printSelection));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], std::vector<std::string>{"sh"});
}

// A presentation space that cannot tell its font's size must not divide by nothing.
TEST_F(EditPrintoutTest, ASpaceWithoutFontMetricsStillGivesALinePerPage) {
    setText("one\ntwo");
    EditPrintout printout("Nowhere", &editor());
    printout.setPrintParams(0, 0, SIZEL{2100, 2970});
    EXPECT_GE(printout.linesPerPage(), 1);
    LONG pageCount = 0;
    printout.getDialogInfo(pageCount);
    EXPECT_GE(pageCount, 1);
}

}  // namespace
}  // namespace quorvane::testing
