/*
 * Stores the display's size in the records of the two root windows and uses the desktop's height
 * to turn rows counted from the bottom into rows counted from the top. ensureSized has to run
 * before the conversions mean anything; WinInitialize calls it.
 */
#include "pm/core/Desktop.h"

#include <mutex>

#include "pm/core/WindowTable.h"
#include "pm/display/DisplayBackend.h"

namespace pm::core {

void Desktop::ensureSized() {
    WindowTable& table = WindowTable::instance();
    std::lock_guard lock(table.mutex());
    auto& screen = display::backend();
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        // Both roots must already be in the table, as their records are used at once.
        WindowRecord* record = table.find(root);
        record->cx = screen.screenWidth();
        record->cy = screen.screenHeight();
    }
}

LONG Desktop::width() {
    WindowTable& table = WindowTable::instance();
    std::lock_guard lock(table.mutex());
    return table.find(HWND_DESKTOP)->cx;
}

LONG Desktop::height() {
    WindowTable& table = WindowTable::instance();
    std::lock_guard lock(table.mutex());
    return table.find(HWND_DESKTOP)->cy;
}

POINTL Desktop::toScreen(POINTL point) {
    // On a screen 600 high, row 0 becomes 599 and row 599 becomes 0.
    return {point.x, height() - 1 - point.y};
}

POINTL Desktop::fromScreen(POINTL pixel) {
    return {pixel.x, height() - 1 - pixel.y};
}

cairo_rectangle_int_t Desktop::toScreen(const RECTL& rect) {
    // The top edge is exclusive, so nothing is taken off: at height 600, yBottom 100 and yTop 150
    // give y 450 and height 50.
    return {rect.xLeft, height() - rect.yTop, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

RECTL Desktop::fromScreen(const cairo_rectangle_int_t& rect) {
    const LONG bottom = height() - (rect.y + rect.height);
    return {rect.x, bottom, rect.x + rect.width, bottom + rect.height};
}

}  // namespace pm::core
