/*
 * An identifier less firstId_ is its entry's index in entries_; this holds because items are
 * appended at the end and dropped all together.
 */
#include "mdi/MergedItems.h"

MergedItems::~MergedItems() {
    clear();
}

bool MergedItems::isReserved(USHORT mergedId) const {
    return mergedId >= firstId_ && mergedId < firstId_ + capacity_;
}

USHORT MergedItems::add(USHORT childId, HBITMAP copy) {
    if (isFull()) {
        if (copy != 0) GpiDeleteBitmap(copy);
        return 0;
    }
    entries_.push_back({childId, copy});
    return mergedIdAt(entries_.size() - 1);
}

USHORT MergedItems::childIdOf(USHORT mergedId) const {
    if (!isReserved(mergedId)) return 0;
    size_t index = mergedId - firstId_;
    // The range can reach past the filled part: with firstId_ 100 and three entries, 105 gives
    // index 5 and answers 0.
    return index < entries_.size() ? entries_[index].childId : 0;
}

void MergedItems::clear() {
    for (const Entry& entry : entries_) {
        if (entry.copy != 0) GpiDeleteBitmap(entry.copy);
    }
    entries_.clear();
}
