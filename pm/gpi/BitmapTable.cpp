#include "pm/gpi/BitmapTable.h"

#include <optional>
#include <utility>

namespace pm::gpi {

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
    const Entry* entry = bitmaps_.find(handle);
    return entry ? entry->bitmap : nullptr;
}

std::shared_ptr<Bitmap> BitmapTable::select(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    Entry* entry = bitmaps_.find(handle);
    if (!entry || (entry->selectedBy && entry->selectedBy != owner)) return nullptr;
    entry->selectedBy = owner;
    return entry->bitmap;
}

void BitmapTable::deselect(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    Entry* entry = bitmaps_.find(handle);
    if (entry && entry->selectedBy == owner) entry->selectedBy = nullptr;
}

}  // namespace pm::gpi
