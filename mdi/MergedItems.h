// The items of one kind that a maximized child lends the main menu bar (the items of its system
// menu, or its window buttons), in the order they were merged. The k-th merged item (from 0)
// carries the k-th identifier of the kind's reserved range and stands for the child's item whose
// identifier it keeps; the copy of the child's bitmap that a merged item shows is owned here.
#pragma once

#include <vector>

#include "pm/pmgpi.h"

class MergedItems {
  public:
    MergedItems(USHORT firstId, USHORT capacity) : firstId_(firstId), capacity_(capacity) {}
    ~MergedItems();
    MergedItems(const MergedItems&) = delete;
    MergedItems& operator=(const MergedItems&) = delete;

    // Whether the identifier lies in the kind's reserved range, whether it is merged now or not.
    bool isReserved(USHORT mergedId) const;
    bool isFull() const { return entries_.size() >= capacity_; }
    // Takes the child's item in and answers the identifier its merged item gets; 0 when the range
    // is full, and the copy is then deleted.
    USHORT add(USHORT childId, HBITMAP copy);
    // The child's identifier behind a merged item; 0 when no merged item has the identifier.
    USHORT childIdOf(USHORT mergedId) const;
    USHORT mergedIdAt(size_t index) const { return USHORT(firstId_ + index); }
    size_t count() const { return entries_.size(); }
    // Forgets every item and deletes the bitmap copies; the merged items must be gone by then.
    void clear();

  private:
    struct Entry {
        USHORT childId;
        HBITMAP copy;
    };

    USHORT firstId_;
    USHORT capacity_;
    std::vector<Entry> entries_;
};
