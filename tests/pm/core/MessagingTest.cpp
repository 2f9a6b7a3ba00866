/*
 * Exercises sending, posting, queue retrieval and timers, first on one thread and then between
 * threads. Single-threaded tests install a reaction on a window, drive the queue by hand or with
 * runUntilIdle, and check results or what a spy recorded. Cross-thread tests start a second thread
 * with its own queue and window, publish the window handle through an atomic once it may be used,
 * and join the thread at the end. Several tests create windows with style 0, which keeps them
 * hidden and their queues free of paint messages.
 */
#include <atomic>
#include <thread>

#include "CoreFixture.h"

namespace pm::testing {
namespace {

using E = Expected;

class MessagingTest : public CoreTest {};

TEST_F(MessagingTest, SendRunsAtOnceAndPostWaitsForTheLoop) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
    on(hwnd, WM_USER, [](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        return MRFROMLONG(LONGFROMMP(mp1) * 2);
    });
    MessageSpy spy;
    spy.watch(hwnd);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, MPFROMLONG(21), nullptr)), 42u);
    EXPECT_TRUE(WinPostMsg(hwnd, WM_USER + 1, MPFROMLONG(1), nullptr));
    // The posted message must still be missing here; it appears only after the loop has run.
    EXPECT_TRUE(spy.matches({{hwnd, WM_USER, E::Sent}}));
    user->runUntilIdle();
    EXPECT_TRUE(spy.matches(
        {{hwnd, WM_USER, E::Sent}, {hwnd, WM_USER + 1, E::Posted | E::Param1, MPFROMLONG(1)}}));
}

