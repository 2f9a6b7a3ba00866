#include "pm/gpi/BitmapTable.h"

#include <utility>

namespace pm::gpi {

BitmapTable& BitmapTable::instance() {
    static BitmapTable table;
    return table;
}

HBITMAP BitmapTable::add(std::shared_ptr<Bitmap> bitmap) {
    if (!bitmap) return 0;
    std::lock_guard lock(mutex_);
    do {
        last_ = last_ >= lastHandle ? 1 : last_ + 1;
    } while (bitmaps_.contains(last_));
    bitmaps_.emplace(last_, Entry{std::move(bitmap), nullptr});
    return last_;
}

bool BitmapTable::remove(HBITMAP handle) {
    std::shared_ptr<Bitmap> removed;  // released after the lock
    std::lock_guard lock(mutex_);
    const auto found = bitmaps_.find(handle);
    if (found == bitmaps_.end() || found->second.selectedBy) return false;
    removed = std::move(found->second.bitmap);
    bitmaps_.erase(found);
    return true;
}

std::shared_ptr<Bitmap> BitmapTable::find(HBITMAP handle) const {
    std::lock_guard lock(mutex_);
    const auto found = bitmaps_.find(handle);
    return found == bitmaps_.end() ? nullptr : found->second.bitmap;
}

std::shared_ptr<Bitmap> BitmapTable::select(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    const auto found = bitmaps_.find(handle);
    if (found == bitmaps_.end()) return nullptr;
    if (found->second.selectedBy && found->second.selectedBy != owner) return nullptr;
    found->second.selectedBy = owner;
    return found->second.bitmap;
}

void BitmapTable::deselect(HBITMAP handle, const void* owner) {
    std::lock_guard lock(mutex_);
    const auto found = bitmaps_.find(handle);
    if (found != bitmaps_.end() && found->second.selectedBy == owner) {
        found->second.selectedBy = nullptr;
    }
}

}  // namespace pm::gpi
