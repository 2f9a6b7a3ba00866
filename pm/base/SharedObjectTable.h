// The handles of one kind of object that threads share: presentation spaces and device contexts.
// Handles are looked up under the table's lock, and each object is used by one thread at a time
// (the print thread draws on its printer while the user interface thread paints). An object
// removed while another thread still uses it lives until that use ends.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "pm/base/HandleTable.h"

namespace pm::base {

template <typename Object, HandleKind kind>
class SharedObjectTable {
    struct Entry {
        std::mutex mutex;
        std::unique_ptr<Object> object;
    };

  public:
    static SharedObjectTable& instance() {
        static SharedObjectTable table;
        return table;
    }

    // 0 for a full table.
    LHANDLE add(std::unique_ptr<Object> object) {
        auto entry = std::make_shared<Entry>();
        entry->object = std::move(object);
        std::lock_guard lock(mutex_);
        return objects_.add(std::move(entry));
    }

    // False for an unknown handle.
    bool remove(LHANDLE handle) {
        std::optional<std::shared_ptr<Entry>> removed;  // released after the table's lock
        std::lock_guard lock(mutex_);
        removed = objects_.take(handle);
        return removed.has_value();
    }

    // Exclusive use of the object behind a handle for as long as it lives.
    class Use {
      public:
        explicit operator bool() const { return entry_ != nullptr; }
        Object* operator->() const { return entry_->object.get(); }
        Object& operator*() const { return *entry_->object; }

      private:
        friend class SharedObjectTable;
        std::shared_ptr<Entry> entry_;
        std::unique_lock<std::mutex> lock_;
    };

    // An empty use for an unknown handle.
    Use use(LHANDLE handle) {
        Use use;
        {
            std::lock_guard lock(mutex_);
            const std::shared_ptr<Entry>* entry = objects_.find(handle);
            if (!entry) return use;
            use.entry_ = *entry;
        }
        use.lock_ = std::unique_lock(use.entry_->mutex);
        return use;
    }

  private:
    std::mutex mutex_;
    HandleTable<std::shared_ptr<Entry>> objects_{kind};
};

}  // namespace pm::base
