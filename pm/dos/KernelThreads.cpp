/*
 * Starts POSIX threads, keeps them in a table by identifier and releases each one by a join or a
 * detach. A new thread runs through run, which calls the given function and then marks the thread
 * as ended and wakes the waiters. Table entries and ended flags are guarded by one mutex. Whoever
 * takes an entry out of the table, wait or kill, alone has the duty to release that thread, so
 * none is joined twice.
 */
#include "pm/dos/KernelThreads.h"

#include <unistd.h>

#include <algorithm>

namespace pm::dos {

namespace {

// Code of this system runs on every thread (drawing, fonts, sanitizers), so a thread gets at
// least the stack a thread of the C library gets by default.
constexpr std::size_t kLeastStackBytes = std::size_t(8) << 20;

// Rounds up to whole pages: with pages of 4096 bytes, 9,000,000 becomes 2198 pages or 9,003,008,
// while 1 is raised to 8 MiB.
std::size_t stackSize(std::size_t asked) {
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t size = std::max(asked, kLeastStackBytes);
    return (size + page - 1) / page * page;
}

}  // namespace

// What create hands to the new thread. run owns and frees it; create frees it only when no thread
// started. Its share keeps the Thread alive after kill has taken the entry out.
struct KernelThreads::Start {
    KernelThreads* threads;
    std::shared_ptr<Thread> thread;
    PFNTHREAD function;
    std::uintptr_t argument;
};

KernelThreads& KernelThreads::instance() {
    // Never destroyed: a thread nobody waits for may still end while the process exits.
    static auto* threads = new KernelThreads;
    return *threads;
}

APIRET KernelThreads::create(TID& tid, PFNTHREAD function, std::uintptr_t argument,
                             std::size_t stackBytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    pthread_attr_setstacksize(&attributes, stackSize(stackBytes));

    auto thread = std::make_shared<Thread>();
    auto* start = new Start{this, thread, function, argument};
    // Held across pthread_create: a thread that finishes at once waits in ended until its native
    // identifier and tid are stored.
    std::lock_guard lock(mutex_);
    const TID id = threads_.add(thread);
    int failed = id ? pthread_create(&thread->native, &attributes, &KernelThreads::run, start) : 0;
    pthread_attr_destroy(&attributes);
    if (!id || failed) {
        delete start;
        if (id) threads_.take(id);
        return failed == EAGAIN || !id ? ERROR_TOO_MANY_THREADS : ERROR_NOT_ENOUGH_MEMORY;
    }
    tid = id;
    return NO_ERROR;
}

void* KernelThreads::run(void* opaque) {
    std::unique_ptr<Start> start(static_cast<Start*>(opaque));
    start->function(start->argument);
    start->threads->ended(*start->thread);
    return nullptr;
}

void KernelThreads::ended(Thread& thread) {
    std::lock_guard lock(mutex_);
    thread.ended = true;
    threadEnded_.notify_all();
}

// Call with mutex_ held. ERROR_THREAD_NOT_TERMINATED means that waiting may help; error counts
// only when no thread is answered.
std::shared_ptr<KernelThreads::Thread> KernelThreads::takeEnded(TID& tid, APIRET& error) {
    const pthread_t self = pthread_self();
    if (tid != 0) {
        std::shared_ptr<Thread>* thread = threads_.find(tid);
        if (!thread || pthread_equal((*thread)->native, self)) {
            error = ERROR_INVALID_THREADID;
            return nullptr;
        }
        error = ERROR_THREAD_NOT_TERMINATED;
        return (*thread)->ended ? *threads_.take(tid) : nullptr;
    }
    TID found = 0;
    error = ERROR_INVALID_THREADID;  // until there is another thread to wait for
    threads_.forEach([&](LHANDLE id, std::shared_ptr<Thread>& thread) {
        if (pthread_equal(thread->native, self)) return;
        error = ERROR_THREAD_NOT_TERMINATED;
        // Only noted here and taken after the loop, so the table does not change while it is
        // walked.
        if (thread->ended && !found) found = id;
    });
    if (!found) return nullptr;
    tid = found;
    return *threads_.take(found);
}

APIRET KernelThreads::wait(TID& tid, bool block) {
    std::shared_ptr<Thread> thread;
    {
        std::unique_lock lock(mutex_);
        APIRET error = NO_ERROR;
        // Every waiter wakes when any thread ends, so each looks again; an identifier taken
        // meanwhile now gives ERROR_INVALID_THREADID.
        while (!(thread = takeEnded(tid, error))) {
            if (error != ERROR_THREAD_NOT_TERMINATED || !block) return error;
            threadEnded_.wait(lock);
        }
    }
    // Outside the lock, so the thread's last steps hold up no other call.
    pthread_join(thread->native, nullptr);
    return NO_ERROR;
}

APIRET KernelThreads::kill(TID tid) {
    std::shared_ptr<Thread> thread;
    {
        std::lock_guard lock(mutex_);
        std::shared_ptr<Thread>* found = threads_.find(tid);
        if (!found || pthread_equal((*found)->native, pthread_self())) {
            return ERROR_INVALID_THREADID;
        }
        thread = *threads_.take(tid);
        if (!thread->ended) {
            // Nobody can wait for it now: it releases itself when it ends.
            pthread_detach(thread->native);
            return ERROR_BUSY;
        }
    }
    pthread_join(thread->native, nullptr);
    return NO_ERROR;
}

}  // namespace pm::dos
