// Draws a small sample of the platform's look and writes it as a PNG for people to look at.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "pm/core/ResourceRegistry.h"
#include "pm/gpi/PixelArtImage.h"
#include "pm/pmres.h"
#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"
#include "tests/support/ArtifactPath.h"

using pm::gpi::testing::PixelCanvas;

namespace {

void line(HPS hps, LONG color, POINTL from, POINTL to) {
    GpiSetColor(hps, color);
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

// A raised 3-D frame: light on the left and top, dark on the right and bottom.
void raisedFrame(HPS hps, LONG x, LONG y, LONG cx, LONG cy) {
    // The light line runs up from the lower left and ends at the upper right corner. The dark one
    // starts from there, as a polyline begins at the current position, so moving or drawing
    // anything in between would break the frame. It stops at x + 1 to keep the lower left corner
    // light.
    GpiSetColor(hps, SYSCLR_BUTTONLIGHT);
    POINTL p{x, y};
    GpiMove(hps, &p);
    const POINTL light[] = {{x, y + cy - 1}, {x + cx - 1, y + cy - 1}};
    GpiPolyLine(hps, 2, light);
    GpiSetColor(hps, SYSCLR_BUTTONDARK);
    const POINTL dark[] = {{x + cx - 1, y}, {x + 1, y}};
    GpiPolyLine(hps, 2, dark);
}

void text(HPS hps, LONG color, POINTL at, const std::string& s) {
    GpiSetColor(hps, color);
    // The length goes along with the characters, so the control codes in the sample strings are
    // passed on like other bytes.
    GpiCharStringAt(hps, &at, LONG(s.size()), s.data());
}

}  // namespace

TEST(SampleDrawing, WritesAPictureOfThePlatformsLook) {
    PixelCanvas canvas(320, 200);
    const HPS hps = canvas.ps();
    const RECTL all{0, 0, 320, 200};
    WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);

    const RECTL title{4, 176, 316, 196};
    WinFillRect(hps, &title, SYSCLR_ACTIVETITLE);
    text(hps, SYSCLR_ACTIVETITLETEXT, {10, 181}, "Quorvane - SAMPLE.TXT");

    const RECTL work{10, 60, 200, 170};
    WinFillRect(hps, &work, SYSCLR_WINDOW);
    line(hps, SYSCLR_BUTTONDARK, {9, 59}, {9, 170});
    line(hps, SYSCLR_BUTTONDARK, {9, 170}, {200, 170});
    // The last letter is written as \x65 because a hex escape takes in every hex digit that
    // follows: a plain e after \x82 would become part of that escape.
    text(hps, SYSCLR_WINDOWTEXT, {14, 150}, "Caf\x82 cr\x8Ame br\x81l\x82\x65");
    text(hps, SYSCLR_WINDOWTEXT, {14, 132},
         "\x01\x02\x03\x04\x05\x06 \x10\x11\x18\x19\x1A\x1B \x7F");
    text(hps, SYSCLR_WINDOWTEXT, {14, 114}, "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \xDA\xC4\xC4\xBF");
    // Overpaint fills the background behind the characters with the back colour, which gives the
    // selection bar. It is switched back afterwards, or later text would be drawn on a bar too.
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetBackColor(hps, SYSCLR_HILITEBACKGROUND);
    text(hps, SYSCLR_HILITEFOREGROUND, {14, 96}, "selected text");
    GpiSetBackMix(hps, BM_LEAVEALONE);

    raisedFrame(hps, 210, 130, 100, 40);
    text(hps, CLR_BLACK, {236, 145}, "Button");
    raisedFrame(hps, 210, 80, 100, 40);
    // Two pixels in from each side of the frame at (210, 80), so that its light and dark edges are
    // not inverted.
    const RECTL inverted{212, 82, 308, 118};
    WinInvertRect(hps, &inverted);

    GpiSetColor(hps, CLR_DARKGREEN);
    POINTL corner{20, 10};
    // A box runs from the current position to the point it is given, so one variable holds first
    // the one corner and then the opposite one.
    GpiMove(hps, &corner);
    corner = {120, 50};
    GpiBox(hps, DRO_OUTLINEFILL, &corner, 20, 20);
    GpiSetColor(hps, CLR_RED);
    corner = {130, 10};
    GpiMove(hps, &corner);
    corner = {200, 50};
    GpiBox(hps, DRO_OUTLINE, &corner, 0, 0);
    line(hps, CLR_BLUE, {130, 10}, {200, 50});
    line(hps, CLR_BLUE, {210, 10}, {310, 70});

    // Inside the title bar but left of the text, which starts at x 10.
    EXPECT_EQ(canvas.pixel(5, 177), 0x000080);
    // The upper left corner of the first raised frame, 130 + 40 - 1 = 169, is light; the lower
    // right, 210 + 100 - 1 = 309, is dark.
    EXPECT_EQ(canvas.pixel(210, 169), 0xFFFFFF);
    EXPECT_EQ(canvas.pixel(309, 130), 0x808080);

