#include "framework/FormatNumber.h"

#include <cstdint>

// Every digit is written, also the tenth of a negative number: a shortened number would show a
// different value.
FormatNumber FormatNumber::decimal(LONG value) {
    FormatNumber text;
    // Widened first, because the magnitude of the smallest 32-bit number does not fit 32 bits.
    std::int64_t magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
    do {
        text.prepend(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text.prepend('-');
    return text;
}

// The 32-bit pattern with its leading zero pairs dropped, so that the text always shows whole
// bytes: 5 gives "05", 0x123 gives "0123" and 0 gives nothing.
FormatNumber FormatNumber::hexadecimal(LONG value, bool capitals) {
    const char* table = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    FormatNumber text;
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    while (bits != 0) {
        text.prepend(table[bits & 0xF]);
        text.prepend(table[(bits >> 4) & 0xF]);
        bits >>= 8;
    }
    return text;
}
