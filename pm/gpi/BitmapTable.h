// The handles of all bitmaps, shared by every thread. A bitmap is selected into at most one
// memory presentation space at a time and cannot be deleted while it is.
//
// The system's own pictures are kept here too, under fixed handles of the system's range: every
// window and program shares them, so they can be queried, drawn and copied, but never deleted,
// nor selected into a memory presentation space where drawing would change them for everyone.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "pm/base/HandleTable.h"
#include "pm/gpi/Bitmap.h"

namespace pm::gpi {

class BitmapTable {
  public:
    static BitmapTable& instance();

    // 0 for no bitmap or a full table.
    HBITMAP add(std::shared_ptr<Bitmap> bitmap);
    // False for an unknown handle, a bitmap that is selected or a system bitmap.
    bool remove(HBITMAP handle);
    // Null for an unknown handle.
    std::shared_ptr<Bitmap> find(HBITMAP handle) const;

    // Marks the bitmap as selected by an owner (a presentation space); null for an unknown
    // handle, a system bitmap or a bitmap selected by another owner.
    std::shared_ptr<Bitmap> select(HBITMAP handle, const void* owner);
    void deselect(HBITMAP handle, const void* owner);

    // Moves a bitmap that is not selected anywhere to a fixed handle of the system's range, where
    // it stays for the rest of the run; its own handle is dead from then on. False for an unknown
    // or selected bitmap, a handle outside the system's range or one already in use.
    bool makeSystem(HBITMAP handle, HBITMAP systemHandle);

  private:
    struct Entry {
        std::shared_ptr<Bitmap> bitmap;
        const void* selectedBy = nullptr;
    };

    mutable std::mutex mutex_;
    base::HandleTable<Entry> bitmaps_{base::HandleKind::Bitmap};
    std::map<HBITMAP, std::shared_ptr<Bitmap>> systemBitmaps_;
};

}  // namespace pm::gpi
