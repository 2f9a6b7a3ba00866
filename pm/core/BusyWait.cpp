/*
 * Keeps a waiting thread responsive by looping over sent calls, paint messages and the finish
 * test, then sleeping on its message queue. The function from waker() ends that sleep from another
 * thread, after which the test is asked again. The wait needs a queue on the calling thread, which
 * possible() checks beforehand.
 */
#include "pm/core/BusyWait.h"

#include "pm/core/Delivery.h"
#include "pm/core/InputRouter.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/Painting.h"
#include "pm/core/PointerTable.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"

namespace pm::core {

bool BusyWait::possible() {
    MessageQueue* queue = currentQueue();
    return queue && queue->ownsDisplay();
}

std::function<void()> BusyWait::waker() {
    // The shared pointer keeps the queue alive for as long as the other thread holds the function.
    std::shared_ptr<MessageQueue> queue = currentThread().queue;
    return [queue] {
        if (queue) queue->wake();
    };
}

bool BusyWait::until(const std::function<bool()>& finished) {
    if (finished()) return true;
    MessageQueue& queue = *currentQueue();
    PointerTable& pointers = PointerTable::instance();
    const HPOINTER shownBefore = pointers.shown();
    pointers.show(pointers.systemPointer(SPTR_WAIT, false));
    bool done = false;
    for (;;) {
        queue.serveSent();
        paintWhatWaits();
        // Asked before Esc, so work that is already done counts as done and the key press is not
        // taken.
        done = finished();
        if (done || InputRouter::instance().takeHeldKeyPress(VK_ESC)) break;
        queue.wait(std::nullopt);
    }
    pointers.show(shownBefore);
    return done;
}

// Only painting: a posted message or a timer could start another action in the middle of this
// one.
void BusyWait::paintWhatWaits() {
    MessageQueue& queue = *currentQueue();
    QMSG paint{};
    while (nextPaintMessage(queue, 0, paint)) {
        callWindowProcedure(paint.hwnd, WM_PAINT, paint.mp1, paint.mp2, Delivery::Posted);
    }
    Surfaces::instance().presentAll();
}

}  // namespace pm::core
