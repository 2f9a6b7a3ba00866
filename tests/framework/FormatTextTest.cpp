/*
 * Exercises formatText with a roomy buffer and with buffers of exact small capacities. Table rows
 * carry a format, its values and the expected text, and a parameterised test runs once per row.
 * The single cases often go through a helper that fills its buffer with a marker byte and checks
 * the returned length against the text. A second table hands the formatter a span shorter than the
 * real storage and inspects the bytes behind it. The static assertions settle which value types
 * may be passed at all, so they fail the build and not the run.
 */
#include "framework/FormatText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct FormatCase {
    const char* format;
    std::vector<FormatArg> arguments;
    std::string expected;
};

// GoogleTest finds this through the argument's namespace and names a failing row by its format;
// without it the row would be printed as raw bytes.
std::ostream& operator<<(std::ostream& stream, const FormatCase& row) {
    return stream << "format \"" << row.format << "\"";
}

// The letters wrap after 26, so 60 from 'a' gives the alphabet twice and then "abcdefgh".
// Neighbouring characters differ, which makes a cut at the wrong place show up in a comparison.
std::string repeated(char first, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>(first + i % 26);
    return text;
}

// Longer than the precisions 50 and 47 used below, so those directives really cut. Being static,
// it outlives the table rows built from its c_str() pointer.
const std::string sixty = repeated('a', 60);
// Longer than 16, the value of the hexadecimal precision in "%.$10s", so reading that number as
// decimal would give ten characters and fail.
const std::string twenty = repeated('A', 20);

// Formats a whole text into a roomy buffer and checks the answered length against the text.
std::string formatted(PCSZ format, const std::vector<FormatArg>& arguments) {
    char buffer[256];
    // A nonzero fill keeps a leftover zero byte from standing in for a terminator the formatter
    // failed to write.
    std::memset(buffer, '\x7f', sizeof buffer);
    LONG length = formatText(buffer, format, arguments);
    // Not fatal, so the caller's comparison of the text still runs and reports as well.
    EXPECT_EQ(static_cast<std::size_t>(length), std::strlen(buffer)) << format;
    return std::string(buffer);
}

class FormatTextTable : public testing::TestWithParam<FormatCase> {};

// Some rows show how the rules combine. For "%3.5d" with 42 the precision makes "00042" and the
// width 3 then keeps the last three characters, "042"; "%2.5d" with 123 still gives "123", because
// significant digits are not dropped. "%05d" with -42 gives "00-42": the zeros go in front of the
// sign.
TEST_P(FormatTextTable, WritesTheExpectedText) {
    const FormatCase& row = GetParam();
    EXPECT_EQ(formatted(row.format, row.arguments), row.expected);
}

// The documented cases of the syntax, one row each.
INSTANTIATE_TEST_SUITE_P(
    DocumentedCases, FormatTextTable,
    testing::Values(
        FormatCase{"%%", {}, "%"}, FormatCase{"100%%", {}, "100%"}, FormatCase{"ab%", {}, "ab%"},
        FormatCase{"[%s/%d]", {nullptr, 7}, "[/7]"}, FormatCase{"%5s", {"abc"}, "  abc"},
        FormatCase{"%-5s", {"abc"}, "abc  "}, FormatCase{"%2s", {"abc"}, "ab"},
        FormatCase{"%.2s", {"abc"}, "ab"},
        FormatCase{"%0.50s", {sixty.c_str()}, sixty.substr(0, 50)}, FormatCase{"%d", {-42}, "-42"},
        FormatCase{"%5d", {-42}, "  -42"}, FormatCase{"%05d", {-42}, "00-42"},
        FormatCase{"%-5d", {-42}, "-42  "}, FormatCase{"%-05d", {42}, "42000"},
        FormatCase{"%.5d", {42}, "00042"}, FormatCase{"%3.5d", {42}, "042"},
        FormatCase{"%8.5d", {42}, "   00042"}, FormatCase{"%-8.5d", {42}, "00042   "},
        FormatCase{"%2.5d", {123}, "123"}, FormatCase{"%#d", {6699}, "1A2B"},
        FormatCase{"%#0xd", {6699}, "1a2b"}, FormatCase{"%#0Xd", {6699}, "1A2B"},
        FormatCase{"%#d", {5}, "05"}, FormatCase{"%#d", {0}, ""},
        FormatCase{"%#d", {-1}, "FFFFFFFF"}, FormatCase{"%#0x06d", {5}, "000005"},
        FormatCase{"%#0x6d", {5}, "    05"}, FormatCase{"%D", {-42}, "-42"},
        FormatCase{"%8.5D", {42}, "   00042"}, FormatCase{"%S", {"abc"}, "abc"},
        FormatCase{"%-5S", {"abc"}, "abc  "}, FormatCase{"%x %d", {7}, "%x 7"},
        FormatCase{"%#s", {"abc"}, "abc"}, FormatCase{"%12345678901d", {}, "%12345678901d"},
        FormatCase{"%0-5d", {42}, "%0-5d"},
        FormatCase{"%.$10s", {twenty.c_str()}, twenty.substr(0, 16)},
        FormatCase{"ab%dcd", {7}, "ab7cd"},
        // A number is never cut: the whole negative value is written, not its first ten characters.
        FormatCase{"%d", {-1234567890}, "-1234567890"}));

