/*
 * Supplies the pictures of the system menu and window buttons, both as handles and as drawing
 * code. A picture number becomes a fixed handle by adding a base, so the handle alone tells which
 * picture to draw, with no table to look it up in. The first request for a known picture paints
 * all of them into bitmaps registered under those handles. That painting uses the same draw
 * routine that serves a direct call with any rectangle.
 */
#include "pm/menus/SystemBitmaps.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "pm/gpi/BitmapTable.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/menus/Bevel.h"
#include "pm/pmgpi.h"

namespace pm::menus {

namespace {

// Start of the handle range: picture number 5 would have the handle 0xFFFF0005.
constexpr HBITMAP kBase = 0xFFFF0000;
constexpr std::array<ULONG, 6> kPictures{SBMP_SYSMENU,       SBMP_MINBUTTON,    SBMP_MAXBUTTON,
                                         SBMP_RESTOREBUTTON, SBMP_CHILDSYSMENU, SBMP_HIDE};

// Pure arithmetic without painting, so the painting code can call it. An unlisted number gives 0.
HBITMAP fixedHandleOf(ULONG ibm) {
    return std::find(kPictures.begin(), kPictures.end(), ibm) != kPictures.end() ? kBase + ibm : 0;
}

// The subtraction is unsigned and wraps for handles below the base: 5 gives 0x00010005. Callers
// that need certainty ask isSystem.
ULONG kindOf(HBITMAP bitmap) {
    return bitmap - kBase;
}

void fill(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color) {
    RECTL r{left, bottom, right, top};
    WinFillRect(hps, &r, color);
}

// The system menu: a bar with a shadow, as on the platform.
void drawSystemMenu(HPS hps, const RECTL& rect, bool pressed, bool child) {
    Bevel::button(hps, rect, pressed);
    LONG cx = rect.xRight - rect.xLeft, cy = rect.yTop - rect.yBottom;
    // In a 20 by 20 rectangle the bar is 13 wide, or 10 for a child, and 3 high because cy / 7
    // gives only 2.
    LONG barWidth = child ? cx / 2 : cx * 2 / 3, barHeight = std::max<LONG>(3, cy / 7);
    LONG left = rect.xLeft + (cx - barWidth) / 2 + (pressed ? 1 : 0);
    // y grows upwards, so subtracting moves the pressed picture down while the left edge moves
    // right.
    LONG bottom = rect.yBottom + (cy - barHeight) / 2 - (pressed ? 1 : 0);
    // The shadow goes first, one pixel right and down; the white bar then covers all but its right
    // and lower edges.
    fill(hps, left + 1, bottom - 1, left + barWidth + 1, bottom + barHeight - 1, SYSCLR_BUTTONDARK);
    fill(hps, left, bottom, left + barWidth, bottom + barHeight, CLR_WHITE);
    Bevel::frameRect(hps, {left, bottom, left + barWidth, bottom + barHeight}, CLR_BLACK);
}

void drawMinimize(HPS hps, const RECTL& r, LONG shift) {
    LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
    // The square is a fifth of the width, at least 3 pixels: 4 for a width of 20.
    LONG size = std::max<LONG>(3, cx / 5);
    LONG left = r.xLeft + (cx - size) / 2 + shift, bottom = r.yBottom + (cy - size) / 2 - shift;
    fill(hps, left, bottom, left + size, bottom + size, CLR_BLACK);
}

void drawMaximize(HPS hps, const RECTL& r, LONG shift) {
    LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
    // The box is inset by a quarter on each side: 5 to 15 in a 20 by 20 rectangle. The shift moves
    // both edges alike, so its size stays the same when pressed.
    RECTL box{r.xLeft + cx / 4 + shift, r.yBottom + cy / 4 - shift, r.xRight - cx / 4 + shift,
              r.yTop - cy / 4 - shift};
    Bevel::frameRect(hps, box, CLR_BLACK);
    fill(hps, box.xLeft, box.yTop - 3, box.xRight, box.yTop, CLR_BLACK);
}

void drawRestore(HPS hps, const RECTL& r, LONG shift) {
    LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
    LONG size = std::max<LONG>(5, cx * 2 / 5);
    LONG left = r.xLeft + cx / 4 + shift, bottom = r.yBottom + cy / 4 - shift;
    // At 20 by 20 the size is 8, so the front box spans 5 to 13 and the back one 8 to 16.
    RECTL back{left + 3, bottom + 3, left + 3 + size, bottom + 3 + size};
    RECTL front{left, bottom, left + size, bottom + size};
    Bevel::frameRect(hps, back, CLR_BLACK);
    fill(hps, back.xLeft, back.yTop - 2, back.xRight, back.yTop, CLR_BLACK);
    // Filling the front box with the button colour hides the part of the back box behind it, so
    // the order of drawing matters.
    fill(hps, front.xLeft, front.yBottom, front.xRight, front.yTop, SYSCLR_BUTTONMIDDLE);
    Bevel::frameRect(hps, front, CLR_BLACK);
    fill(hps, front.xLeft, front.yTop - 2, front.xRight, front.yTop, CLR_BLACK);
}

void drawHide(HPS hps, const RECTL& r, LONG shift) {
    LONG cx = r.xRight - r.xLeft, cy = r.yTop - r.yBottom;
    // A line two pixels thick, a quarter of the height above the bottom.
    fill(hps, r.xLeft + cx / 4 + shift, r.yBottom + cy / 4 - shift, r.xRight - cx / 4 + shift,
         r.yBottom + cy / 4 + 2 - shift, CLR_BLACK);
}

// Paints the picture into a bitmap of its natural size and hands the bitmap to the system
// under the picture's handle. A picture that cannot be painted still draws in menus; it only
// cannot be queried or copied.
void paintBitmap(HPS memory, HBITMAP picture) {
    const SIZEL size = SystemBitmaps::sizeOf(picture);
    BITMAPINFOHEADER2 header{};
    header.cbFix = sizeof header;
    header.cx = ULONG(size.cx);
    header.cy = ULONG(size.cy);
    header.cPlanes = 1;
    header.cBitCount = 24;
    const HBITMAP canvas = GpiCreateBitmap(memory, &header, 0, nullptr, nullptr);
    if (!canvas) return;
    if (GpiSetBitmap(memory, canvas) != HBM_ERROR) {
        SystemBitmaps::draw(memory, picture, {0, 0, size.cx, size.cy}, false);
        // The canvas is taken out of the presentation space before it is handed over or deleted.
        GpiSetBitmap(memory, 0);
        // After a successful handover the system owns the canvas, so it must not be deleted below.
        if (gpi::BitmapTable::instance().makeSystem(canvas, picture)) return;
    }
    GpiDeleteBitmap(canvas);
}

void paintBitmaps() {
    const HPS memory = gpi::createMemoryPS();
    if (!memory) return;
    // Uses fixedHandleOf because handleOf would enter the same call_once again from within it and
    // deadlock.
    for (ULONG ibm : kPictures) paintBitmap(memory, fixedHandleOf(ibm));
    gpi::destroyWindowPS(memory);
}

}  // namespace

HBITMAP SystemBitmaps::handleOf(ULONG ibm) {
    const HBITMAP handle = fixedHandleOf(ibm);
    if (handle) {
        static std::once_flag painted;
        // Concurrent first callers wait here until painting ends. A normal return counts as done
        // even if some picture failed, so painting is not repeated.
        std::call_once(painted, paintBitmaps);
    }
    return handle;
}

bool SystemBitmaps::isSystem(HBITMAP bitmap) {
    // Mapping the number back rejects handles in the range that stand for no picture. The
    // comparison with the base keeps out small handles whose subtraction wrapped.
    return bitmap > kBase && fixedHandleOf(kindOf(bitmap)) == bitmap;
}

// The sizes are read from the system values on each call. System menu pictures are square; any
// other handle gets the button width.
SIZEL SystemBitmaps::sizeOf(HBITMAP bitmap) {
    LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    LONG button = WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
    switch (kindOf(bitmap)) {
        case SBMP_SYSMENU:
        case SBMP_CHILDSYSMENU:
            return {title, title};
        default:
            return {button, title};
    }
}

void SystemBitmaps::draw(HPS hps, HBITMAP bitmap, const RECTL& rect, bool pressed) {
    ULONG kind = kindOf(bitmap);
    if (kind == SBMP_SYSMENU || kind == SBMP_CHILDSYSMENU) {
        drawSystemMenu(hps, rect, pressed, kind == SBMP_CHILDSYSMENU);
        return;
    }
    // The bevelled face is drawn first and the symbol over it; an unknown kind leaves a blank
    // button.
    Bevel::button(hps, rect, pressed);
    LONG shift = pressed ? 1 : 0;
    switch (kind) {
        case SBMP_MINBUTTON:
            drawMinimize(hps, rect, shift);
            break;
        case SBMP_MAXBUTTON:
            drawMaximize(hps, rect, shift);
            break;
        case SBMP_RESTOREBUTTON:
            drawRestore(hps, rect, shift);
            break;
        case SBMP_HIDE:
            drawHide(hps, rect, shift);
            break;
        default:
            break;
    }
}

}  // namespace pm::menus

HBITMAP WinGetSysBitmap(HWND /*hwndDesktop*/, ULONG ibm) {
    return pm::menus::SystemBitmaps::handleOf(ibm);
}
