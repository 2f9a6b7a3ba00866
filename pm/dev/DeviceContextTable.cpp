/*
 * Keeps device contexts behind handles: one table lock guards the handle map, while each context
 * has a mutex that a Use holds for its lifetime.
 */
#include "pm/dev/DeviceContextTable.h"

#include <optional>
#include <utility>

namespace pm::dev {

DeviceContextTable& DeviceContextTable::instance() {
    static DeviceContextTable table;
    return table;
}

HDC DeviceContextTable::add(std::unique_ptr<DeviceContext> context) {
    auto entry = std::make_shared<Use::Entry>();
    entry->context = std::move(context);
    std::lock_guard lock(mutex_);
    return contexts_.add(std::move(entry));
}

bool DeviceContextTable::remove(HDC hdc) {
    std::optional<std::shared_ptr<Use::Entry>> removed;  // released after the table's lock
    std::lock_guard lock(mutex_);
    removed = contexts_.take(hdc);
    return removed.has_value();
}

DeviceContextTable::Use DeviceContextTable::use(HDC hdc) {
    Use use;
    {
        std::lock_guard lock(mutex_);
        const std::shared_ptr<Use::Entry>* entry = contexts_.find(hdc);
        if (!entry) return use;
        // The copied pointer keeps the entry and its mutex alive if another thread removes the
        // handle before the lock below is taken.
        use.entry_ = *entry;
    }
    use.lock_ = std::unique_lock(use.entry_->mutex);
    return use;
}

}  // namespace pm::dev
