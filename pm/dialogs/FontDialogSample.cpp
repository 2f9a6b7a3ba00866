/*
 * Keeps a font and two colours for each sample window and repaints the field from them. show()
 * stores the look and invalidates the window; the paint that follows reads the look back, fills
 * the field, draws the window text and puts the border on last, over both.
 */
#include "pm/dialogs/FontDialogSample.h"

#include <algorithm>
#include <memory>

#include "pm/controls/ControlLook.h"
#include "pm/core/WindowStates.h"
#include "pm/dialogs/WindowText.h"

namespace pm::dialogs {

namespace {

// The sample's own logical font, made and deleted at each paint.
constexpr LONG kSampleFont = 1;
// Room kept free inside the border.
constexpr LONG kInset = 4;

}  // namespace

MRESULT FontDialogSample::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return textWindowProcedure(hwnd, msg, mp1, mp2, paint);
}

void FontDialogSample::show(HWND sample, const FATTRS& font, LONG foreground, LONG background) {
    auto look = core::WindowStates::findOrMake<Look>(sample);
    if (!look) return;
    *look = {font, foreground, background};
    WinInvalidateRect(sample, nullptr, FALSE);
}

void FontDialogSample::paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    // Before the first show() the window has no look: it gets the default background and the
    // border but no text, since there is no font to draw it in.
    const auto look = core::WindowStates::find<Look>(hwnd);
    const Look shown = look ? *look : Look{};
    WinFillRect(hps, &rect, shown.background);
    if (look) drawText(hps, rect, shown, windowText(hwnd));
    drawBorder(hps, rect);
    WinEndPaint(hps);
}

// Centred on the field; a text too wide starts at the left so that its beginning shows.
void FontDialogSample::drawText(HPS hps, const RECTL& rect, const Look& look,
                                const std::string& text) {
    // Returning here skips only the text; paint() still draws the border and ends the paint.
    if (GpiCreateLogFont(hps, nullptr, kSampleFont, &look.font) == GPI_ERROR) return;
    GpiSetCharSet(hps, kSampleFont);
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box);
    const LONG width = box[TXTBOX_CONCAT].x;
    const LONG height = metrics.lMaxAscender + metrics.lMaxDescender;
    // In a field 200 wide and 40 high, a text 120 wide with ascender 12 and descender 4 starts at
    // x 40 with its baseline at (40 - 16) / 2 + 4 = 16. A text 300 wide would start at -50, so
    // kInset is used instead.
    POINTL at{std::max(kInset, (rect.xRight - width) / 2),
              (rect.yTop - height) / 2 + metrics.lMaxDescender};
    GpiSetColor(hps, look.foreground);
    GpiCharStringAt(hps, &at, LONG(text.size()), text.data());
    // The font must be deselected before its id can be deleted, and the next paint needs the id
    // free.
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, kSampleFont);
}

void FontDialogSample::drawBorder(HPS hps, const RECTL& rect) {
    const LONG right = rect.xRight - 1, top = rect.yTop - 1;
    const controls::ControlLook look(hps);
    look.line({0, 0}, {0, top}, SYSCLR_BUTTONDARK);
    look.line({0, top}, {right, top}, SYSCLR_BUTTONDARK);
    look.line({right, top}, {right, 0}, SYSCLR_BUTTONLIGHT);
    look.line({right, 0}, {1, 0}, SYSCLR_BUTTONLIGHT);
}

}  // namespace pm::dialogs
