/*
 * Stores each text as its own heap copy, which the list owns until it is removed or the list is
 * emptied.
 */
#include "framework/StringList.h"

#include <cstring>

LONG StringList::add(PCSZ text) {
    if (text == nullptr) text = "";
    std::size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy == nullptr) return -1;
    std::memcpy(copy, text, size);
    LONG index = sorted_ ? sortedPosition(copy) : count();
    // Without a slot in the list the copy has no owner, so it is freed here.
    if (!texts_.insert(index, copy)) {
        delete[] copy;
        return -1;
    }
    return index;
}

// After every equal text, so that equal texts keep the order they came in.
LONG StringList::sortedPosition(PCSZ text) const {
    // Adding b to a, b, b, c probes 2, then 3, and answers 3, between the last b and c.
    LONG low = 0, high = count();
    while (low < high) {
        LONG middle = low + (high - low) / 2;
        if (std::strcmp(texts_.at(middle), text) <= 0) {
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
        if (std::strcmp(texts_.at(index), text) == 0) return index;
    }
    return -1;
}

bool StringList::removeAt(LONG index) {
    // Fetched before the removal, which takes away the only pointer to the text.
    char* text = const_cast<char*>(texts_.at(index));
    if (!texts_.removeAt(index)) return false;
    delete[] text;
    return true;
}
