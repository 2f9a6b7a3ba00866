// The live message queues of the process by handle, and which of them owns the display.
#pragma once

#include <memory>
#include <mutex>

#include "pm/base/HandleTable.h"
#include "pm/core/MessageQueue.h"

namespace pm::core {

class QueueRegistry {
  public:
    static QueueRegistry& instance();

    // Makes a queue for the calling thread; the first live queue owns the display.
    std::shared_ptr<MessageQueue> create();
    void remove(HMQ hmq);
    std::shared_ptr<MessageQueue> find(HMQ hmq);

  private:
    std::mutex mutex_;
    base::HandleTable<std::shared_ptr<MessageQueue>> queues_{base::HandleKind::MessageQueue};
    HMQ displayOwner_ = 0;
};

}  // namespace pm::core
