// Handles of live windows. A handle carries a generation, so a stale copy of a destroyed
// window's handle never names a newer window; freed slots are reused oldest first.
//
// The table's lock also guards the tree links (parent, owner, children) of every window, since
// any thread may create a child under the desktop. A window's other fields belong to the
// thread that owns it; other threads reach them only through that thread (a CrossThreadCall).
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "pm/core/WindowRecord.h"

namespace pm::core {

class WindowTable {
public:
    static WindowTable& instance();

    std::recursive_mutex& mutex() { return mutex_; }

    // Takes the record and answers its new handle, 0 when the table is full.
    HWND add(std::unique_ptr<WindowRecord> record);
    // Takes the record out of the table and frees it.
    void remove(HWND hwnd);
    // The record of a live window, or none. The pointer may be used by the owner thread until
    // it next runs a window procedure.
    WindowRecord* find(HWND hwnd);
    // The owner queue of a live window (none for the desktop and object windows).
    bool ownerOf(HWND hwnd, std::shared_ptr<MessageQueue>& queue);

    // Tree links, read and written under the lock.
    std::vector<HWND> children(HWND hwnd);
    HWND parentOf(HWND hwnd);
    void link(HWND child, HWND parent, HWND insertBehind);
    void unlink(HWND child);

    // Every live window owned by a queue (for tearing a queue down).
    std::vector<HWND> windowsOf(const MessageQueue* queue);

private:
    WindowTable();
    static constexpr unsigned kFirstSlot = 16;  // below are the special handles
    static constexpr unsigned kSlotBits = 16;

    struct Slot {
        std::unique_ptr<WindowRecord> record;
        unsigned generation = 0;
    };

    std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
    std::deque<unsigned> freeSlots_;
};

}  // namespace pm::core
