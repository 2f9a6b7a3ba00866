// A mutex semaphore: owned by one thread at a time, requested again by its owner as often as it
// likes (each request then needs its release), and given to a waiting thread once the owner has
// released every request.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "pm/pmdos.h"

namespace pm::dos {

class MutexSemaphore {
  public:
    explicit MutexSemaphore(bool ownedByCaller);

    APIRET request(ULONG timeoutMs);
    APIRET release();
    // Marks it closed unless another thread owns it or waits for it (ERROR_SEM_BUSY). Calls that
    // still hold it afterwards answer ERROR_INVALID_HANDLE.
    APIRET close();

  private:
    bool isFree() const { return requests_ == 0; }
    bool waitUntilFree(std::unique_lock<std::mutex>& lock, ULONG timeoutMs);

    std::mutex mutex_;
    std::condition_variable released_;
    std::thread::id owner_;
    ULONG requests_ = 0;  // the owner's requests not yet released
    ULONG waiters_ = 0;
    bool closed_ = false;
};

}  // namespace pm::dos