// The length leaves out the terminator: "ab7cd" answers 5. An empty format still writes a
// terminator, unlike a null one.
TEST(FormatText, AnswersTheLengthOfTheText) {
    char buffer[16];
    EXPECT_EQ(formatText(buffer, "ab%dcd", {7}), 5);
    EXPECT_EQ(formatText(buffer, "", {}), 0);
    EXPECT_STREQ(buffer, "");
}

// The formats the framework itself uses, in the buffers its callers give them.
TEST(FormatText, CallersFormatsFitTheirBuffers) {
    char title[104];
    // The longest title is 50 + 3 + 47 = 100 characters, so 101 bytes with the terminator, which
    // fits the 104 given.
    EXPECT_EQ(formatText(title, "%0.50s - %0.47s", {sixty.c_str(), sixty.c_str()}), 100);
    EXPECT_EQ(std::string(title), sixty.substr(0, 50) + " - " + sixty.substr(0, 47));

    char printer[104];
    formatText(printer, "%.40s (%.40s)", {"LaserJet", "LPT1"});
    EXPECT_STREQ(printer, "LaserJet (LPT1)");

    char range[104];
    // The two extreme numbers take 11 and 10 characters and bring the message to 49, well inside
    // the buffer.
    formatText(range, "Value not in the Range %d to %d!", {INT_MIN, INT_MAX});
    EXPECT_STREQ(range, "Value not in the Range -2147483648 to 2147483647!");

    const char* caption = "Editor%s";
    // The caption is itself the format, so the buffer is sized from it: 8 characters including the
    // "%s", plus 20 for the suffix and terminator.
    std::vector<char> unique(std::strlen(caption) + 20);
    formatText(unique, caption, {""});
    EXPECT_STREQ(unique.data(), "Editor");
    formatText(unique, caption, {":12"});
    EXPECT_STREQ(unique.data(), "Editor:12");
}

// Hexadecimal output is padded to an even number of digits: 0x123 becomes "0123" and 0x10000
// becomes "010000". Zero has no digits at all in that form, so "%#02d" shows "00" only because of
// its width.
TEST(FormatText, NumbersAtTheEndsOfTheRange) {
    EXPECT_EQ(formatted("%d", {INT_MIN}), "-2147483648");
    EXPECT_EQ(formatted("%d", {INT_MAX}), "2147483647");
    EXPECT_EQ(formatted("%d", {0}), "0");
    EXPECT_EQ(formatted("%#d", {INT_MIN}), "80000000");
    EXPECT_EQ(formatted("%#0xd", {0x123}), "0123");
    EXPECT_EQ(formatted("%#d", {0x10000}), "010000");
    EXPECT_EQ(formatted("%#d", {0xFFFFFFFFu}), "FFFFFFFF");
    EXPECT_EQ(formatted("%#02d", {0}), "00");
    EXPECT_EQ(formatted("%.3d", {0}), "000");
}

// A space or a sign may stand between the point and the number. A negative or zero precision sets
// no limit, so "%.-5d" leaves 42 unpadded and "%.0s" writes the whole text. Precision is applied
// before width: "%5.2s" cuts "abc" to "ab" and then pads it to five. For numbers the sign counts
// towards the precision, hence "00-42" for five characters.
TEST(FormatText, PrecisionForms) {
    EXPECT_EQ(formatted("%. 5d", {42}), "00042");
    EXPECT_EQ(formatted("%.+5d", {42}), "00042");
    EXPECT_EQ(formatted("%.-5d", {42}), "42");
    EXPECT_EQ(formatted("%.-5s", {"abc"}), "abc");
    EXPECT_EQ(formatted("%.$0Ad|", {42}), "%.$0Ad|");  // hexadecimal letters are not digits here
    EXPECT_EQ(formatted("%.s", {"abc"}), "abc");       // a point alone sets no precision
    EXPECT_EQ(formatted("%.0s", {"abc"}), "abc");
    EXPECT_EQ(formatted("%5.2s|", {"abc"}), "   ab|");
    EXPECT_EQ(formatted("%.5d", {-42}), "00-42");
}

