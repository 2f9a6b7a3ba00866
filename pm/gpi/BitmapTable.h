// The handles of all bitmaps, shared by every thread. A bitmap is selected into at most one
// memory presentation space at a time and cannot be deleted while it is.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "pm/gpi/Bitmap.h"

namespace pm::gpi {

class BitmapTable {
  public:
    static BitmapTable& instance();

    HBITMAP add(std::shared_ptr<Bitmap> bitmap);
    // False for an unknown handle or a bitmap that is selected.
    bool remove(HBITMAP handle);
    // Null for an unknown handle.
    std::shared_ptr<Bitmap> find(HBITMAP handle) const;

    // Marks the bitmap as selected by an owner (a presentation space); null for an unknown
    // handle or a bitmap selected by another owner.
    std::shared_ptr<Bitmap> select(HBITMAP handle, const void* owner);
    void deselect(HBITMAP handle, const void* owner);

  private:
    struct Entry {
        std::shared_ptr<Bitmap> bitmap;
        const void* selectedBy = nullptr;
    };
    // Handles count upwards below the range of the platform's system bitmaps and are not reused
    // until the count wraps, so a stale handle finds nothing rather than another bitmap.
    static constexpr HBITMAP lastHandle = 0xFFFEFFFF;

    mutable std::mutex mutex_;
    std::map<HBITMAP, Entry> bitmaps_;
    HBITMAP last_ = 0;
};

}  // namespace pm::gpi
