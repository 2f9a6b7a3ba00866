/*
 * Computes where a frame's controls go and moves them there. decorationFor measures the border,
 * title row, menu and scroll bars that exist at the moment, and format, calcRect and minimumSize
 * all build on its figures, so a change to one measure reaches all three. update drives a real
 * layout by messages: it asks the frame for the number of controls, has it fill that many records,
 * then applies them in one call. Coordinates have their origin at the bottom left, so the title
 * row lies at the highest y.
 */
#include "pm/frame/FrameFormatter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pm/frame/FrameWindow.h"
#include "pm/menus/MenuWindow.h"
#include "pm/pmmenu.h"

namespace pm::frame {

namespace {

// format fills its records in this order and controlCount counts over the same list, so the two
// agree on how many there are. An id added here also needs its case in format, or it is placed
// like the client.
constexpr std::array<USHORT, 7> kControlOrder = {
    FID_SYSMENU, FID_TITLEBAR, FID_MINMAX, FID_MENU, FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT};

HWND control(HWND frame, USHORT id) {
    return WinWindowFromID(frame, id);
}

bool hasTitleRow(HWND frame) {
    return control(frame, FID_TITLEBAR) || control(frame, FID_SYSMENU) ||
           control(frame, FID_MINMAX);
}

// Every button has the same width, so three items on a system width of 20 give 60.
LONG minMaxWidth(HWND frame) {
    HWND minmax = control(frame, FID_MINMAX);
    if (!minmax) return 0;
    LONG items = SHORT1FROMMR(WinSendMsg(minmax, MM_QUERYITEMCOUNT, nullptr, nullptr));
    return items * WinQuerySysValue(HWND_DESKTOP, SV_CXMINMAXBUTTON);
}

SIZEL frameSize(HWND frame) {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(frame, &rect);
    // A window's own rectangle starts at 0,0, so its right and top edges are its width and height.
    return {rect.xRight, rect.yTop};
}

// Negative sizes, as a frame smaller than its decorations would give, become 0. A hidden control
// gets SWP_HIDE alone, so its former place and size are kept while the frame is minimized. The
// initializer follows the order of SWP's fields, with height before width and y before x.
SWP record(HWND hwnd, LONG x, LONG y, LONG cx, LONG cy, bool hidden) {
    ULONG fl = hidden ? SWP_HIDE : SWP_MOVE | SWP_SIZE | SWP_SHOW;
    return SWP{fl, std::max<LONG>(cy, 0), std::max<LONG>(cx, 0), y, x, 0, hwnd, 0, 0};
}

}  // namespace

LONG FrameFormatter::borderWidth(HWND frame) {
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    // A minimized frame has no border whatever its style says, so this test comes first.
    if (style & WS_MINIMIZED) return 0;
    if (style & FS_SIZEBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXSIZEBORDER);
    if (style & FS_DLGBORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    if (style & FS_BORDER) return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    return 0;
}

// Parts that do not exist stay 0. The menu's height is asked for at a given inner width, so the
// caller must pass the width the bar will really have; values below 1 are raised to 1.
FrameFormatter::Decoration FrameFormatter::decorationFor(HWND frame, LONG innerWidth) {
    Decoration d;
    d.border = borderWidth(frame);
    if (hasTitleRow(frame)) d.titleRow = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    if (HWND menu = control(frame, FID_MENU))
        d.menu = menus::MenuWindow::barHeight(menu, std::max<LONG>(innerWidth, 1));
    if (control(frame, FID_VERTSCROLL)) d.vertScroll = WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    if (control(frame, FID_HORZSCROLL)) d.horzScroll = WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    return d;
}

ULONG FrameFormatter::controlCount(HWND frame) {
    return ULONG(std::count_if(kControlOrder.begin(), kControlOrder.end(),
                               [frame](USHORT id) { return control(frame, id) != 0; }));
}

ULONG FrameFormatter::format(HWND frame, SWP* records, RECTL* clientRect) {
    if (!records) return 0;
    SIZEL size = frameSize(frame);
    bool minimized = WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED;
    LONG b = borderWidth(frame);
    Decoration d = decorationFor(frame, size.cx - 2 * b);
    // With a 640 by 480 frame, border 4, title row 20, menu 18 and both scroll bars 16, the title
    // row starts at y 456 and the menu at 438. The client then runs from 4 to 620 across and from
    // 20 to 438 up.
    LONG left = b, right = size.cx - b, bottom = b, top = size.cy - b;
    LONG titleBottom = top - d.titleRow;
    LONG menuBottom = titleBottom - d.menu;
    LONG clientBottom = bottom + d.horzScroll, clientRight = right - d.vertScroll;
    // The system menu is a square as wide as the title row is high. The title bar gets what is
    // left between it and the buttons.
    LONG sysWidth = control(frame, FID_SYSMENU) ? d.titleRow : 0, buttons = minMaxWidth(frame);
    ULONG n = 0;
    for (USHORT id : kControlOrder) {
        HWND hwnd = control(frame, id);
        if (!hwnd) continue;
        switch (id) {
            case FID_SYSMENU:
                records[n] = record(hwnd, left, titleBottom, sysWidth, d.titleRow, minimized);
                break;
            case FID_TITLEBAR:
                records[n] = record(hwnd, left + sysWidth, titleBottom,
                                    right - left - sysWidth - buttons, d.titleRow, minimized);
                break;
            case FID_MINMAX:
                records[n] =
                    record(hwnd, right - buttons, titleBottom, buttons, d.titleRow, minimized);
                break;
            case FID_MENU:
                records[n] = record(hwnd, left, menuBottom, right - left, d.menu, minimized);
                break;
            case FID_VERTSCROLL:
                records[n] = record(hwnd, clientRight, clientBottom, d.vertScroll,
                                    menuBottom - clientBottom, minimized);
                break;
            case FID_HORZSCROLL:
                records[n] =
                    record(hwnd, left, bottom, clientRight - left, d.horzScroll, minimized);
                break;
            default:
                records[n] = record(hwnd, left, clientBottom, clientRight - left,
                                    menuBottom - clientBottom, minimized);
                break;
        }
        ++n;
    }
    // Filled whether or not a client window exists, and never turned inside out: the right and top
    // edges are at least the left and bottom ones.
    if (clientRect)
        *clientRect = {left, clientBottom, std::max(left, clientRight),
                       std::max(clientBottom, menuBottom)};
    return n;
}

// Converts in place between a frame's rectangle and its client's, by taking the decorations off or
// adding them on.
BOOL FrameFormatter::calcRect(HWND frame, RECTL* rect, bool frameToClient) {
    if (!rect) return FALSE;
    LONG b = borderWidth(frame);
    if (frameToClient) {
        Decoration d = decorationFor(frame, rect->xRight - rect->xLeft - 2 * b);
        *rect = {rect->xLeft + b, rect->yBottom + b + d.horzScroll, rect->xRight - b - d.vertScroll,
                 rect->yTop - b - d.titleRow - d.menu};
    } else {
        Decoration d = decorationFor(frame, rect->xRight - rect->xLeft);
        // The menu bar spans the client and the vertical scroll bar. For a client 600 wide beside
        // a 16 wide scroll bar it is measured again at 616, the width format would give it, so
        // both directions agree.
        d.menu = d.menu ? menus::MenuWindow::barHeight(control(frame, FID_MENU),
                                                       rect->xRight - rect->xLeft + d.vertScroll)
                        : 0;
        *rect = {rect->xLeft - b, rect->yBottom - b - d.horzScroll, rect->xRight + b + d.vertScroll,
                 rect->yTop + b + d.titleRow + d.menu};
    }
    return TRUE;
}

void FrameFormatter::update(HWND frame) {
    ULONG count = LONGFROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
    // The count comes from a message that a subclass may answer, so it is bounded before it sizes
    // the vector.
    if (count == 0 || count > 1000) return;
    std::vector<SWP> records(count);
    RECTL client{0, 0, 0, 0};
    ULONG filled = LONGFROMMR(WinSendMsg(frame, WM_FORMATFRAME, records.data(), &client));
    // The number reported as filled may exceed the count asked for earlier; capping it keeps the
    // loops inside the vector.
    filled = std::min(filled, count);
    if (filled) WinSetMultWindowPos(WinQueryAnchorBlock(frame), records.data(), filled);
    // A hidden control keeps no region waiting to be painted.
    for (ULONG i = 0; i < filled; ++i) {
        if (records[i].fl & SWP_HIDE) WinValidateRect(records[i].hwnd, nullptr, TRUE);
    }
    // A minimized frame held the focus for its hidden client; shown again, the client takes it.
    if (WinQueryFocus(HWND_DESKTOP) == frame) FrameWindow::passFocusOn(frame);
    WinInvalidateRect(frame, nullptr, FALSE);
}

SIZEL FrameFormatter::minimumSize(HWND frame) {
    LONG b = borderWidth(frame);
    // The width is not known yet, so the menu's height serves only to tell whether there is one.
    // It then counts as a single row of SV_CYMENU.
    Decoration d = decorationFor(frame, 0);
    LONG sysWidth = control(frame, FID_SYSMENU) ? d.titleRow : 0;
    LONG width = 2 * b + sysWidth + minMaxWidth(frame) + (control(frame, FID_TITLEBAR) ? 40 : 0) +
                 d.vertScroll;
    LONG height = 2 * b + d.titleRow +
                  WinQuerySysValue(HWND_DESKTOP, SV_CYMENU) * (d.menu ? 1 : 0) + d.horzScroll;
    // At least one pixel stays inside the border: with a border of 4 neither side goes below 9.
    return {std::max<LONG>(width, 2 * b + 1), std::max<LONG>(height, 2 * b + 1)};
}

}  // namespace pm::frame
