/*
 * Lets one thread at a time hold the semaphore and makes the others wait on a condition variable.
 * The state in owner_, requests_, waiters_ and closed_ is read and changed under mutex_, which a
 * waiting thread gives up while it sleeps. Ownership counts only while requests_ is above zero, so
 * request, release and close test isFree before they look at owner_.
 */
#include "pm/dos/MutexSemaphore.h"

#include <chrono>

namespace pm::dos {

namespace {

// The platform counts an owner's requests in 16 bits.
constexpr ULONG kMostRequests = 0xFFFF;

}  // namespace

MutexSemaphore::MutexSemaphore(bool ownedByCaller) {
    if (ownedByCaller) {
        owner_ = std::this_thread::get_id();
        requests_ = 1;
    }
}

bool MutexSemaphore::waitUntilFree(std::unique_lock<std::mutex>& lock, ULONG timeoutMs) {
    auto done = [this] { return isFree() || closed_; };
    if (timeoutMs == SEM_INDEFINITE_WAIT) {
        released_.wait(lock, done);
        return true;
    }
    // The answer is the predicate's last value, so a timeout of 0 tests once and returns without
    // sleeping.
    return released_.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

APIRET MutexSemaphore::request(ULONG timeoutMs) {
    std::unique_lock lock(mutex_);
    if (closed_) return ERROR_INVALID_HANDLE;
    const std::thread::id self = std::this_thread::get_id();
    if (!isFree() && owner_ == self) {
        if (requests_ == kMostRequests) return ERROR_TOO_MANY_SEM_REQUESTS;
        ++requests_;
        return NO_ERROR;
    }
    // Counted before the wait gives up the lock, so close sees this thread and answers
    // ERROR_SEM_BUSY.
    ++waiters_;
    const bool free = waitUntilFree(lock, timeoutMs);
    --waiters_;
    if (closed_) return ERROR_INVALID_HANDLE;
    if (!free) return ERROR_TIMEOUT;
    owner_ = self;
    requests_ = 1;
    return NO_ERROR;
}

APIRET MutexSemaphore::release() {
    std::lock_guard lock(mutex_);
    if (closed_) return ERROR_INVALID_HANDLE;
    if (isFree() || owner_ != std::this_thread::get_id()) return ERROR_NOT_OWNER;
    // After three requests, two releases only count down to 1; the third frees it and wakes one
    // waiter.
    if (--requests_ == 0) {
        owner_ = {};
        released_.notify_one();
    }
    return NO_ERROR;
}

APIRET MutexSemaphore::close() {
    std::lock_guard lock(mutex_);
    if (closed_) return ERROR_INVALID_HANDLE;
    const bool ownedByOther = !isFree() && owner_ != std::this_thread::get_id();
    if (ownedByOther || waiters_ > 0) return ERROR_SEM_BUSY;
    closed_ = true;
    return NO_ERROR;
}

}  // namespace pm::dos
