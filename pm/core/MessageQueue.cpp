/*
 * Holds what waits for one thread and puts that thread to sleep when there is nothing to do.
 * Posted messages, sent calls and the signalled_ flag are shared between threads under mutex_; the
 * timers take no lock and belong to the owner alone. Producers add their item first and then call
 * wake, which sets the flag that wait consumes. The flag doesn't say what arrived, so after wait
 * returns the owner has to look at its calls, messages and timers again.
 */
#include "pm/core/MessageQueue.h"

#include <algorithm>

#include "pm/core/InputRouter.h"
#include "pm/display/DisplayBackend.h"

namespace pm::core {

// The work runs without mutex_ held, so others can ask isDone meanwhile.
void CrossThreadCall::run() {
    finish(work_());
}

void CrossThreadCall::abandon() {
    finish(nullptr);
}

void CrossThreadCall::finish(MRESULT result) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        // The first finish wins: abandoning a call that has already run changes nothing, and the
        // waiter is woken once.
        if (done_) return;
        result_ = result;
        done_ = true;
        wake = wakeWaiter_;
    }
    // Called after the lock is released, because the waiter may ask isDone or result at once. The
    // callback is stored without a lock, so setWaiter has to come before the call is sent.
    if (wake) wake();
}

bool CrossThreadCall::isDone() const {
    std::lock_guard lock(mutex_);
    return done_;
}

MRESULT CrossThreadCall::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

// The thread that constructs the queue becomes its owner, so it has to be made on the thread it is
// for.
MessageQueue::MessageQueue(HMQ handle, bool ownsDisplay)
    : handle_(handle), thread_(std::this_thread::get_id()), ownsDisplay_(ownsDisplay) {}

MessageQueue::~MessageQueue() {
    abandonSent();
}

void MessageQueue::post(const QMSG& message) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(message);
    }
    wake();
}

bool MessageQueue::postInput(const QMSG& message) {
    bool merged = false;
    {
        std::lock_guard lock(mutex_);
        // Only the last entry is looked at: move, press, move for one window stay three messages,
        // while two moves in a row become one that holds the later position.
        bool mergeable = message.msg == WM_MOUSEMOVE && !posted_.empty() &&
                         posted_.back().msg == WM_MOUSEMOVE && posted_.back().hwnd == message.hwnd;
        if (mergeable) {
            posted_.back() = message;
            merged = true;
        } else {
            posted_.push_back(message);
        }
    }
    wake();
    return merged;
}

void MessageQueue::send(const std::shared_ptr<CrossThreadCall>& call) {
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        // Tested under the lock that abandonSent sets it under, so a call either lands in sent_ in
        // time to be abandoned there or is refused here; none is left waiting.
        if (!abandoned_) {
            sent_.push_back(call);
            queued = true;
        }
    }
    if (!queued) {
        // The owner has already given up its calls: nobody would ever serve this one.
        call->abandon();
        return;
    }
    wake();
}

void MessageQueue::wake() {
    {
        std::lock_guard lock(mutex_);
        signalled_ = true;
    }
    signal_.notify_all();
    // The display's owner sleeps inside the backend, not on signal_, so it has to be woken there
    // too.
    if (ownsDisplay_) display::backend().wake();
}

bool MessageQueue::serveSent() {
    bool served = false;
    for (;;) {
        std::shared_ptr<CrossThreadCall> call;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty()) break;
            // Each call is taken out before it runs, and runs without the lock: its work may post
            // to this queue or serve further calls itself, and must not find the same call again.
            // Calls that arrive meanwhile are served before the loop ends.
            call = sent_.front();
            sent_.pop_front();
        }
        call->run();
        served = true;
    }
    return served;
}

void MessageQueue::abandonSent() {
    std::deque<std::shared_ptr<CrossThreadCall>> pending;
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        pending.swap(sent_);
    }
    for (auto& call : pending) call->abandon();
}

