/*
 * Gives each thread its own context, made on first use, and its queue or null.
 */
#include "pm/core/ThreadContext.h"

#include <atomic>

#include "pm/core/MessageQueue.h"

namespace pm::core {

ThreadContext& currentThread() {
    thread_local ThreadContext context;
    return context;
}

MessageQueue* currentQueue() {
    return currentThread().queue.get();
}

}  // namespace pm::core
