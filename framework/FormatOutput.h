// The destination of one formatText call: a caller's buffer that is never written past its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pm/pmdef.h"

// Keeps one character of the buffer for the terminator and drops whatever does not fit, so that a
// long value cuts the text short instead of overwriting the caller's memory.
class FormatOutput {
  public:
    // capacity counts the terminator; a buffer of capacity 0 (or none) receives nothing at all.
    FormatOutput(char* buffer, std::size_t capacity);

    void put(char character);
    void put(const char* text, std::size_t count);
    // Counts of zero or less write nothing, so padding arithmetic may go negative.
    void fill(char character, std::int64_t count);

    bool full() const { return length_ >= limit_; }

    // Writes the terminator and answers the number of characters before it.
    LONG finish();

  private:
    char* buffer_;
    std::size_t limit_;
    std::size_t length_ = 0;
};