namespace {

bool matches(const QMSG& m, HWND filter, ULONG first, ULONG last) {
    // Filter 0 accepts any window; otherwise the handle must be equal, so messages for children
    // don't pass.
    if (filter && m.hwnd != filter) return false;
    if (first == 0 && last == 0) return true;
    if (first <= last) return m.msg >= first && m.msg <= last;
    // A reversed range names everything outside it.
    return m.msg >= first || m.msg <= last;
}

}  // namespace

// Takes the oldest match and leaves the others in order. With remove false the message stays for
// the next look, and out is untouched when nothing matches.
bool MessageQueue::takePosted(QMSG& out, HWND filter, ULONG first, ULONG last, bool remove) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(posted_.begin(), posted_.end(),
                           [&](const QMSG& m) { return matches(m, filter, first, last); });
    if (it == posted_.end()) return false;
    out = *it;
    if (remove) posted_.erase(it);
    return true;
}

void MessageQueue::discardPostedFor(HWND hwnd) {
    std::lock_guard lock(mutex_);
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const QMSG& m) { return m.hwnd == hwnd; }),
                  posted_.end());
}

void MessageQueue::wait(std::optional<Clock::time_point> until) {
    if (ownsDisplay_) {
        {
            std::lock_guard lock(mutex_);
            // A wake that came before the wait is used up here, without sleeping.
            if (signalled_) {
                signalled_ = false;
                return;
            }
        }
        int timeoutMs = -1;
        if (until) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*until - Clock::now());
            // A deadline 5 ms past would give -5, so it is raised to 0; -1 is kept for having no
            // deadline.
            timeoutMs = static_cast<int>(std::max<long long>(0, left.count()));
        }
        display::backend().waitForInput(timeoutMs, InputRouter::instance().heldInput());
        std::lock_guard lock(mutex_);
        signalled_ = false;
        return;
    }
    std::unique_lock lock(mutex_);
    // The predicate catches a signal set before the wait began and ignores spurious wakeups.
    auto ready = [this] { return signalled_; };
    if (until) {
        signal_.wait_until(lock, *until, ready);
    } else {
        signal_.wait(lock, ready);
    }
    signalled_ = false;
}

void MessageQueue::startTimer(HWND hwnd, ULONG id, ULONG intervalMs) {
    // Window and id name one timer, so starting it again replaces the interval and counts from
    // now.
    stopTimer(hwnd, id);
    timers_.push_back({hwnd, id, intervalMs, Clock::now() + std::chrono::milliseconds(intervalMs)});
}

bool MessageQueue::stopTimer(HWND hwnd, ULONG id) {
    auto it = std::remove_if(timers_.begin(), timers_.end(),
                             [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    // Decided before the erase, which invalidates the iterator.
    bool found = it != timers_.end();
    timers_.erase(it, timers_.end());
    return found;
}

void MessageQueue::stopTimersOf(HWND hwnd) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

bool MessageQueue::takeDueTimer(QMSG& out, HWND filter) {
    auto now = Clock::now();
    for (Timer& t : timers_) {
        if (t.due > now || (filter && t.hwnd != filter)) continue;
        out = QMSG{t.hwnd, WM_TIMER, MPFROMSHORT(USHORT(t.id)), nullptr, 0, {0, 0}, 0};
        // Counts from now, not from the missed time: a 100 ms timer due at 1000 but looked at only
        // at 1350 gives one WM_TIMER and is next due at 1450, with no burst to catch up.
        t.due = now + std::chrono::milliseconds(t.intervalMs);
        return true;
    }
    return false;
}

// Empty when no timer runs, which wait takes as no deadline.
std::optional<MessageQueue::Clock::time_point> MessageQueue::nextTimerDue() const {
    std::optional<Clock::time_point> next;
    for (const Timer& t : timers_) {
        if (!next || t.due < *next) next = t.due;
    }
    return next;
}

}  // namespace pm::core
