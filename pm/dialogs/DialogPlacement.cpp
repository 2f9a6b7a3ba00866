/*
 * Centres a dialog in desktop coordinates, keeps it on the screen, and only then converts the
 * point to the coordinates of the dialog's parent, which WinSetWindowPos expects. The dialog must
 * already have its final size.
 */
#include "pm/dialogs/DialogPlacement.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

bool isRealWindow(HWND hwnd) {
    return hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && WinIsWindow(0, hwnd);
}

// The area a dialog is centred on, in desktop coordinates.
RECTL centringArea(HWND owner) {
    RECTL area{0, 0, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
               WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN)};
    if (!isRealWindow(owner) || !WinIsWindowVisible(owner)) return area;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(owner, &rect);
    POINTL corners[2] = {{rect.xLeft, rect.yBottom}, {rect.xRight, rect.yTop}};
    WinMapWindowPoints(owner, HWND_DESKTOP, corners, 2);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// On a screen of 1024, a dialog of 300 wanted at 900 goes to 724. One larger than the screen gets
// 0, so its lower left corner shows.
LONG keptOnScreen(LONG at, LONG size, LONG screen) {
    return std::max<LONG>(0, std::min(at, screen - size));
}

}  // namespace

void DialogPlacement::centre(HWND dialog, HWND owner) {
    SWP swp{};
    WinQueryWindowPos(dialog, &swp);
    RECTL area = centringArea(owner);
    // An owner from 100 to 500 and a dialog 300 wide give 100 + (400 - 300) / 2 = 150.
    POINTL at{area.xLeft + (area.xRight - area.xLeft - swp.cx) / 2,
              area.yBottom + (area.yTop - area.yBottom - swp.cy) / 2};
    at.x = keptOnScreen(at.x, swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    at.y = keptOnScreen(at.y, swp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    WinMapWindowPoints(HWND_DESKTOP, WinQueryWindow(dialog, QW_PARENT), &at, 1);
    WinSetWindowPos(dialog, 0, at.x, at.y, 0, 0, SWP_MOVE);
}

}  // namespace pm::dialogs
