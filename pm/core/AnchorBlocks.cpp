// Anchor blocks and message queues of threads.
#include <mutex>
#include <thread>

#include "pm/base/HandleTable.h"
#include "pm/core/Desktop.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/QueueRegistry.h"
#include "pm/core/SystemClasses.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowTable.h"
#include "pm/pmwin.h"

using namespace pm::core;

namespace {

// Anchor block handles name the thread they were given to; a thread's own handle lives in its
// context.
struct AnchorBlocks {
    // Held for each add and take, because threads start and end independently and share this one
    // table.
    std::mutex mutex;
    pm::base::HandleTable<std::thread::id> table{pm::base::HandleKind::AnchorBlock};
};

AnchorBlocks& anchorBlocks() {
    static AnchorBlocks instance;
    return instance;
}

HAB addAnchorBlock() {
    AnchorBlocks& blocks = anchorBlocks();
    std::lock_guard lock(blocks.mutex);
    return blocks.table.add(std::this_thread::get_id());
}

void removeAnchorBlock(HAB hab) {
    AnchorBlocks& blocks = anchorBlocks();
    std::lock_guard lock(blocks.mutex);
    blocks.table.take(hab);
}

// The zero test matters: a thread that has not been initialized has 0 as its own handle, so
// comparing alone would accept a zero handle there.
bool isCurrentAnchorBlock(HAB hab) {
    return hab != 0 && currentThread().hab == hab;
}

}  // namespace

// A second call on the same thread answers the handle it already has, so one WinTerminate undoes
// any number of these calls.
HAB WinInitialize(ULONG /*flOptions*/) {
    ThreadContext& thread = currentThread();
    if (thread.hab == 0) thread.hab = addAnchorBlock();
    Desktop::ensureSized();
    registerSystemClasses();
    return thread.hab;
}

// The queue goes first, while the thread still has its handle: destroying the windows passes that
// handle on, and it is cleared only at the end.
BOOL WinTerminate(HAB hab) {
    if (!isCurrentAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    ThreadContext& thread = currentThread();
    if (thread.queue) WinDestroyMsgQueue(thread.queue->handle());
    removeAnchorBlock(hab);
    thread.hab = 0;
    return TRUE;
}

HMQ WinCreateMsgQueue(HAB hab, LONG /*cmsg*/) {
    if (!isCurrentAnchorBlock(hab)) return fail<HMQ>(PMERR_INVALID_HAB);
    ThreadContext& thread = currentThread();
    if (thread.queue) return fail<HMQ>(PMERR_MSG_QUEUE_ALREADY_EXISTS);
    thread.queue = QueueRegistry::instance().create();
    return thread.queue ? thread.queue->handle() : fail<HMQ>(PMERR_NO_MSG_QUEUE);
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    ThreadContext& thread = currentThread();
    if (!thread.queue || thread.queue->handle() != hmq) return fail(PMERR_INVALID_HMQ);
    // The thread's windows die with its queue. Each tree goes from its root, so that every
    // window hears of its destruction before its children do.
    WindowTable& table = WindowTable::instance();
    // A window is destroyed here only if its parent belongs to another queue or to none; the
    // others are left to go with their parent. The WinIsWindow test skips list entries that an
    // earlier destruction has already taken along.
    for (HWND hwnd : table.windowsOf(thread.queue.get())) {
        std::shared_ptr<MessageQueue> parentQueue;
        bool parentIsOurs =
            table.ownerOf(table.parentOf(hwnd), parentQueue) && parentQueue == thread.queue;
        if (!parentIsOurs && WinIsWindow(thread.hab, hwnd)) WinDestroyWindow(hwnd);
    }
    thread.queue->abandonSent();
    QueueRegistry::instance().remove(hmq);
    // Dropped last, since the loop above compares window owners with this pointer.
    thread.queue.reset();
    return TRUE;
}

// Without fCancelAlways the call only checks the handle and still answers TRUE.
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways) {
    ThreadContext& thread = currentThread();
    if (!thread.queue || thread.queue->handle() != hmq) return fail(PMERR_INVALID_HMQ);
    if (fCancelAlways) thread.queue->leaveShutdown();
    return TRUE;
}

// The answer is the calling thread's handle, whichever thread owns the window.
HAB WinQueryAnchorBlock(HWND hwnd) {
    return WindowTable::instance().find(hwnd) ? currentThread().hab : fail<HAB>(PMERR_INVALID_HWND);
}

// Reading the error clears it, so a second call in a row answers 0.
ERRORID WinGetLastError(HAB /*hab*/) {
    ThreadContext& thread = currentThread();
    ERRORID error = thread.lastError;
    thread.lastError = 0;
    return error;
}
