/*
 * Holds the record of each live window and the parent and child links between them, in one table
 * for the whole process. A record goes in through add, is hung under a parent by link, and leaves
 * through unlink and then remove, which does not touch the parent's list itself. The lock is
 * recursive, so these steps can call find while holding it. Child lists run from the topmost
 * window to the bottom one.
 */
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

// The desktop and the object window exist from the start; their size is set once the display is
// known.
WindowTable::WindowTable()
    : desktop_(makeRootRecord(HWND_DESKTOP, 0, 0)),
      objectWindow_(makeRootRecord(HWND_OBJECT, 0, 0)) {}

HWND WindowTable::add(std::unique_ptr<WindowRecord> record) {
    std::lock_guard lock(mutex_);
    // The handle is written into the record under the lock, so no other thread can find a record
    // that lacks it.
    return windows_.addBuilt([&record](HWND handle) {
        record->handle = handle;
        return std::move(record);
    });
}

void WindowTable::remove(HWND hwnd) {
    std::optional<std::unique_ptr<WindowRecord>> doomed;  // freed after the lock
    std::lock_guard lock(mutex_);
    doomed = windows_.take(hwnd);
}

WindowRecord* WindowTable::find(HWND hwnd) {
    std::lock_guard lock(mutex_);
    if (hwnd == HWND_DESKTOP) return desktop_.get();
    if (hwnd == HWND_OBJECT) return objectWindow_.get();
    std::unique_ptr<WindowRecord>* record = windows_.find(hwnd);
    return record ? record->get() : nullptr;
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

// Does not take the child out of an earlier parent's list, so a window that moves must be unlinked
// first or it would stand in both.
void WindowTable::link(HWND child, HWND parent, HWND insertBehind) {
    std::lock_guard lock(mutex_);
    WindowRecord* c = find(child);
    WindowRecord* p = find(parent);
    if (!c || !p) return;
    c->parent = parent;
    insertChild(*p, child, insertBehind);
    linkCount_.fetch_add(1, std::memory_order_release);
}

void WindowTable::restack(HWND child, HWND insertBehind) {
    std::lock_guard lock(mutex_);
    WindowRecord* c = find(child);
    WindowRecord* p = c ? find(c->parent) : nullptr;
    if (!p) return;
    auto& list = p->children;
    // The child leaves the list before its new place is sought, so naming the child itself as
    // insertBehind puts it on top.
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    insertChild(*p, child, insertBehind);
}

// An insertBehind that is not among the children counts as the top. With children A and B,
// insertBehind A gives A, child, B.
void WindowTable::insertChild(WindowRecord& parent, HWND child, HWND insertBehind) {
    auto& list = parent.children;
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
    windows_.forEach([&](HWND handle, const std::unique_ptr<WindowRecord>& record) {
        if (record->queue.get() == queue) found.push_back(handle);
    });
    return found;
}

}  // namespace pm::core
