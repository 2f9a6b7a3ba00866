/*
 * Converts between code page 850 bytes and Unicode characters, and between whole strings in the
 * code page and UTF-8. One table, upperHalf, serves both directions: toUnicode indexes it, and
 * fromUnicode searches a sorted copy of it. The string conversions are loops over these
 * single-character steps, with decodeUtf8 and appendUtf8 handling the UTF-8 side. displayGlyph
 * departs from the text meaning only for the control bytes and 0x7F.
 */
#include "pm/base/CodePage850.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pm::base {

namespace {

// The upper half of the code page, bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> upperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The graphic characters the control bytes 0x00-0x1F show.
constexpr std::array<char16_t, 32> controlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
};

constexpr char32_t deleteGlyph = 0x2302;

using ReverseEntry = std::pair<char16_t, unsigned char>;

// The upper half sorted by character, for a binary search from Unicode back to bytes.
const std::array<ReverseEntry, 128>& reverseTable() {
    // Built on the first call and shared by later ones; C++ guarantees that a local static is
    // initialized once even when threads race to it.
    static const std::array<ReverseEntry, 128> table = [] {
        std::array<ReverseEntry, 128> entries{};
        for (std::size_t i = 0; i < upperHalf.size(); ++i) {
            // The index gives the byte back: entry 2 holds U+00E9, so it is stored with byte 0x82.
            entries[i] = {upperHalf[i], static_cast<unsigned char>(0x80 + i)};
        }
        // Pairs compare by character first, which is the order the binary search in fromUnicode
        // depends on.
        std::sort(entries.begin(), entries.end());
        return entries;
    }();
    return table;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// A length of at least 1 is what keeps the loop in fromUtf8 moving forward on malformed input.
struct DecodedCharacter {
    std::optional<char32_t> character;  // none for a malformed sequence
    std::size_t length;                 // bytes consumed, at least 1
};

// Decodes one UTF-8 sequence. A malformed one consumes its longest valid-looking beginning, so
// that it yields one replacement and decoding resumes at the next possible start.
DecodedCharacter decodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t character = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII. Together
    // with stray continuation bytes and leads above 0xF4 they fall through to the last branch,
    // which consumes a single byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        // The mask keeps the lead's payload bits, and minimum is the smallest character that
        // really needs this length.
        length = 2, character = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, minimum = 0x10000;
    } else {
        return {std::nullopt, 1};
    }
    std::size_t used = 1;
    for (; used < length; ++used) {
        if (at + used >= text.size()) return {std::nullopt, used};
        const auto next = static_cast<unsigned char>(text[at + used]);
        // The byte that breaks the sequence is not consumed: C3 41 yields one replacement, and
        // then 41 is decoded as "A".
        if (!isContinuation(next)) return {std::nullopt, used};
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 0x03, and (0x03 << 6) |
        // 0x29 gives 0xE9.
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // These checks need the complete value. E0 80 80 decodes to 0, below 0x800, and is overlong;
    // ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives 0x110000, beyond Unicode. Each is
    // consumed whole and yields one replacement.
    if (character < minimum || character > 0x10FFFF || surrogate) return {std::nullopt, length};
    return {character, length};
}

}  // namespace

char32_t CodePage850::toUnicode(unsigned char byte) {
    return byte < 0x80 ? char32_t(byte) : char32_t(upperHalf[byte - 0x80]);
}

char32_t CodePage850::displayGlyph(unsigned char byte) {
    if (byte < controlGlyphs.size()) return controlGlyphs[byte];
    if (byte == 0x7F) return deleteGlyph;
    return toUnicode(byte);
}

std::optional<unsigned char> CodePage850::fromUnicode(char32_t character) {
    // Control characters pass through unchanged as well. U+00B6 and U+00A7, which also occur among
    // the control glyphs, come back as their upper-half bytes 0xF4 and 0xF5.
    if (character < 0x80) return static_cast<unsigned char>(character);
    // Must come before the cast to 16 bits, which would turn U+100E9 into U+00E9 and find a false
    // match.
    if (character > 0xFFFF) return std::nullopt;
    const auto& table = reverseTable();
    const auto key = static_cast<char16_t>(character);
    // Byte 0 sorts before every stored byte, so the search lands on the character's own entry if
    // there is one, otherwise on the next larger character or the end. Hence both tests that
    // follow.
    const auto found = std::lower_bound(table.begin(), table.end(), ReverseEntry{key, 0});
    if (found == table.end() || found->first != key) return std::nullopt;
    return found->second;
}

// Expects a valid character, as surrogates and values above 0x10FFFF are not filtered here. U+2591
// takes the three-byte branch and becomes E2 96 91.
void CodePage850::appendUtf8(std::string& out, char32_t character) {
    auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (character < 0x80) {
        put(character);
    } else if (character < 0x800) {
        put(0xC0 | (character >> 6));
        put(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        put(0xE0 | (character >> 12));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    } else {
        put(0xF0 | (character >> 18));
        put(0x80 | ((character >> 12) & 0x3F));
        put(0x80 | ((character >> 6) & 0x3F));
        put(0x80 | (character & 0x3F));
    }
}

std::string CodePage850::toUtf8(std::string_view text) {
    std::string out;
    // Only a lower bound: upper-half bytes grow to two or three bytes each, and the string then
    // enlarges itself.
    out.reserve(text.size());
    for (const char byte : text) appendUtf8(out, toUnicode(static_cast<unsigned char>(byte)));
    return out;
}

std::string CodePage850::fromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    // Enough for the whole result, since each decoded sequence consumes at least one byte and
    // produces exactly one.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const DecodedCharacter decoded = decodeUtf8(utf8, at);
        at += decoded.length;
        // Malformed input and characters the code page lacks both end up as an empty result here,
        // so one replacement covers both.
        const auto byte = decoded.character ? fromUnicode(*decoded.character) : std::nullopt;
        out.push_back(byte ? static_cast<char>(*byte) : replacement);
    }
    return out;
}

}  // namespace pm::base
