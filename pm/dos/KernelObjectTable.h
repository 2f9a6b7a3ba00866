// The kernel's objects of one kind by handle (open files, mutex semaphores), callable from any
// thread. Objects are shared: a call that found one keeps it alive while it works, even when
// another thread takes the handle out meanwhile.
#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "pm/base/HandleTable.h"

namespace pm::dos {

template <typename Object>
class KernelObjectTable {
  public:
    explicit KernelObjectTable(base::HandleKind kind) : objects_(kind) {}

    // Answers the object's handle; 0 when the table is full.
    LHANDLE add(std::shared_ptr<Object> object) {
        std::lock_guard lock(mutex_);
        return objects_.add(std::move(object));
    }

    std::shared_ptr<Object> find(LHANDLE handle) {
        std::lock_guard lock(mutex_);
        std::shared_ptr<Object>* object = objects_.find(handle);
        return object ? *object : nullptr;
    }

    // The handle is dead from now on.
    std::shared_ptr<Object> take(LHANDLE handle) {
        std::optional<std::shared_ptr<Object>> object;
        {
            std::lock_guard lock(mutex_);
            object = objects_.take(handle);
        }
        return object ? std::move(*object) : nullptr;
    }

  private:
    std::mutex mutex_;
    base::HandleTable<std::shared_ptr<Object>> objects_;
};

}  // namespace pm::dos
