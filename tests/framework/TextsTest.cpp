// The framework's two kinds of text: heap copies owned by objects, and bounded copies into the
// fixed fields of records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "framework/BoundedText.h"
#include "framework/HeapText.h"

namespace {

TEST(HeapTextTest, KeepsAnEmptyTextAsNoneAndReadsNoneAsEqualToEmpty) {
    HeapText text("");
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text.get(), nullptr);
    EXPECT_STREQ(text.textOrEmpty(), "");
    EXPECT_TRUE(text.equals(nullptr));
    EXPECT_TRUE(text.equals(""));
    EXPECT_FALSE(text.equals("a"));
    ASSERT_TRUE(text.assign("name"));
    EXPECT_TRUE(text.equals("name"));
    EXPECT_FALSE(text.equals("names"));
    EXPECT_FALSE(text.equals(nullptr));
}

TEST(HeapTextTest, TakesItsOwnTextBackAndHandsItsCopyOver) {
    HeapText text("title");
    ASSERT_TRUE(text.assign(text.get()));
    EXPECT_STREQ(text.get(), "title");

    std::unique_ptr<char[]> handed(text.release());
    EXPECT_STREQ(handed.get(), "title");
    EXPECT_TRUE(text.empty()) << "the copy now belongs to the caller alone";
    EXPECT_EQ(HeapText().release(), nullptr);
}

TEST(BoundedTextTest, CopiesCutToTheFieldAndAlwaysTerminated) {
    struct Case {
        const char* from;
        const char* expected;
    };
    const Case cases[] = {
        {"Helv", "Helv"}, {"Helvet", "Helve"}, {"Helvetica", "Helve"}, {"", ""}, {nullptr, ""}};
    for (const Case& c : cases) {
        char field[7] = "xxxxxx";
        const std::size_t length = copyBounded(field, 6, c.from);
        EXPECT_STREQ(field, c.expected) << (c.from != nullptr ? c.from : "null");
        EXPECT_EQ(length, std::strlen(c.expected));
        EXPECT_EQ(field[6], '\0') << "nothing written past the field";
    }
}

TEST(BoundedTextTest, AppendsCutToTheFieldEvenWhenItHasLostItsTerminator) {
    char field[8] = "abc";
    EXPECT_EQ(appendBounded(field, "def"), 6u);
    EXPECT_STREQ(field, "abcdef");
    EXPECT_EQ(appendBounded(field, "ghi"), 7u);
    EXPECT_STREQ(field, "abcdefg");

    char full[5];
    std::memcpy(full, "12345", 5);
    EXPECT_EQ(appendBounded(full, "6"), 4u);
    EXPECT_STREQ(full, "1234");
}

}  // namespace