    const std::string file = pm::testing::artifactPath("gpi-sample.png");
    EXPECT_EQ(cairo_surface_write_to_png(canvas.surface(), file.c_str()), CAIRO_STATUS_SUCCESS);
}

namespace {

// A 20 x 20 tool bar picture: a sheet of paper with a folded corner and lines of text.
const pm::PixelArt samplePage{
    {
        "....................", "...KKKKKKKKKK.......", "...KWWWWWWWWKK......",
        "...KWWWWWWWWKWK.....", "...KWWWWWWWWKKKK....", "...KWWWWWWWWWWWK....",
        "...KWBBBBBBBBWWK....", "...KWWWWWWWWWWWK....", "...KWBBBBBBWWWWK....",
        "...KWWWWWWWWWWWK....", "...KWBBBBBBBBBWK....", "...KWWWWWWWWWWWK....",
        "...KWRRRRRWWWWWK....", "...KWWWWWWWWWWWK....", "...KWBBBBBBBBWWK....",
        "...KWWWWWWWWWWWK....", "...KWWWWWWWWWWWK....", "...KKKKKKKKKKKKK....",
        "....................", "....................",
    },
    {{'.', 0xCCCCCC}, {'K', 0x000000}, {'W', 0xFFFFFF}, {'B', 0x0000FF}, {'R', 0xFF0000}}};

void font(HPS hps, LONG lcid, const char* face, LONG extent, USHORT selection) {
    FATTRS record{};
    record.usRecordLength = sizeof record;
    record.fsSelection = selection;
    // The record starts zeroed and the copy leaves out its last byte, so even a cut face name ends
    // in a null.
    std::strncpy(record.szFacename, face, sizeof record.szFacename - 1);
    record.lMaxBaselineExt = extent;
    GpiCreateLogFont(hps, nullptr, lcid, &record);
    GpiSetCharSet(hps, lcid);
}

void statusField(HPS hps, LONG left, LONG right, LONG alignment, LONG color, const std::string& s) {
    // Text keeps two pixels from the field's edge: 104 to 224 gives 104 + 116 / 2 = 162 when
    // centred, 226 to 356 gives 354 when right aligned.
    const LONG x = alignment == TA_LEFT    ? left + 2
                   : alignment == TA_RIGHT ? right - 2
                                           : left + (right - left - 4) / 2;
    // The alignment stays set in the space after this call, so the test puts it back to normal
    // after the last field.
    GpiSetTextAlignment(hps, alignment, TA_NORMAL_VERT);
    const POINTL at{x, 6};
    // A right-aligned text that is too long loses its beginning at the left edge instead of
    // running into the field before it.
    const RECTL clip{left, 2, right, 16};
    GpiSetColor(hps, color);
    GpiCharStringPosAt(hps, &at, &clip, CHS_CLIP, LONG(s.size()), s.data(), nullptr);
    // A dark line and a light one beside it form a groove. They take up columns right and right +
    // 1, so the next field starts at right + 2: 102 is followed by 104.
    line(hps, CLR_DARKGRAY, {right, 2}, {right, 15});
    line(hps, CLR_WHITE, {right + 1, 2}, {right + 1, 15});
}

}  // namespace

