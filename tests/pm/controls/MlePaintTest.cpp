// How the editor looks: the text where its glyphs belong, the cursor blinking at its insertion
// point, the selection inverted over exactly the selected characters, the owner's background
// colour, tab stops, and a screenshot to look at.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/pm/controls/MleFixture.h"
#include "tests/support/ArtifactPath.h"

namespace pm::testing {
namespace {

class MlePaintTest : public MleTest {
  protected:
    void SetUp() override {
        MleTest::SetUp();
        importFile("Hello world\r\nsecond");
        WinSetFocus(HWND_DESKTOP, mle);
    }
    // A pixel row inside the first line's row below the baseline, where "Hello world" has no ink.
    LONG belowBaseline() {
        RECTL rect;
        WinQueryWindowRect(mle, &rect);
        return rect.yTop - lineHeight() + 1;
    }
    LONG rgbOf(LONG color) {
        HPS hps = WinGetPS(mle);
        LONG rgb = GpiQueryRGBColor(hps, 0, color);
        WinReleasePS(hps);
        return rgb;
    }
    // Whether the cursor shows as a dark bar at x in the first row, the background beside it.
    bool cursorShownAt(LONG x) {
        Snapshot screen(*user);
        LONG y = belowBaseline();
        return screen.pixel(mle, x, y) == kBlack && screen.pixel(mle, x + 1, y) == kBlack &&
               screen.pixel(mle, x + 4, y) == kWhite && screen.pixel(mle, x - 2, y) == kWhite;
    }
    void blink() { send(WM_TIMER, MPFROMSHORT(USHORT(TID_USERMAX + 1))); }
    // The ink in the left half of a row, counted from the top row.
    int inkInRow(const Snapshot& screen, LONG row) {
        RECTL window;
        WinQueryWindowRect(mle, &window);
        const LONG top = window.yTop - row * lineHeight();
        return screen.countInk(mle, {kTextLeft, top - lineHeight(), window.xRight / 2, top});
    }
    // The screen showing a selection without the cursor (the owner has the focus).
    Snapshot withSelection(LONG anchor, LONG cursor) {
        select(anchor, cursor);
        WinSetFocus(HWND_DESKTOP, owner);
        return Snapshot(*user);
    }
};

TEST_F(MlePaintTest, TheCursorBlinksAtItsInsertionPoint) {
    select(2, 2);
    LONG x = kTextLeft + textWidth("He");
    bool first = cursorShownAt(x);
    blink();
    bool second = cursorShownAt(x);
    EXPECT_NE(first, second) << "one phase of the blink shows the cursor, the other hides it";
    if (!second) blink();
    EXPECT_TRUE(cursorShownAt(x));

    WinSetFocus(HWND_DESKTOP, owner);
    EXPECT_FALSE(cursorShownAt(x)) << "without the focus there is no cursor";
    blink();
    EXPECT_FALSE(cursorShownAt(x));
}

TEST_F(MlePaintTest, TheCursorFollowsTheKeys) {
    select(0, 0);
    user->key(VK_END);
    user->runUntilIdle();
    LONG x = kTextLeft + textWidth("Hello world");
    if (!cursorShownAt(x)) blink();
    EXPECT_TRUE(cursorShownAt(x));
}

TEST_F(MlePaintTest, TheSelectionIsInvertedOverTheSelectedCharacters) {
    Snapshot screen = withSelection(1, 4);
    LONG y = belowBaseline();
    LONG from = kTextLeft + textWidth("H");
    LONG to = kTextLeft + textWidth("Hell");
    RECTL below{from, y, to, y + 1};
    EXPECT_EQ(screen.count(mle, below, kBlack), to - from) << "the selected span is inverted";
    EXPECT_EQ(screen.pixel(mle, from - 2, y), kWhite);
    EXPECT_EQ(screen.pixel(mle, to + 1, y), kWhite);
    // The glyphs of the selection show white on black, those beside it black on white.
    RECTL glyphs{from, y + 2, to, y + lineHeight() - 2};
    EXPECT_GT(screen.count(mle, glyphs, kWhite), 0);
    RECTL after{to + 1, y + 2, kTextLeft + textWidth("Hello w"), y + lineHeight() - 2};
    EXPECT_GT(screen.count(mle, after, kBlack), 0);
}

TEST_F(MlePaintTest, ASelectedBreakShowsBeyondTheLineEnd) {
    Snapshot screen = withSelection(6, 14);
    LONG y = belowBaseline();
    LONG end = kTextLeft + textWidth("Hello world");
    EXPECT_EQ(screen.pixel(mle, end + 1, y), kBlack);
    EXPECT_EQ(screen.pixel(mle, end + 40, y), kWhite);
}

TEST_F(MlePaintTest, TextShowsWhereItsGlyphsBelongAndNowhereElse) {
    Snapshot screen(*user);
    LONG y = belowBaseline();
    RECTL first{kTextLeft, y + 2, kTextLeft + textWidth("H"), y + lineHeight() - 2};
    EXPECT_GT(screen.count(mle, first, kBlack), 0);
    LONG right = kTextLeft + textWidth("Hello world") + 2;
    RECTL beyond{right, y - lineHeight(), 390, y + lineHeight() - 1};
    EXPECT_EQ(screen.count(mle, beyond, kWhite),
              (beyond.xRight - beyond.xLeft) * (beyond.yTop - beyond.yBottom));
}

TEST_F(MlePaintTest, TabsReachTheNextStopOfEightAverageWidths) {
    importFile("\tX");
    HPS hps = WinGetPS(mle);
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    select(1, 1);
    LONG x = kTextLeft + 8 * metrics.lAveCharWidth;
    if (!cursorShownAt(x)) blink();
    EXPECT_TRUE(cursorShownAt(x));
}

TEST_F(MlePaintTest, TheBackgroundHasTheOwnersColour) {
    send(MLM_SETBACKCOLOR, mpLong(CLR_RED));
    Snapshot screen(*user);
    EXPECT_EQ(screen.pixel(mle, 300, 50), std::uint32_t(rgbOf(CLR_RED)));
}

TEST_F(MlePaintTest, AFontFromItsAttributesLaysTheTextOutAgain) {
    FATTRS font{};
    ASSERT_NE(sendLong(MLM_QUERYFONT, MPFROMP(&font)), 0);
    EXPECT_GT(std::string(font.szFacename).size(), 0u) << "the default font is described";
    LONG defaultHeight = lineHeight();
    font.lMaxBaselineExt *= 2;
    ASSERT_NE(sendLong(MLM_SETFONT, MPFROMP(&font)), 0);
    FATTRS now{};
    send(MLM_QUERYFONT, MPFROMP(&now));
    EXPECT_EQ(now.lMaxBaselineExt, font.lMaxBaselineExt);

    // With the default font the two lines fill two rows; now the second one lies below them.
    WinSetFocus(HWND_DESKTOP, owner);
    Snapshot screen(*user);
    RECTL rect;
    WinQueryWindowRect(mle, &rect);
    RECTL belowTwoDefaultRows{kTextLeft, rect.yTop - 4 * defaultHeight, 100,
                              rect.yTop - 2 * defaultHeight - 1};
    EXPECT_GT(screen.count(mle, belowTwoDefaultRows, kBlack), 0);

    FATTRS broken = font;
    broken.usRecordLength = 3;
    EXPECT_EQ(sendLong(MLM_SETFONT, MPFROMP(&broken)), 0);
    EXPECT_EQ(sendLong(MLM_SETFONT, nullptr), 0);
    send(MLM_QUERYFONT, MPFROMP(&now));
    EXPECT_EQ(now.lMaxBaselineExt, font.lMaxBaselineExt)
        << "a refused font leaves the font as it was";
}

TEST_F(MlePaintTest, ScrollingShowsLaterLines) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "row " + std::to_string(i) + "\r\n";
    importFile(text);
    send(MLM_SETFIRSTCHAR, mpLong(sendLong(MLM_CHARFROMLINE, mpLong(50))));
    Snapshot screen = withSelection(sendLong(MLM_CHARFROMLINE, mpLong(50)),
                                    sendLong(MLM_CHARFROMLINE, mpLong(51)));
    LONG y = belowBaseline();
    EXPECT_EQ(screen.pixel(mle, kTextLeft + 1, y), kBlack) << "line 50 is the top row and selected";
    EXPECT_EQ(screen.pixel(mle, kTextLeft + 1, y - lineHeight()), kWhite);
}

// With the refresh held back, turning it on again paints only the rows that can differ from the
// screen: a load going on below a full first page paints the blinking cursor alone.
TEST_F(MlePaintTest, EnablingTheRefreshRepaintsOnlyWhatChanged) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "row " + std::to_string(i) + "\r\n";
    RECTL window;
    WinQueryWindowRect(mle, &window);
    const LONG rowFiveTop = window.yTop - 5 * lineHeight();
    struct Case {
        const char* what;
        std::function<void()> whileDisabled;
        LONG top;            // the top of the part painted again
        bool downToLastRow;  // whether it reaches the last row, or ends with the cursor's row
    };
    const Case cases[] = {
        {"an import behind the last shown row",
         [&] {
             std::string more = "more\r\n";
             std::vector<char> buffer(more.begin(), more.end());
             send(MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()), MPFROMLONG(ULONG(buffer.size())));
             IPT end = sendLong(MLM_QUERYTEXTLENGTH);
             sendLong(MLM_IMPORT, MPFROMP(&end), MPFROMLONG(ULONG(buffer.size())));
         },
         rowFiveTop, false},
        {"a scroll", [&] { send(MLM_SETFIRSTCHAR, mpLong(sendLong(MLM_CHARFROMLINE, mpLong(3)))); },
         window.yTop, true},
        {"an insertion in row 5", [&] { send(MLM_INSERT, MPFROMP("\r\n")); }, rowFiveTop, true},
    };
    for (const Case& c : cases) {
        importFile(text);
        const IPT rowFive = sendLong(MLM_CHARFROMLINE, mpLong(5));
        select(rowFive, rowFive);
        WinUpdateWindow(mle);
        send(MLM_DISABLEREFRESH);
        c.whileDisabled();
        blink();  // the cursor blinks meanwhile
        send(MLM_ENABLEREFRESH);
        RECTL update{};
        ASSERT_TRUE(WinQueryUpdateRect(mle, &update)) << c.what;
        EXPECT_EQ(update.yTop, c.top) << c.what;
        if (c.downToLastRow) {
            EXPECT_LE(update.yBottom, lineHeight()) << c.what;
        } else {
            EXPECT_GE(update.yBottom, rowFiveTop - lineHeight()) << c.what;
        }
    }
    // Painted again after the insertion, row 5 is the empty row it made, row 6 the old row 5.
    WinUpdateWindow(mle);
    Snapshot screen = withSelection(0, 0);
    EXPECT_GT(inkInRow(screen, 4), 0);
    EXPECT_EQ(inkInRow(screen, 5), 0) << "the row the insertion left empty";
    EXPECT_GT(inkInRow(screen, 6), 0);
}

