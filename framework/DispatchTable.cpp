/*
 * Finds the handler for an index, trying the one-entry cache first and then each table from
 * derived to base.
 */
#include "framework/DispatchTable.h"

MessageHandler DispatchTable::find(DispatchIndex index) const {
    const Entry* cached = cached_.load(std::memory_order_relaxed);
    if (cached != nullptr && cached->index == index) return cached->handler;
    for (const DispatchTable* table = this; table != nullptr; table = table->parent_) {
        const Entry* end = table->entries_ + table->count_;
        for (const Entry* entry = table->entries_; entry != end; ++entry) {
            if (entry->index != index) continue;
            // Relaxed order is enough, since the pointer leads to constant entries.
            cached_.store(entry, std::memory_order_relaxed);
            return entry->handler;
        }
    }
    return nullptr;
}
