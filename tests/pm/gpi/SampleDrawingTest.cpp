// Draws a small sample of the platform's look and writes it as a PNG for people to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pm/pmwin.h"
#include "tests/pm/gpi/PixelCanvas.h"

using pm::gpi::testing::PixelCanvas;

namespace {

void line(HPS hps, LONG color, POINTL from, POINTL to) {
    GpiSetColor(hps, color);
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

// A raised 3-D frame: light on the left and top, dark on the right and bottom.
void raisedFrame(HPS hps, LONG x, LONG y, LONG cx, LONG cy) {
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
    text(hps, SYSCLR_WINDOWTEXT, {14, 150}, "Caf\x82 cr\x8Ame br\x81l\x82\x65");
    text(hps, SYSCLR_WINDOWTEXT, {14, 132},
         "\x01\x02\x03\x04\x05\x06 \x10\x11\x18\x19\x1A\x1B \x7F");
    text(hps, SYSCLR_WINDOWTEXT, {14, 114}, "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \xDA\xC4\xC4\xBF");
    GpiSetBackMix(hps, BM_OVERPAINT);
    GpiSetBackColor(hps, SYSCLR_HILITEBACKGROUND);
    text(hps, SYSCLR_HILITEFOREGROUND, {14, 96}, "selected text");
    GpiSetBackMix(hps, BM_LEAVEALONE);

    raisedFrame(hps, 210, 130, 100, 40);
    text(hps, CLR_BLACK, {236, 145}, "Button");
    raisedFrame(hps, 210, 80, 100, 40);
    const RECTL inverted{212, 82, 308, 118};
    WinInvertRect(hps, &inverted);

    GpiSetColor(hps, CLR_DARKGREEN);
    POINTL corner{20, 10};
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

    EXPECT_EQ(canvas.pixel(5, 177), 0x000080);
    EXPECT_EQ(canvas.pixel(210, 169), 0xFFFFFF);
    EXPECT_EQ(canvas.pixel(309, 130), 0x808080);

    const std::filesystem::path directory = QUORVANE_ARTIFACT_DIR;
    std::filesystem::create_directories(directory);
    const std::string file = (directory / "gpi-sample.png").string();
    EXPECT_EQ(cairo_surface_write_to_png(canvas.surface(), file.c_str()), CAIRO_STATUS_SUCCESS);
}
