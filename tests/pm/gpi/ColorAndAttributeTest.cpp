/*
 * Checks how colour indices become RGB values and back, and how a presentation space stores its
 * drawing attributes. Indices are resolved through GpiQueryRGBColor and the system ColorTable, and
 * the reverse search picks the closest standard index. The attribute tests set a value, query it,
 * then try an invalid one to show that the earlier value stays. Pixel queries join both halves: a
 * fill resolves an index to RGB, and the query turns the pixel back into an index.
 */
#include <gtest/gtest.h>

#include "pm/gpi/ColorTable.h"
#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::ColorTable;
using pm::gpi::testing::PixelCanvas;

TEST(ColorTable, SystemColorsGiveThePlatformsGreyThreeDimensionalLook) {
    const struct {
        LONG index;
        LONG rgb;
    } cases[] = {
        {SYSCLR_DIALOGBACKGROUND, 0xCCCCCC},
        {SYSCLR_BUTTONMIDDLE, 0xCCCCCC},
        {SYSCLR_BUTTONLIGHT, 0xFFFFFF},
        {SYSCLR_BUTTONDARK, 0x808080},
        {SYSCLR_WINDOW, 0xFFFFFF},
        {SYSCLR_WINDOWTEXT, 0x000000},
        {SYSCLR_ACTIVETITLE, 0x000080},
        {SYSCLR_INACTIVETITLE, 0xCCCCCC},
        {SYSCLR_MENU, 0xCCCCCC},
        {SYSCLR_HILITEBACKGROUND, 0x000080},
        {SYSCLR_HILITEFOREGROUND, 0xFFFFFF},
        {SYSCLR_HELPHILITE, 0x008080},
        {SYSCLR_SHADOWHILITEBGND, 0x808080},
        {CLR_WHITE, 0xFFFFFF},
        {CLR_BLACK, 0x000000},
        {CLR_BACKGROUND, 0xFFFFFF},
        {CLR_BLUE, 0x0000FF},
        {CLR_RED, 0xFF0000},
        {CLR_NEUTRAL, 0x000000},
        {CLR_DARKGRAY, 0x808080},
        {CLR_PALEGRAY, 0xCCCCCC},
        {CLR_DEFAULT, 0x000000},
    };
    PixelCanvas canvas(4, 4);
    for (const auto& c : cases) {
        EXPECT_EQ(GpiQueryRGBColor(canvas.ps(), 0, c.index), c.rgb) << "index " << c.index;
    }
    // CLR_DEFAULT depends on its role: black as a foreground in the table above, white as a
    // background here.
    EXPECT_EQ(ColorTable::system().background(CLR_DEFAULT), 0xFFFFFFu);
}

TEST(ColorTable, UnknownIndicesAreRefused) {
    PixelCanvas canvas(4, 4);
    // CLR_ERROR is in the list so that the failure answer of a colour query cannot itself be set
    // as a colour.
    for (const LONG index : {16L, -4L, -9L, -51L, 1000L, long(CLR_ERROR)}) {
        EXPECT_EQ(GpiQueryRGBColor(canvas.ps(), 0, index), GPI_ALTERROR) << index;
        EXPECT_EQ(GpiSetColor(canvas.ps(), index), FALSE) << index;
        EXPECT_EQ(GpiSetBackColor(canvas.ps(), index), FALSE) << index;
        const RECTL rect{0, 0, 2, 2};
        EXPECT_EQ(WinFillRect(canvas.ps(), &rect, index), FALSE) << index;
    }
    // An accepted fill would have changed four pixels of the 4 x 4 canvas; 16 white ones show that
    // the refusals drew nothing.
    EXPECT_EQ(canvas.count(0xFFFFFF, {0, 0, 4, 4}), 16);
}

