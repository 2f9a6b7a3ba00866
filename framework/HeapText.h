// A text owned by an object: a heap copy of a zero-terminated code page 850 string that is freed
// with its owner. An empty text is kept as none, so that "no text" and "" read the same.
#pragma once

#include "pm/pmdef.h"

class HeapText {
  public:
    HeapText() = default;
    explicit HeapText(PCSZ text) { assign(text); }
    ~HeapText() { clear(); }
    HeapText(const HeapText&) = delete;
    HeapText& operator=(const HeapText&) = delete;

    // Replaces the text with a copy of `text`. Answers false, keeping no text, when the copy
    // cannot be allocated; a null or empty `text` leaves none and answers true.
    bool assign(PCSZ text);
    void clear();
    // Hands the copy over to a caller that keeps it beyond this object, such as a transfer
    // record, and frees it with delete[]; this text is none afterwards.
    PSZ release();

    // Whether `text` reads the same, a null or empty `text` reading the same as none.
    bool equals(PCSZ text) const;

    // The text, or null when there is none.
    PCSZ get() const { return text_; }
    // The text, or "" when there is none, for callers that read every text as characters.
    PCSZ textOrEmpty() const { return text_ != nullptr ? text_ : ""; }
    PSZ data() { return text_; }
    bool empty() const { return text_ == nullptr; }

  private:
    char* text_ = nullptr;
};
