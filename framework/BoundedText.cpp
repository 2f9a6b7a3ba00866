#include "framework/BoundedText.h"

#include <cstring>

std::size_t copyBounded(PSZ to, std::size_t capacity, PCSZ from) {
    if (capacity == 0) return 0;
    std::size_t length = from != nullptr ? strnlen(from, capacity - 1) : 0;
    if (length > 0) std::memmove(to, from, length);
    to[length] = '\0';
    return length;
}

// A field that lost its terminator is cut to its last byte rather than read past.
std::size_t appendBounded(PSZ to, std::size_t capacity, PCSZ from) {
    if (capacity == 0) return 0;
    std::size_t start = strnlen(to, capacity - 1);
    return start + copyBounded(to + start, capacity - start, from);
}
