/*
 * Converts help source to code page 850 in one pass, each character becoming one byte. fromUtf8
 * drops a leading byte order mark, then has decode read the character at the front until nothing
 * is left. The first fault ends the pass with the current line number and no text.
 */
#include "pm/help/HelpSourceText.h"

#include <cstdio>

#include "pm/base/CodePage850.h"

namespace pm::help {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string codePointName(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", unsigned(character));
    return name;
}

}  // namespace

HelpSourceTextResult HelpSourceText::fromUtf8(std::string_view utf8) {
    if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        utf8.remove_prefix(kByteOrderMark.size());
    std::string text;
    text.reserve(utf8.size());
    int line = 1;
    while (!utf8.empty()) {
        auto decoded = decode(utf8);
        if (!decoded) return {std::nullopt, {line, "the text is not UTF-8 here"}};
        auto [character, length] = *decoded;
        auto byte = base::CodePage850::fromUnicode(character);
        if (!byte)
            return {std::nullopt,
                    {line, "character " + codePointName(character) + " is not in code page 850"}};
        text += char(*byte);
        if (character == '\n') ++line;
        utf8.remove_prefix(length);
    }
    return {std::move(text), {}};
}

std::optional<std::pair<char32_t, size_t>> HelpSourceText::decode(std::string_view utf8) {
    auto lead = static_cast<unsigned char>(utf8[0]);
    if (lead < 0x80) return std::pair{char32_t(lead), size_t(1)};
    // 0 marks a byte that cannot start a character: a continuation byte, C0, C1 or anything above
    // F4.
    size_t length = lead > 0xF4 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || utf8.size() < length) return std::nullopt;
    // Keeps the lead's own bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop makes (3 <<
    // 6) | 0x29 = 0xE9.
    char32_t character = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = (character << 6) | (next & 0x3F);
    }
    // Indexed by length, to refuse a longer form than the character needs: E0 80 80 gives 0, below
    // 0x800.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < kSmallest[length] || character > 0x10FFFF ||
        (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    return std::pair{character, length};
}

}  // namespace pm::help
