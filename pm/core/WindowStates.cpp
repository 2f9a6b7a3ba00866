#include "pm/core/WindowStates.h"

#include <mutex>

#include "pm/core/WindowTable.h"

namespace pm::core {

namespace {

WindowTable& table() {
    return WindowTable::instance();
}

}  // namespace

// Any thread may look a state up, so the table's lock guards the list while it is read or
// changed; the state itself belongs to the thread that owns the window.
std::shared_ptr<void> WindowStates::findKind(HWND hwnd, std::type_index kind) {
    std::lock_guard lock(table().mutex());
    WindowRecord* record = table().find(hwnd);
    if (!record) return nullptr;
    for (const WindowState& state : record->states) {
        if (state.kind == kind) return state.object;
    }
    return nullptr;
}

bool WindowStates::attachKind(HWND hwnd, std::type_index kind, std::shared_ptr<void> object) {
    // A replaced state is freed outside the lock, since freeing it may call into the system.
    std::shared_ptr<void> replaced;
    std::lock_guard lock(table().mutex());
    WindowRecord* record = table().find(hwnd);
    if (!record) return false;
    for (WindowState& state : record->states) {
        if (state.kind != kind) continue;
        replaced = std::exchange(state.object, std::move(object));
        return true;
    }
    record->states.push_back({kind, std::move(object)});
    return true;
}

std::shared_ptr<void> WindowStates::attachUnlessHeld(HWND hwnd, std::type_index kind,
                                                     std::shared_ptr<void> object) {
    std::lock_guard lock(table().mutex());
    WindowRecord* record = table().find(hwnd);
    if (!record) return nullptr;
    for (const WindowState& state : record->states) {
        if (state.kind == kind) return state.object;
    }
    record->states.push_back({kind, object});
    return object;
}

WindowStates::Pin WindowStates::release(HWND hwnd) {
    std::vector<std::shared_ptr<void>> held;
    std::lock_guard lock(table().mutex());
    if (WindowRecord* record = table().find(hwnd)) {
        for (WindowState& state : record->states) held.push_back(std::move(state.object));
        record->states.clear();
    }
    return Pin(std::move(held));
}

WindowStates::Pin::Pin(const WindowRecord& record) {
    std::lock_guard lock(table().mutex());
    held_.reserve(record.states.size());
    for (const WindowState& state : record.states) held_.push_back(state.object);
}

}  // namespace pm::core
