/*
 * Collects formatted characters in a caller's buffer and cuts off what does not fit. The put and
 * fill calls advance one shared length, and finish must come last, since nothing else writes the
 * terminator.
 */
#include "framework/FormatOutput.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The length is answered as a 32-bit number, so no text may grow longer than that can say.
constexpr std::size_t longestText = std::numeric_limits<LONG>::max();

}  // namespace

// A capacity of 8 gives a limit of 7. Without a usable buffer the limit is 0, so full() holds from
// the start.
FormatOutput::FormatOutput(char* buffer, std::size_t capacity)
    : buffer_(capacity > 0 ? buffer : nullptr),
      limit_(buffer_ != nullptr ? std::min(capacity - 1, longestText) : 0) {}

void FormatOutput::put(char character) {
    if (!full()) buffer_[length_++] = character;
}

void FormatOutput::put(const char* text, std::size_t count) {
    // The length never exceeds the limit, so this subtraction cannot wrap.
    std::size_t fitting = std::min(count, limit_ - length_);
    if (fitting == 0) return;
    std::memcpy(buffer_ + length_, text, fitting);
    length_ += fitting;
}

void FormatOutput::fill(char character, std::int64_t count) {
    if (count <= 0) return;
    std::size_t fitting = std::min(static_cast<std::size_t>(count), limit_ - length_);
    if (fitting == 0) return;
    std::memset(buffer_ + length_, character, fitting);
    length_ += fitting;
}

LONG FormatOutput::finish() {
    if (buffer_ == nullptr) return 0;
    buffer_[length_] = '\0';
    return static_cast<LONG>(length_);
}
