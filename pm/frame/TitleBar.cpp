/*
 * Paints the title bar and turns mouse actions on it into requests to its frame. The highlight is
 * held as a window state: TBM_SETHILITE changes it and invalidates the window, and the next
 * WM_PAINT picks the colours from it. Moving, maximizing and restoring are left to the frame,
 * which is reached by messages.
 */
#include "pm/frame/TitleBar.h"

#include <memory>
#include <string>

#include "pm/core/WindowStates.h"
#include "pm/menus/Bevel.h"
#include "pm/pmgpi.h"

namespace pm::frame {

using menus::Bevel;

namespace {

// Kept with the window rather than in its words: those belong to the programs that subclass the
// title bar, which bind their own objects through the first one.
struct Highlight {
    bool on = false;
};

// The owner comes first, as a title bar may have a parent other than the frame it serves.
HWND frameOf(HWND titleBar) {
    HWND owner = WinQueryWindow(titleBar, QW_OWNER);
    return owner ? owner : WinQueryWindow(titleBar, QW_PARENT);
}

std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    // The extra character is room for the terminator; resizing to the copied length drops it
    // again, and also fits a text that became shorter between the two calls.
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(WinQueryWindowText(hwnd, length + 1, text.data())));
    return text;
}

// Shortens a text that does not fit with an ellipsis.
std::string fitted(std::string text, LONG width) {
    if (Bevel::textWidth(text) <= width) return text;
    text.resize(Bevel::fittingLength(text, width - Bevel::textWidth("...")));
    return text + "...";
}

}  // namespace

MRESULT TitleBar::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint(hwnd);
            return nullptr;
        case TBM_SETHILITE:
            setHilite(hwnd, SHORT1FROMMP(mp1) != 0);
            return MRFROMLONG(TRUE);
        case TBM_QUERYHILITE:
            return MRFROMLONG(hilited(hwnd) ? TRUE : FALSE);
        case WM_SETWINDOWPARAMS: {
            MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
            // The default procedure has to store the new text before the repaint reads it.
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        case WM_BUTTON1DOWN:
            return buttonDown(hwnd, msg, mp1, mp2);
        case WM_BUTTON1DBLCLK:
            return doubleClick(hwnd);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A title bar that was never highlighted has no state yet and counts as inactive; asking does not
// create one.
bool TitleBar::hilited(HWND hwnd) {
    std::shared_ptr<Highlight> highlight = core::WindowStates::find<Highlight>(hwnd);
    return highlight != nullptr && highlight->on;
}

void TitleBar::setHilite(HWND hwnd, bool on) {
    std::shared_ptr<Highlight> highlight = core::WindowStates::findOrMake<Highlight>(hwnd);
    if (highlight == nullptr || highlight->on == on) return;
    highlight->on = on;
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void TitleBar::paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (!hps) return;
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd, &rect);
    bool active = hilited(hwnd);
    WinFillRect(hps, &rect, active ? SYSCLR_ACTIVETITLE : SYSCLR_INACTIVETITLE);
    Bevel::raised(hps, rect, 1);
    // The 8 pixels leave at least 4 free on each side of a fitted text.
    std::string text = fitted(windowText(hwnd), rect.xRight - 8);
    LONG x = (rect.xRight - Bevel::textWidth(text)) / 2;
    // y grows upwards: with a bar 20 high, text 14 high and a descent of 3, the baseline is at 3 +
    // 3 = 6.
    LONG baseline = (rect.yTop - Bevel::textHeight()) / 2 + Bevel::textDescent();
    Bevel::text(hps, {x, baseline}, text,
                active ? SYSCLR_ACTIVETITLETEXT : SYSCLR_INACTIVETITLETEXT);
    WinEndPaint(hps);
}

MRESULT TitleBar::buttonDown(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Default handling comes first because the tracking message below returns only when tracking
    // is over. A maximized frame is not moved, but the click still counts as handled.
    WinDefWindowProc(hwnd, msg, mp1, mp2);
    HWND frame = frameOf(hwnd);
    if (WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED) return MRFROMLONG(TRUE);
    WinSendMsg(frame, WM_TRACKFRAME, MPFROMSHORT(USHORT(TF_MOVE)), nullptr);
    return MRFROMLONG(TRUE);
}

MRESULT TitleBar::doubleClick(HWND hwnd) {
    HWND frame = frameOf(hwnd);
    // Without minimize and maximize buttons a double click does nothing.
    if (!WinWindowFromID(frame, FID_MINMAX)) return MRFROMLONG(TRUE);
    bool maximized = WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED;
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(maximized ? SC_RESTORE : SC_MAXIMIZE),
               MPFROM2SHORT(CMDSRC_OTHER, TRUE));
    return MRFROMLONG(TRUE);
}

}  // namespace pm::frame