TEST_F(MessagingTest, GetMsgTakesSentThenPostedThenPaintThenTimers) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10);
    user->runUntilIdle();
    // The three sources are made ready in the reverse of the expected order, so the result shows
    // priority and not order of arrival. The timer has a timeout of 0 so that it is due by the
    // third retrieval.
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinStartTimer(hab, hwnd, 1, 0);
    WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
    QMSG qmsg;
    std::vector<ULONG> order;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
        order.push_back(qmsg.msg);
        // Dispatching lets default processing validate the window; otherwise WM_PAINT would be
        // returned again and the timer would never get its turn.
        WinDispatchMsg(hab, &qmsg);
    }
    WinStopTimer(hab, hwnd, 1);
    EXPECT_EQ(order, (std::vector<ULONG>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(MessagingTest, QuitEndsGetMsg) {
    WinPostMsg(0, WM_USER, nullptr, nullptr);
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    QMSG qmsg;
    EXPECT_TRUE(WinGetMsg(hab, &qmsg, 0, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_USER);
    // WinGetMsg returns FALSE for WM_QUIT but still fills in the message, which the next check
    // relies on.
    EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
    EXPECT_EQ(qmsg.msg, WM_QUIT);
}

TEST_F(MessagingTest, DefaultCloseEndsTheLoop) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
    // Default processing of WM_CLOSE posts WM_QUIT. The very first retrieval below must already
    // return FALSE, so nothing else may be waiting in the queue.
    WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
    QMSG qmsg;
    EXPECT_FALSE(WinGetMsg(hab, &qmsg, 0, 0, 0));
}

TEST_F(MessagingTest, PostQueueMessageReachesTheQueueWithoutAWindow) {
    EXPECT_TRUE(WinPostQueueMsg(hmq, WM_USER + 5, MPFROMLONG(3), nullptr));
    QMSG qmsg;
    ASSERT_TRUE(WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(qmsg.hwnd, 0u);
    EXPECT_EQ(qmsg.msg, WM_USER + 5u);
    // No queue has this handle, so the post must report failure.
    EXPECT_FALSE(WinPostQueueMsg(9999, WM_USER, nullptr, nullptr));
}

// A window of another thread is sent a message; while it handles it, it sends back to the
// sender's window, which must be served although the sender is blocked in its own send.
TEST_F(MessagingTest, CrossThreadSendServesSendsBackWhileWaiting) {
    HWND mine = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
    on(mine, WM_USER + 2, [](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        return MRFROMLONG(LONGFROMMP(mp1) + 1);
    });
    std::atomic<HWND> theirs{0};
    std::atomic<bool> stop{false};
    std::atomic<ULONG> answerSeenByOther{0};
    std::thread other([&] {
        HAB otherHab = WinInitialize(0);
        WinCreateMsgQueue(otherHab, 0);
        HWND hwnd = WinCreateWindow(HWND_OBJECT, kPlainClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                    nullptr, nullptr);
        // The reaction is installed before the handle is published below, so the main thread
        // cannot send to the window too early.
        Reactions::instance().on(
            hwnd, WM_USER + 1, [&, mine](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
                // The main thread is blocked in its own WinSendMsg now, so this call returns only
                // if that wait serves incoming sends. For mp1 = 4 the answer is 5, and the outer
                // result becomes 50.
                answerSeenByOther = LONGFROMMR(WinSendMsg(mine, WM_USER + 2, mp1, nullptr));
                return MRFROMLONG(answerSeenByOther * 10);
            });
        theirs = hwnd;
        QMSG qmsg;
        // Polling instead of blocking in WinGetMsg lets the thread notice the stop flag even when
        // no message arrives.
        while (!stop) {
            if (WinPeekMsg(otherHab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(otherHab, &qmsg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The queue handle was not kept at creation, so it is read back from the window, before
        // the window goes away with its queue.
        WinDestroyMsgQueue(WinQueryWindowULong(hwnd, QWL_HMQ));
        WinTerminate(otherHab);
    });
    while (!theirs) std::this_thread::yield();
    MessageSpy spy;
    spy.watch(mine);
    spy.watch(theirs);
    MRESULT result = WinSendMsg(theirs, WM_USER + 1, MPFROMLONG(4), nullptr);
    EXPECT_EQ(LONGFROMMR(result), 50u);
    EXPECT_EQ(answerSeenByOther.load(), 5u);
    // The outer send is recorded before the nested one, because the nested one starts only while
    // the outer is being handled.
    EXPECT_TRUE(spy.matches(
        {{theirs, WM_USER + 1, E::Sent}, {mine, WM_USER + 2, E::Sent | E::Param1, MPFROMLONG(4)}}));
    stop = true;
    other.join();
}

TEST_F(MessagingTest, OperationsOnAnotherThreadsWindowRunWhereItLives) {
    std::atomic<HWND> theirs{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> destroyedOnOwner{false};
    std::thread other([&] {
        HAB otherHab = WinInitialize(0);
        HMQ otherQueue = WinCreateMsgQueue(otherHab, 0);
        HWND hwnd = WinCreateWindow(HWND_OBJECT, kPlainClass, "", 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                                    nullptr, nullptr);
        std::thread::id owner = std::this_thread::get_id();
        Reactions::instance().on(hwnd, WM_DESTROY,
                                 [&, owner](HWND, MPARAM, MPARAM) -> std::optional<MRESULT> {
                                     // The flag turns true only if WM_DESTROY is handled on the
                                     // thread that created the window, although the main thread
                                     // asks for the destruction.
                                     destroyedOnOwner = std::this_thread::get_id() == owner;
                                     return std::nullopt;
                                 });
        theirs = hwnd;
        QMSG qmsg;
        while (!stop) {
            if (WinPeekMsg(otherHab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(otherHab, &qmsg);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        WinDestroyMsgQueue(otherQueue);
        WinTerminate(otherHab);
    });
    while (!theirs) std::this_thread::yield();
    // The call must not return before the owner has handled WM_DESTROY, since the flag and the
    // handle are checked next without waiting.
    EXPECT_TRUE(WinDestroyWindow(theirs));
    EXPECT_TRUE(destroyedOnOwner);
    EXPECT_FALSE(WinIsWindow(hab, theirs));
    stop = true;
    other.join();
}

// The owner of a window ends its queue while another thread sends to the window: whichever
// comes first, the send is answered. The send starts as the window hears of its end, the
// closest it can come to the queue's own end. The race is rare, so many rounds run, as many as
// fit in a few seconds on slow (instrumented) builds. The sender runs apart, so that a send left
// waiting fails the test instead of hanging it.
TEST_F(MessagingTest, SendWhileTheOwnerDestroysItsQueueIsAnswered) {
    constexpr int kRounds = 20000;
    struct Progress {
        std::atomic<int> answered{0};
        std::atomic<int> nonZero{0};
        std::atomic<bool> finished{false};
    };
    // Shared ownership keeps the counters alive for a sender that is detached and outlives the
    // test.
    auto progress = std::make_shared<Progress>();
    std::thread sender([progress] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < end; ++round) {
            std::atomic<HWND> dying{0};
            std::thread owner([&dying] {
                HAB ownerHab = WinInitialize(0);
                HMQ ownerQueue = WinCreateMsgQueue(ownerHab, 0);
                HWND hwnd = WinCreateWindow(HWND_OBJECT, kPlainClass, "", 0, 0, 0, 0, 0, 0,
                                            HWND_TOP, 0, nullptr, nullptr);
                Reactions::instance().on(
                    hwnd, WM_DESTROY, [&dying](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
                        // This runs inside WinDestroyMsgQueue, so the sender is released while the
                        // queue is being taken down. The reference stays valid because the owner
                        // is joined before the round ends.
                        dying = h;
                        return std::nullopt;
                    });
                WinDestroyMsgQueue(ownerQueue);
                WinTerminate(ownerHab);
            });
            while (!dying) std::this_thread::yield();
            // The reply must be zero whether the window still handles the message or is already
            // gone; anything else is counted and fails the test at the end.
            if (WinSendMsg(dying, WM_USER, nullptr, nullptr)) ++progress->nonZero;
            ++progress->answered;
            owner.join();
        }
        progress->finished = true;
    });
    // A round takes well under a millisecond; one that makes no progress for seconds is stuck.
    int seen = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    // The limit applies to the time since the last answered round, not to the whole run, so a slow
    // build passes as long as rounds keep completing.
    while (!progress->finished &&
           std::chrono::steady_clock::now() - lastProgress < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (progress->answered != seen) {
            seen = progress->answered;
            lastProgress = std::chrono::steady_clock::now();
        }
    }
    if (!progress->finished) {
        // Joining a stuck sender would block forever, so it is let go before the failure is
        // reported.
        sender.detach();
        FAIL() << "a send stayed unanswered after " << progress->answered << " rounds";
    }
    sender.join();
    EXPECT_EQ(progress->nonZero.load(), 0);
}

TEST_F(MessagingTest, RunawaySendRecursionIsStoppedNotCrashed) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
    on(hwnd, WM_USER, [](HWND h, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // The inner result is ignored, so each level returns 1 once its inner send comes back. The
        // outermost call therefore yields 1 even though the recursion has to be cut off at some
        // depth.
        WinSendMsg(h, WM_USER, nullptr, nullptr);
        return MRFROMLONG(1);
    });
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, nullptr, nullptr)), 1u);
}

TEST_F(MessagingTest, TimersTickUntilStopped) {
    HWND hwnd = make(HWND_DESKTOP, 0, 0, 10, 10, 0);
    int ticks = 0;
    on(hwnd, WM_TIMER, [&](HWND, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        EXPECT_EQ(SHORT1FROMMP(mp1), 7);
        // The timer is stopped from inside its own third tick, so the final WinStopTimer finds
        // nothing to stop and returns FALSE.
        if (++ticks == 3) WinStopTimer(hab, hwnd, 7);
        // A null result is still an answer, unlike std::nullopt, so the message counts as handled
        // with result 0.
        return nullptr;
    });
    EXPECT_EQ(WinStartTimer(hab, hwnd, 7, 1), 7u);
    QMSG qmsg;
    // WinPeekMsg does not wait, so this deadline ends the loop if the timer never ticks.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (ticks < 3 && std::chrono::steady_clock::now() < deadline) {
        if (WinPeekMsg(hab, &qmsg, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &qmsg);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(WinStopTimer(hab, hwnd, 7));
}

// The desktop and the object window belong to no queue, so no timer can tick for them.
TEST_F(MessagingTest, TimersOfTheDesktopAndTheObjectWindowAreRefused) {
    for (HWND root : {HWND_DESKTOP, HWND_OBJECT}) {
        EXPECT_EQ(WinStartTimer(hab, root, 3, 10), 0u) << root;
        // The error is read right after the failed start, before the stop below can set one of its
        // own.
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND) << root;
        EXPECT_FALSE(WinStopTimer(hab, root, 3)) << root;
    }
}

}  // namespace
}  // namespace pm::testing
