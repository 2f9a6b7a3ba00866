// Threads and mutex semaphores. These tests run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "pm/pmdos.h"
#include "pm/pmwin.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A thread that runs until the test opens its gate.
struct Gated {
    // Must stay declared before opened, whose initializer takes the future from it.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::atomic<bool> finished = false;

    static void run(std::uintptr_t argument) {
        // The thread holds a bare pointer to the test's local object, so a test may not leave its
        // scope before the thread is done with it.
        auto* self = reinterpret_cast<Gated*>(argument);
        self->opened.wait();
        // The thread's last access to the object; whoever has seen it true may let the object go.
        self->finished = true;
    }
    TID start() {
        TID tid = 0;
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning
        // void.
        EXPECT_EQ(
            DosCreateThread(&tid, &Gated::run, reinterpret_cast<std::uintptr_t>(this), 0, 16384),
            NO_ERROR);
        return tid;
    }
    void waitUntilFinished() const {
        while (!finished) std::this_thread::sleep_for(1ms);
    }
};

void noWork(std::uintptr_t) {}

TEST(DosThreads, WaitingForAThreadReturnsOnceItHasEndedAndReleasesIt) {
    Gated thread;
    TID tid = thread.start();
    ASSERT_NE(tid, 0u);
    TID asked = tid;
    // The gate is still closed, so the thread cannot have ended and the answer does not depend on
    // timing.
    EXPECT_EQ(DosWaitThread(&asked, DCWW_NOWAIT), ERROR_THREAD_NOT_TERMINATED);
    thread.gate.set_value();
    EXPECT_EQ(DosWaitThread(&asked, DCWW_WAIT), NO_ERROR);
    EXPECT_TRUE(thread.finished);
    // Released: the identifier names nothing any more.
    EXPECT_EQ(DosWaitThread(&asked, DCWW_WAIT), ERROR_INVALID_THREADID);
    EXPECT_EQ(DosKillThread(tid), ERROR_INVALID_THREADID);
}

TEST(DosThreads, WaitingForAnyThreadNamesTheOneThatEnded) {
    Gated slow;
    Gated quick;
    const TID slowTid = slow.start();
    const TID quickTid = quick.start();
    quick.gate.set_value();
    TID any = 0;
    // An identifier of 0 asks for any thread. The slow one is still behind its gate, so only the
    // quick one can be named.
    EXPECT_EQ(DosWaitThread(&any, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(any, quickTid);
    slow.gate.set_value();
    TID slowAsked = slowTid;
    EXPECT_EQ(DosWaitThread(&slowAsked, DCWW_WAIT), NO_ERROR);
    any = 0;
    // With both threads released there is nothing to wait for, which is a different answer from
    // ERROR_THREAD_NOT_TERMINATED.
    EXPECT_EQ(DosWaitThread(&any, DCWW_NOWAIT), ERROR_INVALID_THREADID);  // none left
}

TEST(DosThreads, KillingReleasesAnEndedThreadAndNeverStopsARunningOne) {
    Gated ended;
    const TID endedTid = ended.start();
    ended.gate.set_value();
    ended.waitUntilFinished();
    // finished is set while the thread is still running its last steps; killing it too early could
    // answer ERROR_BUSY.
    std::this_thread::sleep_for(10ms);  // past its last instruction of ours
    EXPECT_EQ(DosKillThread(endedTid), NO_ERROR);

    Gated running;
    const TID runningTid = running.start();
    EXPECT_EQ(DosKillThread(runningTid), ERROR_BUSY);
    TID asked = runningTid;
    // Although the kill answered ERROR_BUSY, it gave up the identifier, so the thread can no
    // longer be waited for.
    EXPECT_EQ(DosWaitThread(&asked, DCWW_NOWAIT), ERROR_INVALID_THREADID);
    // It runs on to its own end and releases itself.
    running.gate.set_value();
    // The only way left to know that the thread is done with the local object before it goes out
    // of scope.
    running.waitUntilFinished();
}

TEST(DosThreads, ASmallStackAskedForStillHoldsTheSystemsCode) {
    // Drawing and fonts on a print thread use far more than the 16 KiB it asks for.
    auto deep = [](std::uintptr_t argument) {
        // 512 KiB is 32 times the 16384 bytes asked for, and the memset touches all of it, so a
        // stack of just the requested size would overflow.
        volatile char frame[512 * 1024];
        std::memset(const_cast<char*>(frame), 1, sizeof frame);
        *reinterpret_cast<std::atomic<int>*>(argument) = frame[1000];
    };
    std::atomic<int> result = 0;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, deep, reinterpret_cast<std::uintptr_t>(&result), 0, 16384),
              NO_ERROR);
    EXPECT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(result, 1);
}

