/*
 * Maps bitmap handles to shared bitmaps under one mutex. Ordinary bitmaps sit in a handle table
 * with a note of who has selected them; system bitmaps sit in a separate map that only find() and
 * makeSystem() consult, which is why they cannot be removed or selected. Callers get shared
 * pointers, so a bitmap they hold outlives the removal of its handle.
 */
#include "pm/gpi/BitmapTable.h"

#include <optional>
#include <utility>

namespace pm::gpi {

namespace {

// The top kind of handle is left to the platform's fixed values (see HandleTable.h).
bool isInSystemRange(HBITMAP handle) {
    return handle != HBM_ERROR &&
           base::HandleLayout::kindOf(handle) == static_cast<base::HandleKind>(15);
}

}  // namespace

BitmapTable& BitmapTable::instance() {
    static BitmapTable table;
    return table;
}

HBITMAP BitmapTable::add(std::shared_ptr<Bitmap> bitmap) {
    if (!bitmap) return 0;
    std::lock_guard lock(mutex_);
    return bitmaps_.add(Entry{std::move(bitmap), nullptr});
}

bool BitmapTable::remove(HBITMAP handle) {
    std::optional<Entry> removed;  // released after the lock
    std::lock_guard lock(mutex_);
    const Entry* entry = bitmaps_.find(handle);
    if (!entry || entry->selectedBy) return false;
    removed = bitmaps_.take(handle);
    return true;
}

std::shared_ptr<Bitmap> BitmapTable::find(HBITMAP handle) const {
    std::lock_guard lock(mutex_);
    if (const auto system = systemBitmaps_.find(handle); system != systemBitmaps_.end())
        return system->second;
    const Entry* entry = bitmaps_.find(handle);
    return entry ? entry->bitmap : nullptr;
}

std::shared_ptr<Bitmap> BitmapTable::select(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    Entry* entry = bitmaps_.find(handle);
    // The same owner may select its bitmap again; only another owner is refused.
    if (!entry || (entry->selectedBy && entry->selectedBy != owner)) return nullptr;
    entry->selectedBy = owner;
    return entry->bitmap;
}

void BitmapTable::deselect(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    Entry* entry = bitmaps_.find(handle);
    // A call from anyone but the current owner changes nothing.
    if (entry && entry->selectedBy == owner) entry->selectedBy = nullptr;
}

bool BitmapTable::makeSystem(HBITMAP handle, HBITMAP systemHandle) {
    std::lock_guard lock(mutex_);
    const Entry* entry = bitmaps_.find(handle);
    // Everything is tested before the bitmap is taken, so a refusal leaves its old handle working.
    if (!entry || entry->selectedBy || !isInSystemRange(systemHandle) ||
        systemBitmaps_.count(systemHandle)) {
        return false;
    }
    systemBitmaps_.emplace(systemHandle, bitmaps_.take(handle)->bitmap);
    return true;
}

}  // namespace pm::gpi
