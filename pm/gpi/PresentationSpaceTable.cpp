/*
 * Looks a presentation space up by its handle under one table lock, then waits for that space's
 * own lock with the table released, so a thread that draws for long holds up only those wanting
 * the same space.
 */
#include "pm/gpi/PresentationSpaceTable.h"

#include <optional>
#include <utility>

namespace pm::gpi {

PresentationSpaceTable& PresentationSpaceTable::instance() {
    static PresentationSpaceTable table;
    return table;
}

HPS PresentationSpaceTable::add(std::unique_ptr<PresentationSpace> space) {
    auto entry = std::make_shared<Use::Entry>();
    entry->space = std::move(space);
    std::lock_guard lock(mutex_);
    return spaces_.add(std::move(entry));
}

bool PresentationSpaceTable::remove(HPS hps) {
    std::optional<std::shared_ptr<Use::Entry>> removed;  // released after the table's lock
    std::lock_guard lock(mutex_);
    removed = spaces_.take(hps);
    return removed.has_value();
}

PresentationSpaceTable::Use PresentationSpaceTable::use(HPS hps) {
    Use use;
    {
        std::lock_guard lock(mutex_);
        const std::shared_ptr<Use::Entry>* entry = spaces_.find(hps);
        if (!entry) return use;
        use.entry_ = *entry;
    }
    // The copied shared pointer keeps the entry alive if remove takes the handle while this waits.
    use.lock_ = std::unique_lock(use.entry_->mutex);
    return use;
}

}  // namespace pm::gpi
