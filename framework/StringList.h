// A list of heap texts, the list variant for names such as the printers: it copies what it is
// given, frees its texts when it is destroyed, and can keep them sorted.
#pragma once

#include "framework/HeapText.h"
#include "framework/ObjectList.h"

class StringList {
  public:
    explicit StringList(LONG capacity = 10, LONG growthStep = 10, bool sorted = false)
        : texts_(capacity, growthStep), sorted_(sorted) {}

    LONG count() const { return texts_.count(); }
    // None for an index outside the list.
    PCSZ at(LONG index) const;
    // Stores a copy of the text, at the end or, in a sorted list, in byte order among the
    // others; answers the index, or -1 when there is no memory for it.
    LONG add(PCSZ text);
    // The index of the first text equal to this one, or -1.
    LONG indexOf(PCSZ text) const;
    bool removeAt(LONG index);
    void destroyAll() { texts_.destroyAll(); }

  private:
    LONG sortedPosition(PCSZ text) const;

    ObjectList<HeapText> texts_;
    bool sorted_;
};
