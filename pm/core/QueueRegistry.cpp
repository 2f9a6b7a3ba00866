/*
 * Creates, finds and removes message queues under one lock, and hands the display to a queue
 * created while no other owns it.
 */
#include "pm/core/QueueRegistry.h"

namespace pm::core {

QueueRegistry& QueueRegistry::instance() {
    static QueueRegistry registry;
    return registry;
}

std::shared_ptr<MessageQueue> QueueRegistry::create() {
    std::lock_guard lock(mutex_);
    const bool ownsDisplay = displayOwner_ == 0;
    const HMQ handle = queues_.addBuilt(
        [ownsDisplay](HMQ made) { return std::make_shared<MessageQueue>(made, ownsDisplay); });
    if (!handle) return nullptr;
    if (ownsDisplay) displayOwner_ = handle;
    return *queues_.find(handle);
}

void QueueRegistry::remove(HMQ hmq) {
    std::optional<std::shared_ptr<MessageQueue>> removed;  // released after the lock
    std::lock_guard lock(mutex_);
    removed = queues_.take(hmq);
    // Queues that already exist do not inherit the display; the next one created gets it.
    if (displayOwner_ == hmq) displayOwner_ = 0;
}

std::shared_ptr<MessageQueue> QueueRegistry::find(HMQ hmq) {
    std::lock_guard lock(mutex_);
    const std::shared_ptr<MessageQueue>* queue = queues_.find(hmq);
    return queue ? *queue : nullptr;
}

}  // namespace pm::core