TEST(ColorTable, NearestStandardIndex) {
    const ColorTable& table = ColorTable::system();
    // Several indices can share one RGB value. White belongs to both CLR_WHITE and CLR_BACKGROUND,
    // black to both CLR_BLACK and CLR_NEUTRAL, and these lines fix which index wins the tie.
    EXPECT_EQ(table.nearestIndex(0xFFFFFF), CLR_BACKGROUND);
    EXPECT_EQ(table.nearestIndex(0x000000), CLR_NEUTRAL);
    EXPECT_EQ(table.nearestIndex(0xCCCCCC), CLR_PALEGRAY);
    // Inexact colours go to the closest entry: this one is 15 off pure red in the red part and 16
    // in the blue. The next is 111 short of CLR_BLUE's 0xFF, so the darker blue wins.
    EXPECT_EQ(table.nearestIndex(0xF00010), CLR_RED);
    EXPECT_EQ(table.nearestIndex(0x000090), CLR_DARKBLUE);
}

TEST(PresentationSpaceAttributes, DefaultsAndChangesAreAnsweredBack) {
    PixelCanvas canvas(4, 4);
    const HPS hps = canvas.ps();
    EXPECT_EQ(GpiQueryColor(hps), CLR_DEFAULT);
    EXPECT_EQ(GpiQueryBackColor(hps), CLR_DEFAULT);
    EXPECT_EQ(GpiQueryMix(hps), FM_DEFAULT);
    EXPECT_EQ(GpiQueryBackMix(hps), BM_DEFAULT);

    EXPECT_EQ(GpiSetColor(hps, SYSCLR_BUTTONDARK), TRUE);
    EXPECT_EQ(GpiQueryColor(hps), SYSCLR_BUTTONDARK);
    EXPECT_EQ(GpiSetBackColor(hps, CLR_YELLOW), TRUE);
    EXPECT_EQ(GpiQueryBackColor(hps), CLR_YELLOW);
    EXPECT_EQ(GpiSetMix(hps, FM_XOR), TRUE);
    EXPECT_EQ(GpiQueryMix(hps), FM_XOR);
    EXPECT_EQ(GpiSetBackMix(hps, BM_OVERPAINT), TRUE);
    EXPECT_EQ(GpiQueryBackMix(hps), BM_OVERPAINT);

    // A refused value must leave the earlier one in force. The foreground and background mixes
    // accept different sets, which is why FM_XOR fails as a background mix.
    EXPECT_EQ(GpiSetMix(hps, 3), FALSE);
    EXPECT_EQ(GpiSetMix(hps, 99), FALSE);
    EXPECT_EQ(GpiQueryMix(hps), FM_XOR);
    EXPECT_EQ(GpiSetBackMix(hps, FM_XOR), FALSE);
    EXPECT_EQ(GpiQueryBackMix(hps), BM_OVERPAINT);

    const POINTL to{3, 2};
    EXPECT_EQ(GpiMove(hps, &to), TRUE);
    POINTL position{};
    EXPECT_EQ(GpiQueryCurrentPosition(hps, &position), TRUE);
    EXPECT_EQ(position.x, 3);
    EXPECT_EQ(position.y, 2);
}

TEST(PresentationSpaceAttributes, QueryPelAnswersTheNearestIndexInsideTheWindowOnly) {
    PixelCanvas canvas(10, 10);
    const HPS hps = canvas.ps();
    const RECTL rect{2, 2, 5, 5};
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
    // The window spans 0 to 9 on both axes, so x = 10 and y = -1 are the first positions outside
    // it.
    const POINTL inside{3, 3}, outsideFill{6, 6}, beyond{10, 0}, below{0, -1};
    // The fill used a system index, but the pixel holds only 0xCCCCCC, so the answer is the
    // standard index with that colour.
    EXPECT_EQ(GpiQueryPel(hps, &inside), CLR_PALEGRAY);
    EXPECT_EQ(GpiQueryPel(hps, &outsideFill), CLR_BACKGROUND);
    EXPECT_EQ(GpiQueryPel(hps, &beyond), CLR_ERROR);
    EXPECT_EQ(GpiQueryPel(hps, &below), CLR_ERROR);
    EXPECT_EQ(GpiQueryPel(hps, nullptr), CLR_ERROR);
}