TEST(DosThreads, BadArgumentsAreRefused) {
    TID tid = 0;
    // Each call breaks one rule: no place for the identifier, no function, a nonzero flag
    // argument, an unknown wait option and an identifier that names no thread.
    EXPECT_EQ(DosCreateThread(nullptr, noWork, 0, 0, 16384), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateThread(&tid, nullptr, 0, 0, 16384), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateThread(&tid, noWork, 0, 1, 16384), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWaitThread(&tid, 5), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosKillThread(12345), ERROR_INVALID_THREADID);
}

// Runs work on another thread and answers what it answered.
template <typename Work>
auto onOtherThread(Work work) {
    // The launch policy is essential: a deferred call would run inside get() on the calling
    // thread, which may own the mutex, and the request would then succeed.
    return std::async(std::launch::async, work).get();
}

class DosMutexSemaphores : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(DosCreateMutexSem(nullptr, &mutex, 0, FALSE), NO_ERROR); }
    // The result is not checked because a test may have closed the mutex itself.
    void TearDown() override { DosCloseMutexSem(mutex); }
    HMTX mutex = 0;
};

TEST_F(DosMutexSemaphores, TheOwnerMayRequestAgainAndHoldsItUntilEachRequestIsReleased) {
    ASSERT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    ASSERT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), NO_ERROR);
    // Two requests less one release leave one, so the other thread must still time out; the second
    // release brings it to none.
    ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(onOtherThread([&] { return DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN); }),
              ERROR_TIMEOUT);
    ASSERT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(DosReleaseMutexSem(mutex), ERROR_NOT_OWNER);
    EXPECT_EQ(onOtherThread([&] {
                  const APIRET got = DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN);
                  // Ownership belongs to the thread, so the release has to happen on the one that
                  // made the request.
                  return got == NO_ERROR ? DosReleaseMutexSem(mutex) : got;
              }),
              NO_ERROR);
}

TEST_F(DosMutexSemaphores, ARequestWaitsAtMostItsTimeout) {
    ASSERT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    const auto started = Clock::now();
    EXPECT_EQ(onOtherThread([&] { return DosRequestMutexSem(mutex, 100); }), ERROR_TIMEOUT);
    const auto waited = Clock::now() - started;
    // The lower bound shows that the timeout was waited out, the upper one that it was not taken
    // as endless; 2 s leaves room for a slow machine.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 2s);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
}

TEST_F(DosMutexSemaphores, AnIndefiniteRequestGetsItWhenTheOwnerReleases) {
    ASSERT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    std::atomic<bool> got = false;
    auto waiter = std::async(std::launch::async, [&] {
        const APIRET rc = DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT);
        got = rc == NO_ERROR;
        // Not the owner's to release, and not the owner's to close while it waits.
        return rc == NO_ERROR ? DosReleaseMutexSem(mutex) : rc;
    });
    // Gives the waiter time to block. If it is slower, got is still false, because this thread
    // holds the mutex.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(got);
    EXPECT_EQ(DosReleaseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(waiter.get(), NO_ERROR);
    EXPECT_TRUE(got);
}

