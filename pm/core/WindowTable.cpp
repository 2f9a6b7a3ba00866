#include "pm/core/WindowTable.h"

#include <algorithm>

namespace pm::core {

namespace {

std::unique_ptr<WindowRecord> makeRootRecord(HWND handle, LONG cx, LONG cy) {
    auto record = std::make_unique<WindowRecord>();
    record->handle = handle;
    record->style = WS_VISIBLE;
    record->cx = cx;
    record->cy = cy;
    return record;
}

}  // namespace

WindowTable& WindowTable::instance() {
    static WindowTable table;
    return table;
}

WindowTable::WindowTable() : slots_(kFirstSlot) {
    // The desktop and the object window exist from the start; their size is set once the
    // display is known.
    slots_[HWND_DESKTOP].record = makeRootRecord(HWND_DESKTOP, 0, 0);
    slots_[HWND_OBJECT].record = makeRootRecord(HWND_OBJECT, 0, 0);
}

HWND WindowTable::add(std::unique_ptr<WindowRecord> record) {
    std::lock_guard lock(mutex_);
    unsigned slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.front();
        freeSlots_.pop_front();
    } else {
        if (slots_.size() >= (1u << kSlotBits)) return 0;
        slot = static_cast<unsigned>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.generation = (s.generation + 1) & 0xFFFF;
    if (s.generation == 0) s.generation = 1;
    HWND handle = (HWND(s.generation) << kSlotBits) | slot;
    record->handle = handle;
    s.record = std::move(record);
    return handle;
}

void WindowTable::remove(HWND hwnd) {
    std::unique_ptr<WindowRecord> doomed;
    {
        std::lock_guard lock(mutex_);
        unsigned slot = hwnd & ((1u << kSlotBits) - 1);
        if (slot < kFirstSlot || slot >= slots_.size()) return;
        Slot& s = slots_[slot];
        if (!s.record || s.record->handle != hwnd) return;
        doomed = std::move(s.record);
        freeSlots_.push_back(slot);
    }
}

WindowRecord* WindowTable::find(HWND hwnd) {
    std::lock_guard lock(mutex_);
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return slots_[hwnd].record.get();
    unsigned slot = hwnd & ((1u << kSlotBits) - 1);
    if (slot < kFirstSlot || slot >= slots_.size()) return nullptr;
    WindowRecord* record = slots_[slot].record.get();
    return record && record->handle == hwnd ? record : nullptr;
}

bool WindowTable::ownerOf(HWND hwnd, std::shared_ptr<MessageQueue>& queue) {
    std::lock_guard lock(mutex_);
    WindowRecord* record = find(hwnd);
    if (!record) return false;
    queue = record->queue;
    return true;
}

std::vector<HWND> WindowTable::children(HWND hwnd) {
    std::lock_guard lock(mutex_);
    WindowRecord* record = find(hwnd);
    return record ? record->children : std::vector<HWND>{};
}

HWND WindowTable::parentOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    WindowRecord* record = find(hwnd);
    return record ? record->parent : 0;
}

void WindowTable::link(HWND child, HWND parent, HWND insertBehind) {
    std::lock_guard lock(mutex_);
    WindowRecord* c = find(child);
    WindowRecord* p = find(parent);
    if (!c || !p) return;
    c->parent = parent;
    auto& list = p->children;
    auto behind = std::find(list.begin(), list.end(), insertBehind);
    if (insertBehind == HWND_BOTTOM) {
        list.push_back(child);
    } else if (insertBehind == HWND_TOP || behind == list.end()) {
        list.insert(list.begin(), child);
    } else {
        list.insert(behind + 1, child);
    }
}

void WindowTable::unlink(HWND child) {
    std::lock_guard lock(mutex_);
    WindowRecord* c = find(child);
    if (!c) return;
    if (WindowRecord* p = find(c->parent)) {
        auto& list = p->children;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    }
    c->parent = 0;
}

std::vector<HWND> WindowTable::windowsOf(const MessageQueue* queue) {
    std::lock_guard lock(mutex_);
    std::vector<HWND> found;
    for (const Slot& s : slots_) {
        if (s.record && s.record->queue.get() == queue && s.record->handle >= kFirstSlot) {
            found.push_back(s.record->handle);
        }
    }
    return found;
}

}  // namespace pm::core
