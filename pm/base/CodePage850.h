// Code page 850, the single-byte character set of every text in the system, and its conversion to
// and from Unicode at the system's edges (glyphs, keyboard, clipboard, printing).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::base {

class CodePage850 {
  public:
    // What a text byte means: bytes 0x00-0x1F and 0x7F are the control characters U+0000-U+001F
    // and U+007F, so that tabs and line ends survive a trip through the clipboard.
    static char32_t toUnicode(unsigned char byte);

    // What a byte looks like on the screen: the control bytes show the code page's graphic
    // characters (0x03 a heart, 0x1A an arrow, 0x7F a house), NUL shows as a blank.
    static char32_t displayGlyph(unsigned char byte);

    // The byte whose text meaning is the character, none when the code page cannot hold it. The
    // graphic shapes of the control bytes are not taken back: pasting a bullet must not put a
    // bell character into a text file.
    static std::optional<unsigned char> fromUnicode(char32_t character);

    // Converts code page 850 text to UTF-8; never fails.
    static std::string toUtf8(std::string_view text);

    // Converts UTF-8 to code page 850. A character the code page lacks, and each malformed byte
    // sequence, becomes the replacement byte.
    static std::string fromUtf8(std::string_view utf8, char replacement = '?');

    // Appends the UTF-8 encoding of a character.
    static void appendUtf8(std::string& out, char32_t character);
};

}  // namespace pm::base
