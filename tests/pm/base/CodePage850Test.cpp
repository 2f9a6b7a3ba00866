/*
 * Checks the code page 850 conversions in both directions, for whole UTF-8 strings and for single
 * characters. The tests call only static functions and share no data, so their order does not
 * matter. A sweep over all 256 bytes finds losses and duplicates, and tables of known values catch
 * a mapping that is consistent but wrong. Text conversion keeps control bytes as control
 * characters, while displayGlyph gives the shapes shown for them.
 */
#include "pm/base/CodePage850.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using pm::base::CodePage850;

TEST(CodePage850, EveryByteSurvivesARoundTripThroughUtf8) {
    std::string all;
    // The string begins with a NUL byte, so the conversions must go by its length and not stop at
    // a terminator.
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const std::string utf8 = CodePage850::toUtf8(all);
    EXPECT_EQ(CodePage850::fromUtf8(utf8), all);
    std::set<char32_t> distinct;
    for (int byte = 0; byte < 256; ++byte) distinct.insert(CodePage850::toUnicode(byte));
    EXPECT_EQ(distinct.size(), 256u) << "two bytes share a character";
}

TEST(CodePage850, KnownCharactersOfTheUpperHalf) {
    const struct {
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {0x80, U'Ç'},      {0x81, U'ü'},      {0x82, U'é'}, {0x9B, U'ø'}, {0x9C, U'£'},
        {0x9D, U'Ø'},      {0x9E, U'×'},      {0x9F, U'ƒ'}, {0xA9, U'®'}, {0xB0, U'░'},
        {0xB3, U'│'},      {0xB8, U'©'},      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCF, U'¤'},
        {0xD5, U'ı'},      {0xDB, U'█'},      {0xDF, U'▀'}, {0xE1, U'ß'}, {0xE6, U'µ'},
        {0xEE, U'¯'},      {0xF0, U'\u00AD'}, {0xF2, U'‗'}, {0xF5, U'§'}, {0xFE, U'■'},
        {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases) {
        // The cast to int makes a failure print the byte as a hexadecimal number and not as a
        // character.
        EXPECT_EQ(CodePage850::toUnicode(c.byte), c.character) << std::hex << int(c.byte);
        EXPECT_EQ(CodePage850::fromUnicode(c.character), c.byte) << std::hex << int(c.byte);
    }
}

TEST(CodePage850, ControlBytesAreTextButShowTheirGraphicCharacters) {
    EXPECT_EQ(CodePage850::toUnicode('\t'), U'\t');
    EXPECT_EQ(CodePage850::toUnicode('\n'), U'\n');
    EXPECT_EQ(CodePage850::toUnicode(0x7F), U'\x7F');
    EXPECT_EQ(CodePage850::displayGlyph(0x01), U'☺');
    EXPECT_EQ(CodePage850::displayGlyph(0x03), U'♥');
    EXPECT_EQ(CodePage850::displayGlyph(0x0F), U'☼');
    EXPECT_EQ(CodePage850::displayGlyph(0x14), U'¶');
    EXPECT_EQ(CodePage850::displayGlyph(0x1A), U'→');
    EXPECT_EQ(CodePage850::displayGlyph(0x1F), U'▼');
    EXPECT_EQ(CodePage850::displayGlyph(0x7F), U'⌂');
    EXPECT_EQ(CodePage850::displayGlyph(0x00), U' ');
    EXPECT_EQ(CodePage850::displayGlyph('A'), U'A');
    EXPECT_EQ(CodePage850::displayGlyph(0x82), U'é');
    // The graphic shapes are not taken back as control bytes.
    EXPECT_EQ(CodePage850::fromUnicode(U'♥'), std::nullopt);
}

TEST(CodePage850, UnmappableAndMalformedInputBecomesTheReplacement) {
    EXPECT_EQ(CodePage850::fromUtf8("caf\xC3\xA9"), "caf\x82");
    EXPECT_EQ(CodePage850::fromUtf8("\xE2\x82\xAC 5"), "? 5");      // the euro sign
    EXPECT_EQ(CodePage850::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z");  // outside the BMP
    EXPECT_EQ(CodePage850::fromUtf8("a\xFFz"), "a?z");              // not a lead byte
    EXPECT_EQ(CodePage850::fromUtf8("a\xC3z"), "a?z");              // cut short
    // The number of marks depends on the kind of error: these two bytes give one each, while the
    // three bytes of the surrogate below give one together.
    EXPECT_EQ(CodePage850::fromUtf8("a\xC0\xAFz"), "a??z");         // overlong
    EXPECT_EQ(CodePage850::fromUtf8("a\xED\xA0\x80z"), "a?z");      // a surrogate
    EXPECT_EQ(CodePage850::fromUtf8("a\xE2\x82"), "a?");            // cut at the end
    EXPECT_EQ(CodePage850::fromUtf8("\xE2\x82\xAC", '_'), "_");
    EXPECT_EQ(CodePage850::fromUtf8(""), "");
}

TEST(CodePage850, Utf8EncodingOfEveryLength) {
    // The three characters take one, two and three bytes. No byte of the code page needs four, so
    // that length is reached by calling appendUtf8 directly.
    EXPECT_EQ(CodePage850::toUtf8("A\x82\xB0"), "A\xC3\xA9\xE2\x96\x91");
    std::string four;
    CodePage850::appendUtf8(four, U'\U0001F600');
    EXPECT_EQ(four, "\xF0\x9F\x98\x80");
}