// A rejected directive is copied through the character after its number and takes no value.
TEST(FormatText, RejectedNumbersAreCopiedAndTakeNoValue) {
    // 2147483648 is one more than a 32-bit signed number can hold.
    EXPECT_EQ(formatted("%2147483648d %d", {7}), "%2147483648d 7");
    // The second '%' is the character after the number and is copied with it, so the 'd' behind it
    // is plain text and the 7 goes to the last directive.
    EXPECT_EQ(formatted("%12345678901%d %d", {7}), "%12345678901%d 7");
    EXPECT_EQ(formatted("%123456789012d %d", {7}), "%123456789012d 7");
    EXPECT_EQ(formatted("%.2147483648d %d", {7}), "%.2147483648d 7");
    EXPECT_EQ(formatted("%.12345678901s %d", {7}), "%.12345678901s 7");
    EXPECT_EQ(formatted("%.$99999999d %d", {7}), "%.$99999999d 7");
    // A sign or '$' must be followed by at least one digit; here the 's' is copied as the
    // character that ended the number.
    EXPECT_EQ(formatted("%.+s %d", {7}), "%.+s 7");
    EXPECT_EQ(formatted("%.$s %d", {7}), "%.$s 7");
    EXPECT_EQ(formatted("%. x%d", {7}), "%. x7");
    EXPECT_EQ(formatted("%2147483647.xd", {}), "%2147483647.xd");
}

TEST(FormatText, LargestValidNumbersAreAccepted) {
    EXPECT_EQ(formatted("%.2147483647s", {"abc"}), "abc");
    // The minus and nine digits make ten characters, the longest number accepted; the next case
    // has one more and is copied.
    EXPECT_EQ(formatted("%.-999999999d", {7}), "7");
    EXPECT_EQ(formatted("%.-2147483647d", {7}), "%.-2147483647d");  // eleven characters
    EXPECT_EQ(formatted("%.$7FFFFFFs", {"abc"}), "%.$7FFFFFFs");    // 'F' ends the digits
    // Hexadecimal 1000000 is far above 60, so nothing is cut.
    EXPECT_EQ(formatted("%.$1000000s", {sixty.c_str()}), sixty);
}

TEST(FormatText, UnfinishedDirectivesAreCopied) {
    // Fitting values are supplied, so the copying can only come from the missing conversion
    // letter. The leading 'x' shows that text before the directive is kept.
    for (const char* format :
         {"x%", "x%-", "x%#", "x%#0", "x%#0x", "x%#0X", "x%0", "x%-#0x05", "x%12", "x%12.", "x%.$",
          "x%.-", "x%. ", "x%.12", "x%2147483648", "x%12345678901"}) {
        EXPECT_EQ(formatted(format, {7, "abc"}), format);
    }
}

// The minus has to come before '#', and a precision may appear once. The copied directive takes no
// value, which is why the following one still gets the 7 or the "a".
TEST(FormatText, ElementsOutOfOrderMakeTheDirectiveUnknown) {
    EXPECT_EQ(formatted("%#-5d|%d", {7}), "%#-5d|7");
    EXPECT_EQ(formatted("%-%|%s", {"a"}), "%-%|a");
    EXPECT_EQ(formatted("%.5.3d%d", {7}), "%.5.3d7");
    EXPECT_EQ(formatted("%#0y%d", {7}), "%#0y7");
}

// Even the padding is left out: with a width of 5 nothing appears between the bars. The 3 reaches
// "%d" only if both nulls were consumed.
TEST(FormatText, NullTextTakesItsValueAndWritesNothing) {
    EXPECT_EQ(formatted("[%5s|%-5s|%d]", {nullptr, nullptr, 3}), "[||3]");
}

TEST(FormatText, TextWidthIsAlsoAMaximum) {
    EXPECT_EQ(formatted("%-2s|", {"abc"}), "ab|");
    EXPECT_EQ(formatted("%3s|", {"abc"}), "abc|");
    EXPECT_EQ(formatted("%05s|", {"ab"}), "   ab|");  // the zero flag is for numbers only
}

TEST(FormatText, SingleByteCharactersAreCopiedUnchanged) {
    // These bytes are negative where char is signed. Each escape is followed by a character that
    // is no hexadecimal digit, since the compiler would otherwise read it as part of the escape.
    EXPECT_EQ(formatted("\x81\xe1%s\xff", {"\x9a\xfe"}), "\x81\xe1\x9a\xfe\xff");
}

// A conversion without a value of its kind is copied like an unknown one instead of reading past
// the list or taking a number for an address.
TEST(FormatText, ConversionsWithoutAFittingValueAreCopied) {
    EXPECT_EQ(formatted("%d and %5s", {}), "%d and %5s");
    EXPECT_EQ(formatted("%d %d", {1}), "1 %d");
    // A value of the wrong kind is used up although nothing is written for it: "%s" consumes the
    // 42, so "%d" meets "abc" and is copied too. This differs from a rejected directive, which
    // leaves its value for the next one.
    EXPECT_EQ(formatted("%s|%d", {42, "abc"}), "%s|%d");
    EXPECT_EQ(formatted("%s|%d|%d", {42, 1, 2}), "%s|1|2");
    EXPECT_EQ(formatted("%d", {1, 2, 3}), "1");
}

