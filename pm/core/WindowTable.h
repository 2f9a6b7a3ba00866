// Handles of live windows. The desktop and the object window keep the platform's fixed handles;
// every other window has a handle from a handle table, so a stale or foreign handle names none.
//
// The table's lock also guards the tree links (parent, owner, children) of every window, since
// any thread may create a child under the desktop. A window's other fields belong to the
// thread that owns it; other threads reach them only through that thread (a CrossThreadCall).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "pm/base/HandleTable.h"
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
    // Moves the child among its siblings; its place in the tree, and so its depth, stays.
    void restack(HWND child, HWND insertBehind);
    // Changes whenever a window is linked under a parent, which is when the depths of windows
    // in the tree may change; what keeps depths can tell that they are stale.
    std::uint64_t linkCount() const { return linkCount_.load(std::memory_order_acquire); }

    // Every live window owned by a queue (for tearing a queue down).
    std::vector<HWND> windowsOf(const MessageQueue* queue);

  private:
    WindowTable();
    void insertChild(WindowRecord& parent, HWND child, HWND insertBehind);

    std::recursive_mutex mutex_;
    std::atomic<std::uint64_t> linkCount_ = 0;
    std::unique_ptr<WindowRecord> desktop_;
    std::unique_ptr<WindowRecord> objectWindow_;
    base::HandleTable<std::unique_ptr<WindowRecord>> windows_{base::HandleKind::Window};
};

}  // namespace pm::core