// Lines removed from the end of the text leave empty rows, whether the refresh was on or off and
// whether a selection covered them or not.
TEST_F(MlePaintTest, RowsOfRemovedLinesAreClearedAgain) {
    std::string text;
    for (int i = 0; i < 10; ++i) text += "row " + std::to_string(i) + "\r\n";
    for (bool refreshOff : {false, true}) {
        for (bool selected : {false, true}) {
            importFile(text);
            select(0, 0);
            WinUpdateWindow(mle);
            if (refreshOff) send(MLM_DISABLEREFRESH);
            const IPT from = sendLong(MLM_CHARFROMLINE, mpLong(3)) - 2;
            const LONG count = sendLong(MLM_QUERYTEXTLENGTH) - from;
            if (selected) {
                select(from, from + count);
                send(MLM_CLEAR);
            } else {
                send(MLM_DELETE, mpLong(from), mpLong(count));
            }
            if (refreshOff) send(MLM_ENABLEREFRESH);
            WinUpdateWindow(mle);
            Snapshot screen = withSelection(0, 0);
            for (LONG row = 3; row < 10; ++row) {
                EXPECT_EQ(inkInRow(screen, row), 0)
                    << "row " << row << (refreshOff ? ", refresh off" : "")
                    << (selected ? ", selected" : "");
            }
        }
    }
}

TEST_F(MlePaintTest, Screenshot) {
    std::string text =
        "Editor:\tmulti-line, tab stops every 8 average widths\r\n"
        "The quick brown fox jumps over the lazy dog.\r\n"
        "\x84\x94\x81 \x8E\x99\x9A \xE1 code page 850\r\n"
        "A line wider than the editor, so that the horizontal bar has something to scroll: "
        "0123456789\r\n";
    for (int i = 1; i <= 40; ++i)
        text += "Line " + std::to_string(i) +
                " of a longer text that runs on and on to the right edge\r\n";
    makeMle(MLS_VSCROLL | MLS_HSCROLL | MLS_BORDER, 10, 10, 460, 360);
    importFile(text);
    WinSetFocus(HWND_DESKTOP, mle);
    select(sendLong(MLM_CHARFROMLINE, mpLong(1)) + 4, sendLong(MLM_CHARFROMLINE, mpLong(3)) + 9);
    user->runUntilIdle();
    EXPECT_TRUE(user->saveScreenshot(artifactPath("mle.png")));
}

}  // namespace
}  // namespace pm::testing
