// The threads started by DosCreateThread, by thread identifier. Threads are never stopped from
// outside (that would leave locks held and objects half changed); what a thread leaves behind
// when it ends is released by whoever waits for it or kills it, or by the thread itself once
// nobody holds its identifier any more.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

#include "pm/base/HandleTable.h"
#include "pm/pmdos.h"

namespace pm::dos {

class KernelThreads {
  public:
    static KernelThreads& instance();

    APIRET create(TID& tid, PFNTHREAD function, std::uintptr_t argument, std::size_t stackBytes);
    // tid 0 waits for any thread; tid then names the one that ended.
    APIRET wait(TID& tid, bool block);
    APIRET kill(TID tid);

  private:
    struct Thread {
        pthread_t native{};
        bool ended = false;
    };
    struct Start;

    static void* run(void* start);
    void ended(Thread& thread);
    // The ended thread to release for a wait, or none; `error` says why when none can ever be.
    std::shared_ptr<Thread> takeEnded(TID& tid, APIRET& error);

    std::mutex mutex_;
    std::condition_variable threadEnded_;
    base::HandleTable<std::shared_ptr<Thread>> threads_{base::HandleKind::Thread};
};

}  // namespace pm::dos
