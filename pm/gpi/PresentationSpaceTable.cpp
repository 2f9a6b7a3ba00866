#include "pm/gpi/PresentationSpaceTable.h"

#include <utility>

namespace pm::gpi {

PresentationSpaceTable& PresentationSpaceTable::instance() {
    static PresentationSpaceTable table;
    return table;
}

// Handles count upwards and are not reused until the count wraps, so a stale copy of a released
// handle finds nothing rather than somebody else's space.
HPS PresentationSpaceTable::add(std::unique_ptr<PresentationSpace> space) {
    auto entry = std::make_shared<Use::Entry>();
    entry->space = std::move(space);
    std::lock_guard lock(mutex_);
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || spaces_.contains(lastHandle_));
    spaces_.emplace(lastHandle_, std::move(entry));
    return lastHandle_;
}

bool PresentationSpaceTable::remove(HPS hps) {
    std::shared_ptr<Use::Entry> removed;  // released after the table's lock
    std::lock_guard lock(mutex_);
    const auto found = spaces_.find(hps);
    if (found == spaces_.end()) return false;
    removed = std::move(found->second);
    spaces_.erase(found);
    return true;
}

PresentationSpaceTable::Use PresentationSpaceTable::use(HPS hps) {
    Use use;
    {
        std::lock_guard lock(mutex_);
        const auto found = spaces_.find(hps);
        if (found == spaces_.end()) return use;
        use.entry_ = found->second;
    }
    use.lock_ = std::unique_lock(use.entry_->mutex);
    return use;
}

}  // namespace pm::gpi
