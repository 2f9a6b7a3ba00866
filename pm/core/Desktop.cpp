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

}  // namespace pm::core
