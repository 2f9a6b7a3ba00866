/*
 * Reads a window's text into a string and handles the messages shared by windows that display
 * theirs.
 */
#include "pm/dialogs/WindowText.h"

#include <algorithm>

namespace pm::dialogs {

std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    if (length <= 0) return {};
    // The extra character is for the terminating zero: a text of 5 gets a buffer of 6 and is then
    // cut to the count copied.
    std::string text(size_t(length) + 1, '\0');
    LONG copied = WinQueryWindowText(hwnd, length + 1, text.data());
    text.resize(size_t(std::max<LONG>(0, copied)));
    return text;
}

MRESULT textWindowProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, void (*paint)(HWND)) {
    switch (msg) {
        case WM_PAINT:
            paint(hwnd);
            return nullptr;
        case WM_SETWINDOWPARAMS: {
            // The new text must be set before the repaint that reads it.
            MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
            WinInvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm::dialogs
