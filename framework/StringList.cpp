/*
 * Holds separately allocated copies of texts, placed by binary search when sorted and at the end
 * otherwise, while lookup by text scans from the front in either case.
 */
#include "framework/StringList.h"

#include <cstring>
#include <memory>
#include <new>

LONG StringList::add(PCSZ text) {
    std::unique_ptr<HeapText> copy(new (std::nothrow) HeapText);
    if (copy == nullptr || !copy->assign(text)) return -1;
    LONG index = sorted_ ? sortedPosition(copy->textOrEmpty()) : count();
    if (!texts_.insert(index, copy.get())) return -1;
    // Ownership passes only after a successful insert; until then a failure frees the copy.
    copy.release();
    return index;
}

PCSZ StringList::at(LONG index) const {
    const HeapText* text = texts_.at(index);
    return text != nullptr ? text->textOrEmpty() : nullptr;
}

// After every equal text, so that equal texts keep the order they came in.
LONG StringList::sortedPosition(PCSZ text) const {
    LONG low = 0, high = count();
    while (low < high) {
        LONG middle = low + (high - low) / 2;
        // Adding b to a, b, b, c moves low to 3, then high to 3, so the new b lands before c.
        if (std::strcmp(at(middle), text) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

LONG StringList::indexOf(PCSZ text) const {
    if (text == nullptr) return -1;
    for (LONG index = 0; index < count(); ++index) {
        if (std::strcmp(at(index), text) == 0) return index;
    }
    return -1;
}

bool StringList::removeAt(LONG index) {
    // Fetched first, because after the removal the list no longer leads to the text.
    HeapText* text = texts_.at(index);
    if (!texts_.removeAt(index)) return false;
    delete text;
    return true;
}
