// The handles of all bitmaps, shared by every thread. A bitmap is selected into at most one
// memory presentation space at a time and cannot be deleted while it is.
#pragma once

#include <memory>
#include <mutex>

#include "pm/core/HandleTable.h"
#include "pm/gpi/Bitmap.h"

namespace pm::gpi {

class BitmapTable {
  public:
    static BitmapTable& instance();

    // 0 for no bitmap or a full table.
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

    mutable std::mutex mutex_;
    core::HandleTable<Entry> bitmaps_{core::HandleKind::Bitmap};
};

}  // namespace pm::gpi
