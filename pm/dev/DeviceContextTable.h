// The handles of all device contexts. Handles are looked up under a lock, and each context is
// used by one thread at a time: a print thread drives its printer while the user interface
// thread draws in memory contexts of its own.
#pragma once

#include <memory>
#include <mutex>

#include "pm/core/HandleTable.h"
#include "pm/dev/DeviceContext.h"

namespace pm::dev {

class DeviceContextTable {
  public:
    static DeviceContextTable& instance();

    // 0 for a full table.
    HDC add(std::unique_ptr<DeviceContext> context);
    // False for an unknown handle. A context still in use elsewhere lives until that use ends.
    bool remove(HDC hdc);

    // Exclusive use of the context behind a handle for as long as it lives.
    class Use {
      public:
        explicit operator bool() const { return entry_ != nullptr; }
        DeviceContext* operator->() const { return entry_->context.get(); }
        DeviceContext& operator*() const { return *entry_->context; }

      private:
        friend class DeviceContextTable;
        struct Entry {
            std::mutex mutex;
            std::unique_ptr<DeviceContext> context;
        };
        std::shared_ptr<Entry> entry_;
        std::unique_lock<std::mutex> lock_;
    };

    // An empty use for an unknown handle.
    Use use(HDC hdc);

  private:
    std::mutex mutex_;
    core::HandleTable<std::shared_ptr<Use::Entry>> contexts_{core::HandleKind::DeviceContext};
};

}  // namespace pm::dev
