#include "pm/core/QueueRegistry.h"

namespace pm::core {

QueueRegistry& QueueRegistry::instance() {
    static QueueRegistry registry;
    return registry;
}

std::shared_ptr<MessageQueue> QueueRegistry::create() {
    std::lock_guard lock(mutex_);
    HMQ handle = nextHandle_++;
    bool ownsDisplay = displayOwner_ == 0;
    if (ownsDisplay) displayOwner_ = handle;
    auto queue = std::make_shared<MessageQueue>(handle, ownsDisplay);
    queues_[handle] = queue;
    return queue;
}

void QueueRegistry::remove(HMQ hmq) {
    std::lock_guard lock(mutex_);
    queues_.erase(hmq);
    if (displayOwner_ == hmq) displayOwner_ = 0;
}

std::shared_ptr<MessageQueue> QueueRegistry::find(HMQ hmq) {
    std::lock_guard lock(mutex_);
    auto it = queues_.find(hmq);
    return it == queues_.end() ? nullptr : it->second;
}

}  // namespace pm::core
