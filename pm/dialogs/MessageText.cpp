/*
 * Paints a message line by line from the top of its window down. Every paint reads the window text
 * and wraps it to the present width, so no lines are kept that could go stale.
 */
#include "pm/dialogs/MessageText.h"

#include <string>

#include "pm/dialogs/MessageBoxLayout.h"
#include "pm/dialogs/TextWrapper.h"
#include "pm/dialogs/WindowText.h"
#include "pm/gpi/FontCache.h"
#include "pm/pmgpi.h"

namespace pm::dialogs {

MRESULT MessageText::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return textWindowProcedure(hwnd, msg, mp1, mp2, paint);
}

void MessageText::paint(HWND hwnd) {
    RECTL update{0, 0, 0, 0};
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    if (!hps) return;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    WinFillRect(hps, &rect, SYSCLR_DIALOGBACKGROUND);
    GpiSetColor(hps, SYSCLR_WINDOWSTATICTEXT);
    auto font = gpi::FontCache::defaultProportional();
    LONG ascent = font ? font->ascent() : 12;
    LONG lineHeight = MessageBoxLayout::lineHeight();
    // y grows upwards, so baselines count down: with height 60, ascent 12 and line height 16 they
    // are 48, 32 and 16.
    LONG baseline = rect.yTop - ascent;
    for (const std::string& line : TextWrapper().wrap(windowText(hwnd), rect.xRight)) {
        POINTL at{0, baseline};
        GpiCharStringAt(hps, &at, LONG(line.size()), line.data());
        baseline -= lineHeight;
    }
    WinEndPaint(hps);
}

}  // namespace pm::dialogs