TEST(SampleDrawing, WritesAPictureOfFontsAlignmentAndBitmaps) {
    PixelCanvas canvas(360, 240);
    const HPS hps = canvas.ps();
    const RECTL all{0, 0, 360, 240};
    WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);

    const struct {
        const char* face;
        LONG extent;
        USHORT selection;
        const char* text;
    } lines[] = {
        {"Helvetica", 14, 0, "Helvetica 14: The quick brown fox"},
        {"Helvetica", 14, FATTR_SEL_BOLD, "Helvetica bold"},
        {"Helvetica", 14, FATTR_SEL_ITALIC, "Helvetica italic"},
        {"Courier", 14, 0, "Courier: iiii WWWW 0123"},
        {"Tms Rmn", 18, 0, "Tms Rmn 18"},
        {"System VIO", 14, FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT, "Underscore+strikeout"},
        {"Helvetica", 28, 0, "Large 28"},
    };
    LONG y = 236;
    // Each sample line gets a font id of its own, 1 to 7; the status bar's font uses 20, clear of
    // them.
    LONG lcid = 1;
    for (const auto& l : lines) {
        font(hps, lcid, l.face, l.extent, l.selection);
        // Moves down by the line's own height plus 4 before drawing: the first line goes from 236
        // to 218 and its text is placed at 222.
        y -= l.extent + 4;
        text(hps, CLR_BLACK, {8, y + 4}, l.text);
        ++lcid;
    }
    GpiSetCharSet(hps, LCID_DEFAULT);

    // A status bar: an outline font sized by the character box, three clipped fields.
    const RECTL bar{0, 0, 360, 18};
    WinFillRect(hps, &bar, SYSCLR_DIALOGBACKGROUND);
    raisedFrame(hps, 0, 0, 360, 18);
    FATTRS outline{};
    outline.usRecordLength = sizeof outline;
    std::strcpy(outline.szFacename, "Helvetica");
    outline.fsFontUse = FATTR_FONTUSE_OUTLINE;
    GpiCreateLogFont(hps, nullptr, 20, &outline);
    GpiSetCharSet(hps, 20);
    // An outline font takes its size from the character box, so the record names no height.
    // MAKEFIXED(10, 0) is 10.0 in fixed point.
    const SIZEF box{MAKEFIXED(10, 0), MAKEFIXED(10, 0)};
    GpiSetCharBox(hps, &box);
    statusField(hps, 2, 102, TA_LEFT, CLR_BLACK, "Text Editor");
    statusField(hps, 104, 224, TA_CENTER, CLR_BLACK, "centred field text");
    statusField(hps, 226, 356, TA_RIGHT, CLR_RED, "a right text clipped at its left edge");
    GpiSetTextAlignment(hps, TA_NORMAL_HORIZ, TA_NORMAL_VERT);
    GpiSetCharSet(hps, LCID_DEFAULT);

    // Bitmap buttons: normal, pressed, disabled (halftone blend), stretched and mirrored.
    const HMODULE module = 0x5A3D;
    // The picture has to be registered under this module and id before GpiLoadBitmap can find it.
    pm::core::ResourceRegistry::instance().add(module, 100, pm::BitmapTemplate{samplePage});
    const HBITMAP page = GpiLoadBitmap(hps, module, 100, 0, 0);
    ASSERT_NE(page, 0u);
    for (int i = 0; i < 3; ++i) {
        // Three faces of 26 x 26 at x 240, 270 and 300; a 20 x 20 picture placed 3 pixels in is
        // centred.
        const RECTL face{240 + 30 * i, 190, 266 + 30 * i, 216};
        WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
        raisedFrame(hps, face.xLeft, face.yBottom, 26, 26);
    }
    POINTL at{243, 193};
    WinDrawBitmap(hps, page, nullptr, &at, 0, 0, DBM_NORMAL);
    // The centred place would be (273, 193); two pixels right and two down make the button look
    // pressed.
    at = {275, 191};
    WinDrawBitmap(hps, page, nullptr, &at, 0, 0, DBM_NORMAL);
    // Back colour and pattern are state of the space that the blit draws with, so they are set
    // first. The pattern is reset afterwards to keep the halftone out of later drawing.
    GpiSetBackColor(hps, SYSCLR_BUTTONMIDDLE);
    GpiSetPattern(hps, PATSYM_HALFTONE);
    // The first two points are opposite corners of the target, the last two those of the source;
    // both are 20 x 20, so nothing is scaled.
    const POINTL disabled[] = {{303, 193}, {323, 213}, {0, 0}, {20, 20}};
    GpiWCBitBlt(hps, page, 4, disabled, 0xDE, BBO_IGNORE);
    GpiSetPattern(hps, PATSYM_DEFAULT);
    const RECTL stretched{240, 100, 300, 160};
    // With DBM_STRETCH the point parameter is read as a rectangle, hence the cast. The 20 x 20
    // picture becomes 60 x 60.
    WinDrawBitmap(hps, page, nullptr, reinterpret_cast<const POINTL*>(&stretched), 0, 0,
                  DBM_STRETCH);
    // The target's first x, 350, is greater than its second, 310, which flips the picture left to
    // right; it is also doubled in size.
    const POINTL mirrored[] = {{350, 100}, {310, 140}, {0, 0}, {20, 20}};
    GpiWCBitBlt(hps, page, 4, mirrored, ROP_SRCCOPY, BBO_IGNORE);

    // The same picture as an icon: the grey around the sheet made transparent.
    pm::PixelArt icon = samplePage;
    // Changes only the copy; samplePage itself keeps its grey.
    icon.colors['.'] = pm::kTransparent;
    const auto image = pm::gpi::PixelArtImage::render(icon);
    const RECTL iconRect{250, 40, 290, 80};
    pm::gpi::PixelArtImage::draw(hps, image.get(), iconRect);
    EXPECT_EQ(canvas.pixel(250, 40), 0xCCCCCCu) << "the background shows through";
    EXPECT_EQ(canvas.pixel(243, 193 + 19), 0xCCCCCCu);
    // The bitmap's bottom row is at y 193, so its second row from the top is at 193 + 18, where
    // column 3 holds the first K, black.
    EXPECT_EQ(canvas.pixel(243 + 3, 193 + 18), 0u) << "the sheet's top left corner";
    // The drawing above has already put the pixels on the canvas, so the PNG does not need the
    // bitmap any more.
    GpiDeleteBitmap(page);

    const std::string file = pm::testing::artifactPath("gpi-fonts-bitmaps.png");
    EXPECT_EQ(cairo_surface_write_to_png(canvas.surface(), file.c_str()), CAIRO_STATUS_SUCCESS);
}
