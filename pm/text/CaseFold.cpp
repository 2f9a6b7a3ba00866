#include "pm/text/CaseFold.h"

namespace pm::text {

namespace {

// Lower and upper forms of the code page 850 letters outside ASCII. The dotless i (0xD5) is left
// out on purpose: its upper form is the ASCII I, which already folds to i.
constexpr unsigned char kLetterPairs[][2] = {
    {0x81, 0x9A}, {0x82, 0x90}, {0x83, 0xB6}, {0x84, 0x8E}, {0x85, 0xB7}, {0x86, 0x8F},
    {0x87, 0x80}, {0x88, 0xD2}, {0x89, 0xD3}, {0x8A, 0xD4}, {0x8B, 0xD8}, {0x8C, 0xD7},
    {0x8D, 0xDE}, {0x91, 0x92}, {0x93, 0xE2}, {0x94, 0x99}, {0x95, 0xE3}, {0x96, 0xEA},
    {0x97, 0xEB}, {0x9B, 0x9D}, {0xA0, 0xB5}, {0xA1, 0xD6}, {0xA2, 0xE0}, {0xA3, 0xE9},
    {0xA4, 0xA5}, {0xC6, 0xC7}, {0xD0, 0xD1}, {0xE4, 0xE5}, {0xE7, 0xE8}, {0xEC, 0xED},
};

}  // namespace

const CaseFold::Table& CaseFold::table() {
    static const Table built = [] {
        Table t{};
        for (int byte = 0; byte < 256; ++byte) {
            t.lower[byte] = static_cast<unsigned char>(byte);
            t.upper[byte] = static_cast<unsigned char>(byte);
        }
        auto pair = [&t](unsigned char lower, unsigned char upper) {
            t.lower[upper] = lower;
            t.upper[lower] = upper;
        };
        for (unsigned char letter = 'a'; letter <= 'z'; ++letter)
            pair(letter, static_cast<unsigned char>(letter - 'a' + 'A'));
        for (const auto& letters : kLetterPairs) pair(letters[0], letters[1]);
        return t;
    }();
    return built;
}

}  // namespace pm::text
