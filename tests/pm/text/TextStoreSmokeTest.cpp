/*
 * Checks that a text mixing CR LF and LF counts as nine positions and reads back unchanged.
 */
#include <gtest/gtest.h>

#include "pm/text/TextStore.h"

using pm::text::TextStore;

TEST(TextStoreSmoke, ImportsAndReadsBack) {
    TextStore store;
    EXPECT_EQ(store.importChunk(0, "abc\r\ndef\nx"), 9);
    EXPECT_EQ(store.length(), 9);
    EXPECT_EQ(store.lineCount(), 3);
    EXPECT_EQ(store.text(0, store.length()), "abc\r\ndef\nx");
}