TEST_F(DosMutexSemaphores, OnlyTheOwnerReleasesAndNobodyClosesItFromUnderAnother) {
    ASSERT_EQ(DosRequestMutexSem(mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    EXPECT_EQ(onOtherThread([&] { return DosReleaseMutexSem(mutex); }), ERROR_NOT_OWNER);
    EXPECT_EQ(onOtherThread([&] { return DosCloseMutexSem(mutex); }), ERROR_SEM_BUSY);
    // The owner itself may close it; the handle is dead then.
    EXPECT_EQ(DosCloseMutexSem(mutex), NO_ERROR);
    EXPECT_EQ(DosRequestMutexSem(mutex, SEM_IMMEDIATE_RETURN), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosReleaseMutexSem(mutex), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosCloseMutexSem(mutex), ERROR_INVALID_HANDLE);
}

TEST_F(DosMutexSemaphores, ASemaphoreMadeOwnedBelongsToItsMaker) {
    HMTX owned = 0;
    // TRUE makes the creating thread the owner without a request, so a single release is enough.
    ASSERT_EQ(DosCreateMutexSem(nullptr, &owned, 0, TRUE), NO_ERROR);
    EXPECT_EQ(onOtherThread([&] { return DosRequestMutexSem(owned, SEM_IMMEDIATE_RETURN); }),
              ERROR_TIMEOUT);
    EXPECT_EQ(DosReleaseMutexSem(owned), NO_ERROR);
    EXPECT_EQ(DosCloseMutexSem(owned), NO_ERROR);

    HMTX refused = 0;
    EXPECT_EQ(DosCreateMutexSem("\\SEM32\\NAMED", &refused, 0, FALSE), ERROR_INVALID_NAME);
    EXPECT_EQ(DosCreateMutexSem(nullptr, &refused, DC_SEM_SHARED, FALSE), ERROR_NOT_SUPPORTED);
}

// The print job's pattern: the print thread holds the job mutex from its first step to its last,
// with a message queue of its own that takes no part in shutdown; the starting thread waits for
// the mutex, then releases the thread's remains and closes the mutex.
struct PrintJob {
    HMTX mutex = 0;
    // Tells the test that the thread has the mutex. Without it the test could take the mutex first
    // and find no pages done.
    std::promise<void> holding;
    std::atomic<bool> cancelledShutdown = false;
    std::atomic<bool> refusedOtherQueue = false;
    std::atomic<int> pages = 0;

    static void run(std::uintptr_t argument) {
        auto* job = reinterpret_cast<PrintJob*>(argument);
        DosRequestMutexSem(job->mutex, SEM_INDEFINITE_WAIT);
        job->holding.set_value();
        const HAB hab = WinInitialize(0);
        const HMQ hmq = WinCreateMsgQueue(hab, 0);
        // hmq + 1 is not the handle this thread was given, so the call must refuse it.
        job->refusedOtherQueue = WinCancelShutdown(hmq + 1, TRUE) == FALSE;
        job->cancelledShutdown = WinCancelShutdown(hmq, TRUE) == TRUE;
        for (int page = 0; page < 3; ++page) {
            std::this_thread::sleep_for(5ms);
            ++job->pages;
        }
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        // Comes last because the test may close the mutex and drop the job as soon as it gets the
        // mutex.
        DosReleaseMutexSem(job->mutex);
    }
};

TEST(DosThreads, APrintJobThreadIsWaitedForThroughItsMutex) {
    PrintJob job;
    ASSERT_EQ(DosCreateMutexSem(nullptr, &job.mutex, 0, FALSE), NO_ERROR);
    TID tid = 0;
    ASSERT_EQ(
        DosCreateThread(&tid, &PrintJob::run, reinterpret_cast<std::uintptr_t>(&job), 0, 16384),
        NO_ERROR);
    job.holding.get_future().wait();
    ASSERT_EQ(DosRequestMutexSem(job.mutex, SEM_INDEFINITE_WAIT), NO_ERROR);
    // Owning the mutex means that the thread went through its whole loop, so the count is final.
    EXPECT_EQ(job.pages, 3);
    EXPECT_TRUE(job.cancelledShutdown);
    EXPECT_TRUE(job.refusedOtherQueue);
    const APIRET killed = DosKillThread(tid);
    // The thread may still be between its release and its real end, so both answers are right.
    EXPECT_TRUE(killed == NO_ERROR || killed == ERROR_BUSY) << killed;
    EXPECT_EQ(DosCloseMutexSem(job.mutex), NO_ERROR);
}

}  // namespace
