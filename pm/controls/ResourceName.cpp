/*
 * Turns "#100" into 100; a bare "#", a sign, trailing characters or a number too big for ULONG
 * give none.
 */
#include "pm/controls/ResourceName.h"

#include <charconv>

namespace pm::controls {

std::optional<ULONG> ResourceName::number(std::string_view text) {
    if (text.size() < 2 || text[0] != '#') return std::nullopt;
    ULONG value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + 1, end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace pm::controls
