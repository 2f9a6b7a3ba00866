// Sending, posting and the message loop.
#include <chrono>

#include "pm/core/Delivery.h"
#include "pm/core/Focus.h"
#include "pm/core/InputRouter.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/Painting.h"
#include "pm/core/PointerTable.h"
#include "pm/core/QueueRegistry.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowTable.h"

using namespace pm::core;

namespace {

// The steady clock does not jump when the wall clock is set, so the difference of two stamps stays
// meaningful; the value itself counts from the clock's own start and is no date.
ULONG nowMs() {
    using namespace std::chrono;
    return ULONG(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool inRange(ULONG msg, ULONG first, ULONG last) {
    // Two zeros mean no filter at all. Otherwise both ends are included, and a first above last
    // selects what lies outside the gap: with first 10 and last 5, 12 and 3 pass while 7 does not.
    if (first == 0 && last == 0) return true;
    return first <= last ? (msg >= first && msg <= last) : (msg >= first || msg <= last);
}

// A key goes to the focus window, whose ancestors may turn it into a command first.
void translateAccelerator(QMSG& message) {
    // Key releases and messages without a window are left alone. The message travels by address,
    // so a receiver that rewrites it changes what the loop hands to its caller.
    if (message.msg != WM_CHAR || (SHORT1FROMMP(message.mp1) & KC_KEYUP) || !message.hwnd) return;
    sendMessage(message.hwnd, WM_TRANSLATEACCEL, &message, nullptr);
}

struct ThreadMessage {
    ULONG time = 0;
    POINTL pos{0, 0};
};

// One record per thread, zero until the first dispatch. WinDispatchMsg writes it; WinQueryMsgTime
// and WinQueryMsgPos read it.
ThreadMessage& lastMessage() {
    thread_local ThreadMessage last;
    return last;
}

// Looks at the sources in a fixed order: sent messages, posted ones, held input, painting, then
// timers. A source that may have produced new work restarts the loop, so painting and timers wait
// until nothing ahead of them is left. With block set it returns only once it has a message.
bool nextMessage(MessageQueue& queue, QMSG& out, HWND filter, ULONG first, ULONG last, bool remove,
                 bool block) {
    bool polled = false;
    for (;;) {
        queue.serveSent();
        if (queue.takePosted(out, filter, first, last, remove)) {
            // A message that is merely looked at stays queued and will be met again, so its
            // accelerator is translated when it is removed, not before.
            if (remove) translateAccelerator(out);
            return true;
        }
        // Routed input can end up as posted messages, so the loop goes back to take those before
        // it considers painting.
        if (queue.ownsDisplay() && InputRouter::instance().routeHeldInput()) continue;
        // The remove flag plays no part here: the message is made up from the waiting window,
        // which goes on waiting until its update region is forgotten, as WinBeginPaint does.
        if (inRange(WM_PAINT, first, last) && nextPaintMessage(queue, filter, out)) return true;
        // Reached when this pass found no posted message, input or painting to hand out, so
        // drawing is presented after a batch of work rather than after each message.
        if (queue.ownsDisplay()) Surfaces::instance().presentAll();
        if (inRange(WM_TIMER, first, last) && queue.takeDueTimer(out, filter)) return true;
        if (!block) {
            // A peek gives up on its second empty pass. The first one calls wait with the present
            // moment as its limit and then looks at every source once more.
            if (polled) return false;
            polled = true;
            queue.wait(MessageQueue::Clock::now());
            continue;
        }
        // The hook runs for a blocking loop alone; when it did something the sources are looked at
        // again before sleeping.
        if (runIdleHook()) continue;
        queue.wait(queue.nextTimerDue());
    }
}

// Requires that the calling thread has a queue as well as the matching handle, which is why the
// callers may dereference currentQueue() after it.
bool isQueueOfCaller(HAB hab) {
    return hab && hab == currentThread().hab && currentQueue();
}

}  // namespace

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return sendMessage(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<MessageQueue> queue;
    if (!hwnd) {
        // Without a window the message goes to the caller's own queue. The shared pointer keeps
        // the queue alive during the post, even if its window goes away meanwhile.
        queue = currentThread().queue;
        if (!queue) return fail(PMERR_NO_MSG_QUEUE);
    } else if (!WindowTable::instance().ownerOf(hwnd, queue) || !queue) {
        // A window that exists but belongs to no queue is refused like an unknown one, since
        // nothing would take the message out.
        return fail(PMERR_INVALID_HWND);
    }
    // Time and pointer position are fixed at posting, so they tell what held then and not when the
    // message is dispatched.
    queue->post(QMSG{hwnd, msg, mp1, mp2, nowMs(), InputRouter::instance().pointer(), 0});
    return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto queue = QueueRegistry::instance().find(hmq);
    if (!queue) return fail(PMERR_INVALID_HMQ);
    // The window is 0, so WinDispatchMsg calls no procedure for this message; the loop that gets
    // it must act on it itself.
    queue->post(QMSG{0, msg, mp1, mp2, nowMs(), InputRouter::instance().pointer(), 0});
    return TRUE;
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
    if (!isQueueOfCaller(hab) || !pqmsg) return fail(PMERR_INVALID_HAB);
    nextMessage(*currentQueue(), *pqmsg, hwndFilter, msgFilterFirst, msgFilterLast, true, true);
    // The result of nextMessage needs no check, because a blocking call returns with a message.
    // WM_QUIT is still stored in pqmsg, and the FALSE ends the usual loop.
    return pqmsg->msg == WM_QUIT ? FALSE : TRUE;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl) {
    if (!isQueueOfCaller(hab) || !pqmsg) return fail(PMERR_INVALID_HAB);
    bool found = nextMessage(*currentQueue(), *pqmsg, hwndFilter, msgFilterFirst, msgFilterLast,
                             (fl & PM_REMOVE) != 0, false);
    return found ? TRUE : FALSE;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) {
    if (!isQueueOfCaller(hab) || !pqmsg) return fail<MRESULT>(PMERR_INVALID_HAB);
    // Noted before the window is checked, so that a message without a window also sets the time
    // and position.
    lastMessage() = {pqmsg->time, pqmsg->ptl};
    if (!pqmsg->hwnd) return nullptr;
    std::shared_ptr<MessageQueue> owner;
    if (!WindowTable::instance().ownerOf(pqmsg->hwnd, owner))
        return fail<MRESULT>(PMERR_INVALID_HWND);
    // A posted message runs its procedure on the thread that owns the window; another thread is
    // refused here rather than having the call passed on.
    if (owner.get() != currentQueue()) return fail<MRESULT>(PMERR_NOT_CURRENT_THREAD);
    if (pqmsg->msg != WM_MOUSEMOVE)
        return callWindowProcedure(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2,
                                   Delivery::Posted);
    // Whatever pointer the window before chose, a window that chooses none shows the arrow.
    PointerTable& pointers = PointerTable::instance();
    // If the count is 7 here and still 7 after the procedure, no pointer was set and the arrow is
    // shown; at 8 the choice stands, even if it was the same pointer again.
    const unsigned long shownBefore = pointers.showCount();
    MRESULT result =
        callWindowProcedure(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2, Delivery::Posted);
    pointers.showArrowUnlessShownSince(shownBefore);
    return result;
}

BOOL WinInSendMsg(HAB /*hab*/) {
    return currentThread().sendDepth > 0 ? TRUE : FALSE;
}

ULONG WinQueryMsgTime(HAB /*hab*/) {
    return lastMessage().time;
}

BOOL WinQueryMsgPos(HAB /*hab*/, PPOINTL pptl) {
    if (!pptl) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    *pptl = lastMessage().pos;
    return TRUE;
}

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    if (!isQueueOfCaller(hab)) return fail<ULONG>(PMERR_INVALID_HAB);
    if (!hwnd) {
        currentQueue()->startTimer(0, idTimer, dtTimeout);
        return idTimer;
    }
    return withOwner(
        hwnd,
        [&]() -> ULONG {
            std::shared_ptr<MessageQueue> owner;
            WindowTable::instance().ownerOf(hwnd, owner);
            // The desktop and the object window belong to no queue that could tick for them.
            if (!owner) return fail<ULONG>(PMERR_INVALID_HWND);
            owner->startTimer(hwnd, idTimer, dtTimeout);
            // An identifier of 0 would read as failure, so success is reported as TRUE instead.
            return idTimer ? idTimer : TRUE;
        },
        ULONG{0});
}

BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
    if (!isQueueOfCaller(hab)) return fail(PMERR_INVALID_HAB);
    if (!hwnd) return currentQueue()->stopTimer(0, idTimer) ? TRUE : FALSE;
    return withOwner(
        hwnd,
        [&]() -> BOOL {
            std::shared_ptr<MessageQueue> owner;
            WindowTable::instance().ownerOf(hwnd, owner);
            if (!owner) return fail(PMERR_INVALID_HWND);
            return owner->stopTimer(hwnd, idTimer) ? TRUE : FALSE;
        },
        FALSE);
}
