/*
 * Blinks on a window timer that each restart sets again under the same id, so a moved cursor gets
 * a whole period before the next blink.
 */
#include "pm/controls/MleCaret.h"

namespace pm::controls {

void MleCaret::start(HWND hwnd) {
    active_ = true;
    restart(hwnd);
}

void MleCaret::stop(HWND hwnd) {
    if (active_) WinStopTimer(WinQueryAnchorBlock(hwnd), hwnd, kTimerId);
    active_ = false;
    visible_ = false;
}

void MleCaret::restart(HWND hwnd) {
    if (!active_) return;
    visible_ = true;
    LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kTimerId, ULONG(rate > 0 ? rate : 500));
}

}  // namespace pm::controls
