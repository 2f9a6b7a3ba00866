/*
 * Tests logical fonts as a presentation space uses them: which installed family a face name leads
 * to, how extent, style bits and character box shape the font, and who holds the local
 * identifiers. A FATTRS record goes into GpiCreateLogFont under an identifier, GpiSetCharSet
 * selects it, and the result is read back through the text box and the font metrics. Fonts,
 * selection and character box are state of the space, so the order of calls within a test matters.
 * An identifier must be deselected before it is deleted, and deleted before it is made again. The
 * last test needs no space, because it checks only the conversions in FontAttributes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pm/gpi/FontAttributes.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::FontAttributes;
using pm::gpi::testing::PixelCanvas;

namespace {

// Builds the request from a zeroed record, so fields not named here stay 0. An extent of 0 asks
// for no size: the character box then sizes an outline font, and FontAttributes::pointSize reports
// 10.
FATTRS attributes(const char* face, LONG maxBaselineExt = 0, USHORT selection = 0,
                  USHORT fontUse = 0) {
    FATTRS record{};
    // The length has to be filled in, since GpiCreateLogFont refuses a record that states too
    // short a length.
    record.usRecordLength = sizeof record;
    record.fsSelection = selection;
    record.lMatch = 1;
    // Copying stops one byte before the end of the array, so the zeroed last byte ends even a name
    // that is too long.
    std::strncpy(record.szFacename, face, sizeof record.szFacename - 1);
    record.lMaxBaselineExt = maxBaselineExt;
    record.fsFontUse = fontUse;
    return record;
}

// Takes the width from the corners of the text box, so it is a layout width and nothing is drawn.
// EXPECT_EQ is used because the ASSERT_ macros cannot stand in a function that returns a value.
LONG width(HPS hps, const std::string& text) {
    POINTL box[TXTBOX_COUNT];
    EXPECT_EQ(GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box), TRUE);
    return box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
}

// One letter is enough, because the box reaches from the font's descender to its ascender whatever
// the text is.
LONG height(HPS hps) {
    POINTL box[TXTBOX_COUNT];
    EXPECT_EQ(GpiQueryTextBox(hps, 1, "x", TXTBOX_COUNT, box), TRUE);
    return box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
}

// Returns a copy of the metrics as they are now; ask again after changing the font or the
// character box.
FONTMETRICS metrics(HPS hps) {
    FONTMETRICS m{};
    EXPECT_EQ(GpiQueryFontMetrics(hps, sizeof m, &m), TRUE);
    return m;
}

// Makes a logical font under identifier 1 and selects it, replacing what was there.
void useFont(HPS hps, const FATTRS& record) {
    // The default font has to be selected first: a selected identifier cannot be deleted, and
    // creating a font under one still in use fails.
    GpiSetCharSet(hps, LCID_DEFAULT);
    // The result is ignored, since there is nothing to delete when a test calls this for the first
    // time.
    GpiDeleteSetId(hps, 1);
    // FONT_DEFAULT passes as well as FONT_MATCH. A failed ASSERT_ leaves only this helper, and the
    // calling test runs on.
    ASSERT_NE(GpiCreateLogFont(hps, nullptr, 1, &record), GPI_ERROR) << record.szFacename;
    ASSERT_EQ(GpiSetCharSet(hps, 1), TRUE);
}

}  // namespace

TEST(LogicalFonts, PlatformFaceNamesStandForInstalledFamilies) {
    PixelCanvas canvas(10, 10);
    const HPS hps = canvas.ps();
    const struct {
        const char* face;
        const char* family;
        bool fixed;
    } cases[] = {
        {"Helvetica", "DejaVu Sans", false},
        {"Helv", "DejaVu Sans", false},
        {"System Proportional", "DejaVu Sans", false},
        {"", "DejaVu Sans", false},
        {"Courier", "DejaVu Sans Mono", true},
        {"System VIO", "DejaVu Sans Mono", true},
        {"System Monospaced", "DejaVu Sans Mono", true},
        {"Tms Rmn", "DejaVu Serif", false},
        {"DejaVu Serif", "DejaVu Serif", false},
    };
    for (const auto& c : cases) {
        GpiSetCharSet(hps, LCID_DEFAULT);
        GpiDeleteSetId(hps, 1);
        const FATTRS record = attributes(c.face, 16);
        EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &record), FONT_MATCH) << c.face;
        GpiSetCharSet(hps, 1);
        const FONTMETRICS m = metrics(hps);
        EXPECT_STREQ(m.szFamilyname, c.family) << c.face;
        EXPECT_EQ(bool(m.fsType & FM_TYPE_FIXED), c.fixed) << c.face;
        // Narrow and wide letters take equal room only in a fixed-pitch font, so this compares the
        // real layout with the flag in the metrics.
        EXPECT_EQ(width(hps, "iiii") == width(hps, "WWWW"), c.fixed) << c.face;
    }
}

// A face that cannot be found is no error: the call answers FONT_DEFAULT, and the identifier can
// be selected and drawn with. The second name is full of punctuation and must come out the same
// way.
TEST(LogicalFonts, AnUnknownFaceStillGivesAUsableFont) {
    PixelCanvas canvas(100, 30);
    const HPS hps = canvas.ps();
    for (const char* face : {"No Such Face 4711", "a:b,c-d\\e"}) {
        GpiSetCharSet(hps, LCID_DEFAULT);
        GpiDeleteSetId(hps, 1);
        const FATTRS record = attributes(face, 16);
        EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &record), FONT_DEFAULT) << face;
        ASSERT_EQ(GpiSetCharSet(hps, 1), TRUE);
        EXPECT_GT(width(hps, "Hello"), 0) << face;
    }
    FATTRS full = attributes("x", 16);
    // This also overwrites the last byte, which attributes() leaves at zero, so the name may only
    // be read up to the size of the array.
    std::memset(full.szFacename, 'A', sizeof full.szFacename);  // no terminating NUL
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, 1);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &full), FONT_DEFAULT);
    const POINTL start{2, 10};
    GpiSetCharSet(hps, 1);
    EXPECT_EQ(GpiCharStringAt(hps, &start, 5, "Hello"), GPI_OK);
    // The canvas starts with 3000 white pixels; fewer than that means the text left a mark.
    EXPECT_LT(canvas.countInSurface(0xFFFFFF), 100 * 30);
}

TEST(LogicalFonts, BoldIsWiderAndLargerIsTaller) {
    PixelCanvas canvas(10, 10);
    const HPS hps = canvas.ps();
    const std::string text = "Hello, World";
    useFont(hps, attributes("Helvetica", 16));
    // The normal sizes are kept in variables because the next useFont() replaces the font under
    // the same identifier.
    const LONG normalWidth = width(hps, text);
    const LONG normalHeight = height(hps);
    const FONTMETRICS normal = metrics(hps);
    EXPECT_NEAR(normal.lMaxBaselineExt, 16, 1) << "the size asked for";
    EXPECT_EQ(normal.fsSelection & FM_SEL_BOLD, 0);
    EXPECT_EQ(normal.usWeightClass, 5);

    useFont(hps, attributes("Helvetica", 16, FATTR_SEL_BOLD));
    EXPECT_GT(width(hps, text), normalWidth);
    EXPECT_NE(metrics(hps).fsSelection & FM_SEL_BOLD, 0);
    EXPECT_GE(metrics(hps).usWeightClass, 7);

    // The selection bits are 0 here, so the bold can come only from the name.
    useFont(hps, attributes("Helvetica Bold", 16));
    EXPECT_NE(metrics(hps).fsSelection & FM_SEL_BOLD, 0) << "a style word in the face name";

    useFont(hps, attributes("Helvetica", 32));
    // Doubling the extent should about double the text; half as much again is the lower limit,
    // which leaves room for rounding. A normal height of 16 would give a limit of 24.
    EXPECT_GT(height(hps), normalHeight * 3 / 2);
    EXPECT_GT(width(hps, text), normalWidth * 3 / 2);
    EXPECT_NEAR(metrics(hps).lMaxBaselineExt, 32, 1);

    useFont(hps, attributes("Helvetica", 16, FATTR_SEL_ITALIC));
    EXPECT_NE(metrics(hps).fsSelection & FM_SEL_ITALIC, 0);
}

TEST(LogicalFonts, TheCharacterBoxSizesOutlineFonts) {
    PixelCanvas canvas(10, 10);
    const HPS hps = canvas.ps();
    SIZEF box{};
    ASSERT_EQ(GpiQueryCharBox(hps, &box), TRUE);
    // FIXEDINT takes the whole part of a fixed-point number, the reverse of MAKEFIXED(13, 0).
    EXPECT_EQ(FIXEDINT(box.cy), 13) << "the default font's em";

    const LONG defaultWidth = width(hps, "Hello");
    const SIZEF twenty{MAKEFIXED(20, 0), MAKEFIXED(20, 0)};
    ASSERT_EQ(GpiSetCharBox(hps, &twenty), TRUE);
    EXPECT_EQ(width(hps, "Hello"), defaultWidth) << "the default font keeps its size";

    // The box of 20 was set before this font existed and still sizes it, as the box belongs to the
    // space and not to a font.
    useFont(hps, attributes("Helvetica", 0, 0, FATTR_FONTUSE_OUTLINE));
    EXPECT_EQ(metrics(hps).lEmHeight, 20);
    const LONG twentyWidth = width(hps, "Hello");
    const SIZEF ten{MAKEFIXED(10, 0), MAKEFIXED(10, 0)};
    GpiSetCharBox(hps, &ten);
    EXPECT_EQ(metrics(hps).lEmHeight, 10) << "the selected font follows the box at once";
    EXPECT_LT(width(hps, "Hello"), twentyWidth);
    // The two sides work separately: the em height follows cy, here 10, while the widths follow
    // cx, here 20. The text is therefore as wide as it was with the 20 by 20 box.
    const SIZEF wide{MAKEFIXED(20, 0), MAKEFIXED(10, 0)};
    GpiSetCharBox(hps, &wide);
    EXPECT_EQ(metrics(hps).lEmHeight, 10);
    EXPECT_NEAR(width(hps, "Hello"), twentyWidth, 2) << "twice as wide as high";
    ASSERT_EQ(GpiQueryCharBox(hps, &box), TRUE);
    EXPECT_EQ(box.cx, wide.cx);
    EXPECT_EQ(box.cy, wide.cy);

    useFont(hps, attributes("Helvetica", 32, 0, FATTR_FONTUSE_OUTLINE));
    EXPECT_EQ(metrics(hps).lEmHeight, 10) << "a box set for outline use wins over the extent";
    useFont(hps, attributes("Helvetica", 32));
    EXPECT_NEAR(metrics(hps).lMaxBaselineExt, 32, 1) << "without outline use the extent holds";

    // A bar too low for its text sets an empty or negative box; text stays drawable.
    useFont(hps, attributes("Helvetica", 0, 0, FATTR_FONTUSE_OUTLINE));
    // Both boxes are accepted and drawing still reports success; just the null pointer below is
    // refused.
    for (const SIZEF odd : {SIZEF{0, 0}, SIZEF{MAKEFIXED(-4, 0), MAKEFIXED(-8, 0)}}) {
        EXPECT_EQ(GpiSetCharBox(hps, &odd), TRUE);
        const POINTL start{1, 1};
        EXPECT_EQ(GpiCharStringAt(hps, &start, 5, "Hello"), GPI_OK);
    }
    EXPECT_EQ(GpiSetCharBox(hps, nullptr), FALSE);
}

TEST(LogicalFonts, LocalIdentifiersAreManagedPerSpace) {
    PixelCanvas canvas(10, 10);
    PixelCanvas other(10, 10);
    const HPS hps = canvas.ps();
    const FATTRS courier = attributes("Courier", 16);
    // These values lie outside the usable range; 1 and 254 are both accepted further down.
    for (const LONG lcid : {0, 255, -1, 1000}) {
        EXPECT_EQ(GpiCreateLogFont(hps, nullptr, lcid, &courier), GPI_ERROR) << lcid;
    }
    // Everything but the length is copied from a good record, so the length alone causes the
    // refusal.
    FATTRS shortRecord = courier;
    shortRecord.usRecordLength = 40;
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &shortRecord), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, nullptr), GPI_ERROR);

    EXPECT_EQ(GpiQueryCharSet(hps), LCID_DEFAULT);
    EXPECT_EQ(GpiSetCharSet(hps, 1), FALSE) << "not made yet";
    EXPECT_EQ(GpiCreateLogFont(hps, "COURIER", 1, &courier), FONT_MATCH);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &courier), GPI_ERROR) << "in use";
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 254, &courier), FONT_MATCH);
    EXPECT_EQ(GpiSetCharSet(other.ps(), 1), FALSE) << "identifiers belong to one space";

    // The record comes back with the face that was asked for, "Courier", and not with the name of
    // the installed family that stands in for it.
    FATTRS back{};
    EXPECT_EQ(GpiQueryLogicalFont(hps, 1, nullptr, &back, sizeof back), TRUE);
    EXPECT_STREQ(back.szFacename, "Courier");
    EXPECT_EQ(GpiQueryLogicalFont(hps, 2, nullptr, &back, sizeof back), FALSE);

    ASSERT_EQ(GpiSetCharSet(hps, 1), TRUE);
    EXPECT_EQ(GpiQueryCharSet(hps), 1);
    EXPECT_EQ(width(hps, "iiii"), width(hps, "WWWW"));
    EXPECT_EQ(GpiDeleteSetId(hps, 1), FALSE) << "selected";
    EXPECT_EQ(GpiDeleteSetId(hps, LCID_DEFAULT), FALSE);
    // Deleting all reports success although the selected font is spared: 254 goes, 1 stays
    // selected.
    EXPECT_EQ(GpiDeleteSetId(hps, LCID_ALL), TRUE);
    EXPECT_EQ(GpiSetCharSet(hps, 254), FALSE) << "deleted with all the others";
    EXPECT_EQ(GpiQueryCharSet(hps), 1) << "the selected one stays";
    ASSERT_EQ(GpiSetCharSet(hps, LCID_DEFAULT), TRUE);
    EXPECT_NE(width(hps, "iiii"), width(hps, "WWWW")) << "back to the default font";
    // Now that the default font is selected, 1 can go. A second delete finds nothing and fails,
    // and the identifier can then be used again.
    EXPECT_EQ(GpiDeleteSetId(hps, 1), TRUE);
    EXPECT_EQ(GpiDeleteSetId(hps, 1), FALSE);
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &courier), FONT_MATCH) << "free again";
}

TEST(LogicalFonts, UnderscoreAndStrikeoutDrawLinesAlongTheText) {
    PixelCanvas plain(120, 40);
    PixelCanvas decorated(120, 40);
    useFont(plain.ps(), attributes("Helvetica", 20));
    useFont(decorated.ps(),
            attributes("Helvetica", 20, FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT));
    EXPECT_NE(metrics(decorated.ps()).fsSelection & FM_SEL_UNDERSCORE, 0);
    const POINTL start{10, 15};
    GpiCharStringAt(plain.ps(), &start, 5, "aaaaa");
    GpiCharStringAt(decorated.ps(), &start, 5, "aaaaa");
    const LONG textWidth = width(plain.ps(), "aaaaa");
    // Counts the rows that are black along the whole text. One column is left out at each end, so
    // a line may fall a pixel short there and still count.
    auto fullRows = [&](PixelCanvas& canvas) {
        int rows = 0;
        for (int y = 0; y < 40; ++y) {
            rows +=
                canvas.count(0, {start.x + 1, y, start.x + textWidth - 1, y + 1}) == textWidth - 2;
        }
        return rows;
    };
    // Letters alone leave gaps between them, so no row of the plain text is full.
    EXPECT_EQ(fullRows(plain), 0);
    EXPECT_GE(fullRows(decorated), 2) << "one line under the text, one through it";
    // With the baseline at 15 the area ends below row 7, so rows 0 to 6 must hold no black.
    EXPECT_EQ(decorated.count(0, {0, 0, 120, start.y - 8}), 0) << "the underline is close";
}

// The status bar's font set-up and the printout's font set-up, as they are written.
TEST(LogicalFonts, TheBarsAndThePrintoutsSequencesWork) {
    PixelCanvas canvas(200, 18);
    const HPS hps = canvas.ps();
    // The first pass finds no font 1; the second finds the one the first left selected and has to
    // replace it.
    for (int paint = 0; paint < 2; ++paint) {
        // Selecting the identifier doubles as the question whether it exists. On success it is now
        // selected, so the default has to be selected before the delete.
        if (GpiSetCharSet(hps, 1)) {
            GpiSetCharSet(hps, LCID_DEFAULT);
            GpiDeleteSetId(hps, 1);
        }
        const FATTRS bar = attributes("Helvetica", 0, 0, FATTR_FONTUSE_OUTLINE);
        ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 1, &bar), FONT_MATCH);
        ASSERT_EQ(GpiSetCharSet(hps, 1), TRUE);
        const LONG h = 10;
        // Whole-number arithmetic: 10 * 8 * 96 is 7680, and divided by 720 that gives 10, the rest
        // being dropped. The em height below is therefore 10.
        const SIZEF box{MAKEFIXED(SHORT(h * 8 * 96 / 720), 0),
                        MAKEFIXED(SHORT(h * 8 * 96 / 720), 0)};
        ASSERT_EQ(GpiSetCharBox(hps, &box), TRUE);
        EXPECT_EQ(metrics(hps).lEmHeight, 10);
        EXPECT_LE(metrics(hps).lMaxAscender, 10) << "fits in the bar above y = b + p";
    }

    const FATTRS editorFont = FontAttributes::forFace("Courier", 12, 0);
    useFont(hps, editorFont);
    const FONTMETRICS m = metrics(hps);
    EXPECT_NEAR(m.lMaxBaselineExt, editorFont.lMaxBaselineExt, 1);
    // The nominal size counts tenths of a point, so 12 points are 120, and the tolerance is half a
    // point.
    EXPECT_NEAR(m.sNominalPointSize, 120, 5);
    EXPECT_GT(m.lMaxBaselineExt + m.lExternalLeading, 0) << "a line height to print with";
}

// The record holds an extent and not a point size, so each size has to survive the way there and
// back exactly, for proportional and fixed faces alike.
TEST(LogicalFonts, AFontDialogsChoiceRoundTripsThroughTheRecord) {
    for (const char* face : {"Helvetica", "Courier", "DejaVu Serif", "System VIO"}) {
        for (const LONG points : {6, 8, 9, 10, 11, 12, 14, 18, 24, 36, 48, 72}) {
            const FATTRS record = FontAttributes::forFace(face, points, FATTR_SEL_BOLD);
            EXPECT_EQ(record.usRecordLength, sizeof(FATTRS));
            EXPECT_STREQ(record.szFacename, face);
            EXPECT_EQ(record.fsSelection, FATTR_SEL_BOLD);
            EXPECT_GT(record.lAveCharWidth, 0);
            EXPECT_EQ(FontAttributes::pointSize(record), points) << face << " " << points;
        }
    }
    EXPECT_EQ(FontAttributes::pointSize(attributes("Helvetica")), 10) << "no size: the default";
    const auto families = FontAttributes::families();
    EXPECT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
}
