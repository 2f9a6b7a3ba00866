// Range validators: which texts a range accepts, that a range with its ends the wrong way round
// yields no validator, and the transfer of the number when the option asks for it.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/RangeValidator.h"
#include "framework/WindowObject.h"

namespace {

// The third verdict is for a range that create refuses, where there is no validator to ask about
// the text.
enum class Verdict { accepted, rejected, noValidator };

struct RangeCase {
    LONG minimum;
    LONG maximum;
    const char* text;
    Verdict verdict;
};

// The digits 2147483648 do not fit a 32-bit int, so the lowest value is reached by subtracting one
// from -2147483647.
constexpr LONG lowest = -2147483647 - 1;
constexpr LONG highest = 2147483647;

TEST(RangeValidatorTest, AcceptsNumbersInItsRangeAndTheSignsThatBeginThem) {
    using enum Verdict;
    // A lone sign passes when a number in the range can begin with it: "+" passes for 1 to 999,
    // but "-" needs a negative minimum, as in -5 to 5. An empty text is rejected in either range.
    const RangeCase cases[] = {
        {1, 999, "1", accepted},
        {1, 999, "999", accepted},
        {1, 999, "+5", accepted},
        {1, 999, "+", accepted},
        {1, 999, "0", rejected},
        {1, 999, "1000", rejected},
        {1, 999, "12a", rejected},
        {1, 999, "", rejected},
        {1, 999, "-", rejected},
        {1, 999, "-1", rejected},
        {1, 999, "5+", rejected},
        {1, 999, "++", rejected},
        {-5, 5, "-", accepted},
        {-5, 5, "+", accepted},
        {-5, 5, "-5", accepted},
        {-5, 5, "5", accepted},
        {-5, 5, "-0", accepted},
        {-5, 5, "-6", rejected},
        {-5, 5, "6", rejected},
        {-5, 5, "--5", rejected},
        {-5, 5, "", rejected},
        {lowest, highest, "2147483647", accepted},
        {lowest, highest, "-2147483647", accepted},
        {lowest, highest, "2147483648", rejected},
        {lowest, highest, "-2147483648", rejected},
        {lowest, highest, "99999999999999999999", rejected},
        {7, 7, "7", accepted},
        {10, 5, "7", noValidator},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.minimum) + " to " + std::to_string(c.maximum) + ", \"" +
                     c.text + "\"");
        const auto validator = RangeValidator::create(0, c.minimum, c.maximum);
        // This case must leave the loop here, because the lines below call through the pointer.
        if (c.verdict == Verdict::noValidator) {
            EXPECT_EQ(validator, nullptr);
            continue;
        }
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->isValid(c.text), c.verdict == Verdict::accepted);
    }
}

TEST(RangeValidatorTest, MovesTheNumberOnlyWithTheTransferOption) {
    auto validator = RangeValidator::create(0, -100, 100);
    ASSERT_NE(validator, nullptr);
    char text[8] = "-42";
    LONG number = 0;
    // The transfer works on a record of bytes. The number stands in for a record with a single
    // LONG field, which is why a completed transfer answers 4.
    BYTE* record = reinterpret_cast<BYTE*>(&number);
    EXPECT_EQ(validator->transfer(text, record, transferFromControls), 0u)
        << "without the option the field moves its text itself";

    validator->setOptions(Validator::transferOption);
    EXPECT_EQ(validator->transfer(text, record, transferFromControls), 4u);
    EXPECT_EQ(number, -42);

    number = -2147483647 - 1;
    // Six bytes hold five characters and the terminator, so -2147483648 arrives as "-2147".
    char narrow[6] = "";
    EXPECT_EQ(validator->transfer(narrow, record, transferToControls), 4u);
    EXPECT_STREQ(narrow, "-2147") << "the number is cut to the field's buffer";
}

}  // namespace
