/*
 * Checks how text is measured and drawn through the Gpi calls, by drawing on a small PixelCanvas
 * and reading its pixels back. Nearly all expected positions come from textBox(), which asks the
 * same presentation space for the size of the same string, so letter widths are not written into
 * the tests. Rows count upwards, so a larger y is higher on the canvas, and a string starts at the
 * left end of its baseline. Only the families of the default fonts are fixed by name, and those
 * fonts must be installed for the tests to pass.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pm/gpi/FontCache.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

namespace {

constexpr std::uint32_t white = 0xFFFFFF;

// Pixels are packed as 0xRRGGBB, so 0x000080 splits into red 0, green 0 and blue 128.
int red(std::uint32_t rgb) {
    return int((rgb >> 16) & 0xFF);
}
int green(std::uint32_t rgb) {
    return int((rgb >> 8) & 0xFF);
}
int blue(std::uint32_t rgb) {
    return int(rgb & 0xFF);
}

// Text is antialiased: its pixels are judged by what they are closest to.
bool isDark(std::uint32_t rgb) {
    // Dark means that the three channels average below 128, that is, they sum to less than 384.
    // Pure red sums to 255 and so counts as dark too, while 0x808080 sums to exactly 384 and is
    // light.
    return red(rgb) + green(rgb) + blue(rgb) < 3 * 128;
}
bool isLight(std::uint32_t rgb) {
    return red(rgb) + green(rgb) + blue(rgb) >= 3 * 128;
}
// A blend of pure red and white that is dark is also reddish: with red at 255, green and blue must
// both be below 65 to keep the sum under 384. A pixel that is dark but not reddish therefore comes
// from some other colour.
bool isReddish(std::uint32_t rgb) {
    return red(rgb) > 128 && green(rgb) < 128 && blue(rgb) < 128;
}

struct TextBox {
    POINTL points[TXTBOX_COUNT];
    LONG width() const { return points[TXTBOX_TOPRIGHT].x - points[TXTBOX_BOTTOMLEFT].x; }
};

TextBox textBox(HPS hps, const std::string& text) {
    // The box starts zeroed and the check is an EXPECT, since an ASSERT can't be used in a
    // function that returns a value. The length is passed on its own, so a string holding a NUL is
    // measured to its end.
    TextBox box{};
    EXPECT_EQ(GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box.points), TRUE);
    return box;
}

}  // namespace

TEST(Text, TheDefaultFontsComeFromFontconfig) {
    const auto proportional = pm::gpi::FontCache::defaultProportional();
    const auto fixed = pm::gpi::FontCache::defaultFixedPitch();
    ASSERT_TRUE(proportional);
    ASSERT_TRUE(fixed);
    EXPECT_STREQ(proportional->metrics().szFamilyname, "DejaVu Sans");
    EXPECT_STREQ(fixed->metrics().szFamilyname, "DejaVu Sans Mono");
    // A narrow and a wide letter tell the two kinds of font apart: their advances differ in the
    // proportional font and match in the fixed one.
    EXPECT_NE(proportional->advance('i'), proportional->advance('W'));
    EXPECT_EQ(fixed->advance('i'), fixed->advance('W'));
    // This compares the pointers, so a second request must give the same font object, not an equal
    // copy.
    EXPECT_EQ(pm::gpi::FontCache::defaultProportional(), proportional) << "fonts are shared";
}

TEST(Text, TextBoxGrowsWithTheTextAndSitsOnTheBaseline) {
    PixelCanvas canvas(10, 10);
    const TextBox empty = textBox(canvas.ps(), "");
    const TextBox one = textBox(canvas.ps(), "Hello");
    const TextBox two = textBox(canvas.ps(), "Hello, world");
    EXPECT_EQ(empty.width(), 0);
    EXPECT_GT(one.width(), 0);
    EXPECT_GT(two.width(), one.width());
    // Equality holds only while each letter keeps its own whole advance. Kerning between a and b,
    // or rounding the sum instead of each letter, would break it.
    EXPECT_EQ(textBox(canvas.ps(), "ab").width(),
              textBox(canvas.ps(), "a").width() + textBox(canvas.ps(), "b").width())
        << "widths add up, so the editor can measure piece by piece";

    // The points are relative to the start of the string on its baseline: the top lies above 0,
    // the bottom below it, and the concat point is where a following string would begin.
    const POINTL* p = two.points;
    EXPECT_EQ(p[TXTBOX_BOTTOMLEFT].x, 0);
    EXPECT_EQ(p[TXTBOX_TOPLEFT].x, 0);
    EXPECT_GT(p[TXTBOX_TOPLEFT].y, 0);
    EXPECT_LT(p[TXTBOX_BOTTOMLEFT].y, 0);
    EXPECT_EQ(p[TXTBOX_TOPRIGHT].y, p[TXTBOX_TOPLEFT].y);
    EXPECT_EQ(p[TXTBOX_BOTTOMRIGHT].y, p[TXTBOX_BOTTOMLEFT].y);
    EXPECT_EQ(p[TXTBOX_CONCAT].x, two.width());
    EXPECT_EQ(p[TXTBOX_CONCAT].y, 0);

    // The value -7 marks a point that was not written. The array has room for two points, so the
    // refused calls below, which ask for five or six, must fail before they store anything.
    POINTL fewer[2] = {{-7, -7}, {-7, -7}};
    EXPECT_EQ(GpiQueryTextBox(canvas.ps(), 1, "x", 1, fewer), TRUE);
    EXPECT_EQ(fewer[1].x, -7) << "only the points asked for are written";
    EXPECT_EQ(GpiQueryTextBox(canvas.ps(), 1, "x", 6, fewer), FALSE);
    EXPECT_EQ(GpiQueryTextBox(canvas.ps(), -1, "x", 5, fewer), FALSE);
    EXPECT_EQ(GpiQueryTextBox(canvas.ps(), 3, nullptr, 5, fewer), FALSE);
}

TEST(Text, DrawnTextPutsDarkPixelsInsideItsBoxOnlyAndAdvances) {
    PixelCanvas canvas(200, 40);
    const HPS hps = canvas.ps();
    const std::string text = "Quorvane Edit";
    const TextBox box = textBox(hps, text);
    const POINTL start{10, 12};
    EXPECT_EQ(GpiCharStringAt(hps, &start, LONG(text.size()), text.data()), GPI_OK);

    int inside = 0, outside = 0, grey = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const std::uint32_t rgb = canvas.pixel(x, y);
            // The box includes its left column and bottom row but not its right column and top
            // row, the same half-open form that the width and height give.
            const bool inBox = x >= start.x && x < start.x + box.width() &&
                               y >= start.y + box.points[TXTBOX_BOTTOMLEFT].y &&
                               y < start.y + box.points[TXTBOX_TOPLEFT].y;
            // The condition picks which counter goes up. Only dark pixels count, so a faint fringe
            // beyond the box would not fail the test.
            if (isDark(rgb)) (inBox ? inside : outside)++;
            // Adds one for a pixel that is neither white nor black and has equal green and blue,
            // as a blend of black and white does.
            grey += rgb != white && rgb != 0 && (rgb & 0xFF) == ((rgb >> 8) & 0xFF);
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(grey, 0) << "text is antialiased";
    POINTL position{};
    GpiQueryCurrentPosition(hps, &position);
    EXPECT_EQ(position.x, start.x + box.width());
    EXPECT_EQ(position.y, start.y);
}

TEST(Text, LettersStandOnTheBaselineRow) {
    PixelCanvas canvas(30, 30);
    // The letter x has no descender, so its lowest dark row must be the baseline row itself, y =
    // 10, with nothing dark in row 9.
    const POINTL start{5, 10};
    GpiCharStringAt(canvas.ps(), &start, 1, "x");
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(canvas.ps(), sizeof metrics, &metrics);
    auto darkInRow = [&](int y) {
        for (int x = 0; x < 30; ++x) {
            if (isDark(canvas.pixel(x, y))) return true;
        }
        return false;
    };
    EXPECT_TRUE(darkInRow(start.y));
    EXPECT_FALSE(darkInRow(start.y - 1));
    // The x-height counts rows from the baseline up, so the top row of the letter is lXHeight - 1
    // above it. The row directly above that is not checked, and the one after it must be clear.
    EXPECT_TRUE(darkInRow(start.y + metrics.lXHeight - 1));
    EXPECT_FALSE(darkInRow(start.y + metrics.lXHeight + 1));
}

TEST(Text, CharStringContinuesAtTheCurrentPositionInTheCurrentColour) {
    PixelCanvas canvas(120, 30);
    const HPS hps = canvas.ps();
    GpiSetColor(hps, CLR_RED);
    const POINTL start{5, 8};
    GpiMove(hps, &start);
    EXPECT_EQ(GpiCharString(hps, 3, "MMM"), GPI_OK);
    // The second call gives no position and must go on where the first one ended, which the two
    // adjoining rectangles below verify.
    EXPECT_EQ(GpiCharString(hps, 3, "MMM"), GPI_OK);
    const LONG three = textBox(hps, "MMM").width();
    EXPECT_GT(canvas.countWhere(isReddish, {5, 8, 5 + three, 30}), 10);
    EXPECT_GT(canvas.countWhere(isReddish, {5 + three, 8, 5 + 2 * three, 30}), 10);
    EXPECT_EQ(canvas.countWhere([](std::uint32_t rgb) { return isDark(rgb) && !isReddish(rgb); },
                                {0, 0, 120, 30}),
              0)
        << "the text took the current colour";
    EXPECT_EQ(canvas.countWhere(isReddish, {0, 0, 5, 30}), 0);
    POINTL position{};
    GpiQueryCurrentPosition(hps, &position);
    EXPECT_EQ(position.x, 5 + 2 * three);
    // A negative length is an error, while a length of zero succeeds even with a null pointer
    // because there is nothing to read.
    EXPECT_EQ(GpiCharString(hps, -2, "x"), GPI_ERROR);
    EXPECT_EQ(GpiCharString(hps, 0, nullptr), GPI_OK);
}

TEST(Text, BackMixOverpaintFillsTheTextBoxWithTheBackColour) {
    PixelCanvas canvas(100, 30);
    const HPS hps = canvas.ps();
    GpiSetBackColor(hps, SYSCLR_HILITEBACKGROUND);
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetColor(hps, SYSCLR_HILITEFOREGROUND);
    const POINTL start{4, 10};
    GpiCharStringAt(hps, &start, 4, "ab c");
    const TextBox box = textBox(hps, "ab c");
    // The edges are half-open here too: row bottom and row top - 1 are filled, while row top is
    // the first one left white. Likewise column start.x + width is the first one outside.
    const LONG top = start.y + box.points[TXTBOX_TOPLEFT].y;
    const LONG bottom = start.y + box.points[TXTBOX_BOTTOMLEFT].y;
    EXPECT_EQ(canvas.pixel(start.x, bottom), 0x000080);
    EXPECT_EQ(canvas.pixel(start.x + box.width() - 1, top - 1), 0x000080);
    EXPECT_EQ(canvas.pixel(start.x + box.width(), start.y), white);
    EXPECT_EQ(canvas.pixel(start.x, top), white);
    // The fill 0x000080 sums to 128 and is dark, so light pixels inside the box can only come from
    // the letters.
    EXPECT_GT(canvas.countWhere(isLight, {start.x, bottom, start.x + box.width(), top}), 5)
        << "the letters are drawn in white on the blue";
}

TEST(Text, ControlAndGraphicBytesHaveGlyphs) {
    PixelCanvas canvas(60, 30);
    const HPS hps = canvas.ps();
    for (const char byte : {'\x03', '\x1A', '\x7F', '\xB1', '\xDB', '\x82'}) {
        EXPECT_GT(textBox(hps, std::string(1, byte)).width(), 0) << int(byte);
    }
    const POINTL start{5, 8};
    GpiCharStringAt(hps, &start, 1, "\x03");  // a heart
    EXPECT_GT(canvas.countWhere(isDark, {0, 0, 60, 30}), 5);
    // The length 3 is needed, as a string built from the literal alone would stop at the NUL and
    // hold only the a.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(GpiCharStringAt(hps, &start, 3, withNul.data()), GPI_OK);
    EXPECT_EQ(textBox(hps, withNul).width(), textBox(hps, "a b").width()) << "NUL shows as a blank";
}

TEST(Text, FontMetricsDescribeTheDefaultFont) {
    PixelCanvas canvas(10, 10);
    FONTMETRICS metrics{};
    EXPECT_EQ(GpiQueryFontMetrics(canvas.ps(), sizeof metrics, &metrics), TRUE);
    EXPECT_STREQ(metrics.szFamilyname, "DejaVu Sans");
    EXPECT_EQ(metrics.lMaxBaselineExt, metrics.lMaxAscender + metrics.lMaxDescender);
    EXPECT_GE(metrics.lMaxBaselineExt, metrics.lEmHeight);
    EXPECT_GT(metrics.lXHeight, 0);
    EXPECT_LT(metrics.lXHeight, metrics.lLowerCaseAscent);
    EXPECT_GT(metrics.lLowerCaseDescent, 0);
    EXPECT_GE(metrics.lMaxCharInc, metrics.lAveCharWidth);
    EXPECT_EQ(metrics.sNominalPointSize, 98);
    TextBox box = textBox(canvas.ps(), "x");
    // The box takes its height from the font and not from the letters, so even a lone x reaches
    // the full ascender and descender.
    EXPECT_EQ(box.points[TXTBOX_TOPLEFT].y, metrics.lMaxAscender);
    EXPECT_EQ(box.points[TXTBOX_BOTTOMLEFT].y, -metrics.lMaxDescender);

    FONTMETRICS part{};
    // The pattern shows which bytes the call leaves alone. The 32 bytes asked for cover the family
    // name, and the face name after it must still hold 0x55.
    std::memset(&part, 0x55, sizeof part);
    EXPECT_EQ(GpiQueryFontMetrics(canvas.ps(), 32, &part), TRUE);
    EXPECT_STREQ(part.szFamilyname, "DejaVu Sans");
    EXPECT_EQ(part.szFacename[0], 0x55) << "only the length asked for is written";
    EXPECT_EQ(GpiQueryFontMetrics(canvas.ps(), -1, &part), FALSE);
}

TEST(Text, LongLinesRunningOffTheWindowAreCheapAndCorrect) {
    PixelCanvas canvas(50, 20);
    // The width of the whole line is subtracted, so the start lies far to the left and only the
    // last letters reach the canvas.
    const std::string line(100000, 'x');
    // The line starts far left of the window and ends 25 pixels into it.
    const POINTL start{25 - textBox(canvas.ps(), line).width(), 5};
    EXPECT_EQ(GpiCharStringAt(canvas.ps(), &start, LONG(line.size()), line.data()), GPI_OK);
    EXPECT_GT(canvas.countWhere(isDark, {0, 0, 25, 20}), 20) << "the visible part is drawn";
    // Column 25 is in neither count, so a letter edge that touches it does not matter.
    EXPECT_EQ(canvas.countWhere(isDark, {26, 0, 50, 20}), 0);
    // Here the whole line lies to the right of the canvas, and the call must still succeed.
    const POINTL far{2000000000, 5};
    EXPECT_EQ(GpiCharStringAt(canvas.ps(), &far, LONG(line.size()), line.data()), GPI_OK);
}
