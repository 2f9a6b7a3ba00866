// Where words begin and end, for Ctrl+arrows and double-click selection. A word is a run of
// letters, digits and underscores (code page 850 letters included); breaks always end one.
// Only the bytes near the position are read, however long the line.
#pragma once

#include <cstdint>

#include "pm/text/TextStore.h"

namespace pm::controls {

class MleWords {
  public:
    explicit MleWords(const text::TextStore& store) : store_(store) {}

    // The start of the next word after the position (the text's end when there is none).
    int64_t nextWordStart(int64_t position) const;
    // The start of the word before the position (0 when there is none).
    int64_t previousWordStart(int64_t position) const;
    // The run of characters of one kind (word, blanks, other) around the position, within
    // its line; empty at an empty line.
    text::TextRange runAt(int64_t position) const;

  private:
    enum class Kind { Word, Blank, Other, Break };
    static Kind kindOf(unsigned char byte);
    // The kind of the character at a position; a line's end counts as a break.
    Kind kindAt(int64_t position) const;
    // How far a run of `kind` reaches from the position, forwards or backwards, within a line.
    int64_t runEnd(int64_t position, int64_t lineEnd, Kind kind) const;
    int64_t runStart(int64_t position, int64_t lineStart, Kind kind) const;

    const text::TextStore& store_;
};

}  // namespace pm::controls
