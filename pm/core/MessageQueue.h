// A thread's message queue: posted messages and input in arrival order, calls sent to it from
// other threads, its timers, and the windows that wait for WM_PAINT. Only the owner thread takes
// messages out; any thread may post, send or wake.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "pm/core/PaintQueue.h"
#include "pm/pmwin.h"

namespace pm::core {

// Work that one thread hands to another and waits for: a sent message or an operation that must
// run where the window lives.
class CrossThreadCall {
  public:
    explicit CrossThreadCall(std::function<MRESULT()> work) : work_(std::move(work)) {}
    void run();
    void abandon();  // the receiver is gone: finish with 0
    bool isDone() const;
    MRESULT result() const;
    void setWaiter(std::function<void()> wake) { wakeWaiter_ = std::move(wake); }

  private:
    void finish(MRESULT result);
    std::function<MRESULT()> work_;
    std::function<void()> wakeWaiter_;
    mutable std::mutex mutex_;
    bool done_ = false;
    MRESULT result_ = nullptr;
};

class MessageQueue {
  public:
    using Clock = std::chrono::steady_clock;

    MessageQueue(HMQ handle, bool ownsDisplay);
    ~MessageQueue();

    HMQ handle() const { return handle_; }
    std::thread::id thread() const { return thread_; }
    bool ownsDisplay() const { return ownsDisplay_; }
    // Whether a system shutdown posts WM_QUIT to this queue (WinCancelShutdown).
    bool takesPartInShutdown() const { return takesPartInShutdown_; }
    void leaveShutdown() { takesPartInShutdown_ = false; }

    // Any thread.
    void post(const QMSG& message);
    // Input is posted like any message, except that pointer motion for the window whose motion is
    // the last thing waiting takes that one's place: a slow reader gets the latest position, not
    // a backlog, and no motion passes a click or key. Answers true when it merged.
    bool postInput(const QMSG& message);
    void send(const std::shared_ptr<CrossThreadCall>& call);
    void wake();

    // Owner thread only.
    bool serveSent();
    bool takePosted(QMSG& out, HWND filter, ULONG first, ULONG last, bool remove);
    void discardPostedFor(HWND hwnd);
    void wait(std::optional<Clock::time_point> until);

    void startTimer(HWND hwnd, ULONG id, ULONG intervalMs);
    bool stopTimer(HWND hwnd, ULONG id);
    void stopTimersOf(HWND hwnd);
    bool takeDueTimer(QMSG& out, HWND filter);
    std::optional<Clock::time_point> nextTimerDue() const;

    PaintQueue& windowsToPaint() { return toPaint_; }

    // Calls still waiting, and any sent from now on, are answered with 0, so that no sender
    // waits for a dead thread.
    void abandonSent();

  private:
    struct Timer {
        HWND hwnd;
        ULONG id;
        ULONG intervalMs;
        Clock::time_point due;
    };

    HMQ handle_;
    std::thread::id thread_;
    bool ownsDisplay_;
    std::atomic<bool> takesPartInShutdown_ = true;

    std::mutex mutex_;
    std::condition_variable signal_;
    bool signalled_ = false;
    std::deque<QMSG> posted_;
    std::deque<std::shared_ptr<CrossThreadCall>> sent_;
    bool abandoned_ = false;

    std::vector<Timer> timers_;
    PaintQueue toPaint_;
};

}  // namespace pm::core