// Values too wide for a 32-bit slot, truth values and single characters are refused when compiled.
static_assert(std::is_constructible_v<FormatArg, ULONG>);
static_assert(std::is_constructible_v<FormatArg, USHORT>);
static_assert(std::is_constructible_v<FormatArg, std::nullptr_t>);
static_assert(std::is_constructible_v<FormatArg, char*>);
// An ordinary 32-bit integer parameter would take this and the types below by implicit conversion,
// so each refusal has to be built into FormatArg's constructors.
static_assert(!std::is_constructible_v<FormatArg, std::int64_t>);
static_assert(!std::is_constructible_v<FormatArg, std::size_t>);
static_assert(!std::is_constructible_v<FormatArg, bool>);
static_assert(!std::is_constructible_v<FormatArg, char>);
static_assert(!std::is_constructible_v<FormatArg, double>);

// The answer 0 is the same as for an empty format, so a caller cannot tell from the length whether
// the buffer was terminated.
TEST(FormatText, NullFormatWritesNothingNotEvenATerminator) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(formatText(buffer, nullptr, {7}), 0);
    EXPECT_STREQ(buffer, "xxxxxxx");
}

TEST(FormatText, ArgumentsMayComeAsAnArray) {
    const FormatArg values[] = {"Printer", 3};
    char buffer[32];
    EXPECT_EQ(formatText(buffer, "%s %d", std::span<const FormatArg>(values)), 9);
    EXPECT_STREQ(buffer, "Printer 3");
}

// The destination is never written past its end, and the text in it is always terminated.
struct BoundCase {
    const char* format;
    std::vector<FormatArg> arguments;
    // Counts the terminator: a capacity of 4 holds "abc".
    std::size_t capacity;
    std::string expected;
};

std::ostream& operator<<(std::ostream& stream, const BoundCase& row) {
    // Streaming a null char pointer is undefined, and one row has a null format.
    return stream << "format \"" << (row.format != nullptr ? row.format : "(null)")
                  << "\" capacity " << row.capacity;
}

class FormatTextBound : public testing::TestWithParam<BoundCase> {};

TEST_P(FormatTextBound, CutsTheTextToFitTheBuffer) {
    const BoundCase& row = GetParam();
    // Eight marker bytes follow the part the formatter is told about, so an overrun lands in
    // memory the test owns and can inspect.
    std::vector<char> buffer(row.capacity + 8, '#');
    LONG length =
        formatText(std::span<char>(buffer.data(), row.capacity), row.format, row.arguments);
    // The answer is the length written, not the length needed: "abcd" in four bytes answers 3.
    EXPECT_EQ(static_cast<std::size_t>(length), row.expected.size());
    // With no capacity no terminator is written, and reading the markers as a string would run off
    // the buffer.
    if (row.capacity > 0) {
        EXPECT_EQ(std::string(buffer.data()), row.expected);
    }
    for (std::size_t i = row.capacity; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
}

// Cutting happens after padding: "%-8.5d" with 42 is "00042" and three spaces, of which six
// characters fit in seven bytes. The rows with 2147483647 ask for padding far beyond the buffer,
// which must end at its edge.
INSTANTIATE_TEST_SUITE_P(
    Limits, FormatTextBound,
    testing::Values(BoundCase{"abc", {}, 4, "abc"}, BoundCase{"abcd", {}, 4, "abc"},
                    BoundCase{"abc", {}, 1, ""}, BoundCase{"abc", {}, 0, ""},
                    BoundCase{"%s", {"abcdef"}, 4, "abc"}, BoundCase{"%10s", {"ab"}, 5, "    "},
                    BoundCase{"%-10s", {"ab"}, 5, "ab  "}, BoundCase{"%010d", {42}, 6, "00000"},
                    BoundCase{"%.9d", {-42}, 4, "000"}, BoundCase{"%-8.5d", {42}, 7, "00042 "},
                    BoundCase{"%d", {INT_MIN}, 5, "-214"}, BoundCase{"%#d", {-1}, 3, "FF"},
                    BoundCase{"ab%zq", {}, 4, "ab%"}, BoundCase{"a%%b", {}, 3, "a%"},
                    BoundCase{"%2147483647d", {1}, 9, "        "},
                    BoundCase{"%.2147483647d", {1}, 9, "00000000"}, BoundCase{nullptr, {}, 0, ""}));

}  // namespace
