/*
 * Sizes a buffer from the reported length, then fetches the window's text into it.
 */
#include "pm/dialogs/WindowText.h"

#include <algorithm>

namespace pm::dialogs {

std::string windowText(HWND hwnd) {
    LONG length = WinQueryWindowTextLength(hwnd);
    if (length <= 0) return {};
    std::string text(size_t(length) + 1, '\0');
    LONG copied = WinQueryWindowText(hwnd, length + 1, text.data());
    // A negative count would turn into a huge size, so it is taken as zero.
    text.resize(size_t(std::max<LONG>(0, copied)));
    return text;
}

}  // namespace pm::dialogs
