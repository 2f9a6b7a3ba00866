// What the window system keeps for each thread: its anchor block, its message queue and the
// last error of its calls.
#pragma once

#include <memory>

#include "pm/pmwin.h"

namespace pm::core {

class MessageQueue;

struct ThreadContext {
    HAB hab = 0;
    std::shared_ptr<MessageQueue> queue;
    ERRORID lastError = 0;
    int sendDepth = 0;      // nesting of window procedure calls made by sends on this thread
    int deliveryDepth = 0;  // window procedures running on this thread
    bool inDefaultProcedure = false;  // the innermost of them is in its default processing
};

ThreadContext& currentThread();
MessageQueue* currentQueue();

// Records the error of a failed call and answers the failure value of the caller's type.
template <typename T = BOOL>
T fail(ERRORID error) {
    currentThread().lastError = error;
    return T{};
}

}  // namespace pm::core
