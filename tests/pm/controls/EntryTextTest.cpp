/*
 * Checks the text model of the entry field without a window: the text, its limit, the insert mode,
 * and a selection held as an anchor and a cursor. Edits go through typing, replacing and deleting,
 * and their results tell whether the whole edit was made. Setting the text is a separate path that
 * ignores the limit and can bring back the selection from before the last edit. Offsets count
 * characters from 0, with the text's length as the last valid place.
 */
#include "pm/controls/EntryText.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::controls {
namespace {

// The text is set before the cursor is moved, because places are held to the length of the text.
EntryText withText(const std::string& text, size_t cursor) {
    EntryText entry;
    entry.setLimit(100);
    entry.setText(text);
    entry.moveTo(cursor, false);
    return entry;
}

TEST(EntryTextTest, TypingStopsAtTheLimitButAProgramTextIsKeptWhole) {
    EntryText entry;
    EXPECT_EQ(entry.limit(), 32u);
    for (int i = 0; i < 40; ++i) entry.type('x');
    EXPECT_EQ(entry.text().size(), 32u);
    EXPECT_FALSE(entry.type('y'));
    entry.setText(std::string(50, 'a'));
    EXPECT_EQ(entry.text().size(), 50u);
    EXPECT_EQ(entry.cursor(), 32u) << "the cursor stays where the typing left it";
    entry.setText("abc");
    EXPECT_EQ(entry.cursor(), 3u) << "held to a shorter text";
    entry.setLimit(4);
    entry.setText("ab");
    entry.moveTo(2, false);
    // False does not mean untouched: with a limit of 4 and "ab" in place, "cd" goes in and "ef" is
    // dropped.
    EXPECT_FALSE(entry.replaceSelection("cdef")) << "only part of it fits";
    EXPECT_EQ(entry.text(), "abcd");
    EXPECT_EQ(entry.cursor(), 4u);
    entry.select(0, 4);
    EXPECT_TRUE(entry.replaceSelection("wxyz")) << "a selection makes room for what replaces it";
    EXPECT_EQ(entry.text(), "wxyz");
}

TEST(EntryTextTest, PuttingBackTheTextFromBeforeTheLastEditPutsBackTheCursor) {
    EntryText entry = withText("abcd", 2);
    entry.type('x');
    EXPECT_EQ(entry.cursor(), 3u);
    // This equals the text from before the "x" was typed, so the cursor returns from 3 to 2
    // instead of staying at 3.
    entry.setText("abcd");
    EXPECT_EQ(entry.cursor(), 2u);
    entry.select(1, 3);
    entry.deleteForward();
    entry.setText("abcd");
    EXPECT_EQ(entry.selectionStart(), 1u);
    EXPECT_EQ(entry.selectionEnd(), 3u) << "the selection that was deleted comes back too";
    entry.setText("other text");
    EXPECT_EQ(entry.cursor(), 3u) << "any other text keeps the cursor where it is";
}

TEST(EntryTextTest, OvertypeReplacesTheCharacterUnderTheCursorEvenAtTheLimit) {
    EntryText entry = withText("abc", 1);
    entry.setLimit(3);
    entry.setInsertMode(false);
    // Replacing "b" leaves the length at 3, so a full text does not stop it.
    EXPECT_TRUE(entry.type('X'));
    EXPECT_EQ(entry.text(), "aXc");
    entry.moveTo(3, false);
    EXPECT_FALSE(entry.type('d')) << "at the end overtype adds, and the limit holds";
}

TEST(EntryTextTest, WordMovesStopAtTheStartsOfWords) {
    struct Case {
        size_t from;
        bool right;
        size_t to;
    };
    EntryText entry = withText("one two  three", 0);
    // The words start at 0, 4 and 9, and the text ends at 14. A move right skips both spaces after
    // "two" and lands on 9, while a move left from inside a word, at 6, goes to that word's start.
    for (Case c : {Case{0, true, 4}, Case{4, true, 9}, Case{9, true, 14}, Case{14, false, 9},
                   Case{9, false, 4}, Case{6, false, 4}, Case{4, false, 0}, Case{0, false, 0}}) {
        entry.moveTo(c.from, false);
        c.right ? entry.moveRight(true, false) : entry.moveLeft(true, false);
        EXPECT_EQ(entry.cursor(), c.to) << "from " << c.from << (c.right ? " right" : " left");
    }
    EXPECT_EQ(entry.wordStart(6), 4u);
    EXPECT_EQ(entry.wordEnd(5), 7u);
}

TEST(EntryTextTest, ShiftExtendsTheSelectionAndAPlainArrowCollapsesIt) {
    EntryText entry = withText("hello", 1);
    entry.moveRight(false, true);
    entry.moveRight(false, true);
    EXPECT_EQ(entry.selected(), "el");
    EXPECT_EQ(entry.anchor(), 1u);
    // The cursor stands at 3, yet a plain Left goes to the selection's start at 1, not to 2.
    entry.moveLeft(false, false);
    EXPECT_FALSE(entry.hasSelection());
    EXPECT_EQ(entry.cursor(), 1u);
    // The anchor may lie behind the cursor; the start and end are still reported in order, and a
    // plain Right collapses to the end, 4.
    entry.select(4, 2);
    EXPECT_EQ(entry.selectionStart(), 2u);
    EXPECT_EQ(entry.selectionEnd(), 4u);
    entry.moveRight(false, false);
    EXPECT_EQ(entry.cursor(), 4u);
    entry.select(99, 99);
    EXPECT_EQ(entry.cursor(), 5u) << "selections are held to the text";
}

TEST(EntryTextTest, DeletingTakesTheSelectionOrOneCharacterAndNothingAtTheEdges) {
    EntryText entry = withText("abcd", 0);
    EXPECT_FALSE(entry.deleteBackward());
    EXPECT_TRUE(entry.deleteForward());
    EXPECT_EQ(entry.text(), "bcd");
    entry.moveTo(3, false);
    EXPECT_FALSE(entry.deleteForward());
    EXPECT_TRUE(entry.deleteBackward());
    EXPECT_EQ(entry.text(), "bc");
    entry.selectAll();
    EXPECT_TRUE(entry.deleteForward());
    EXPECT_EQ(entry.text(), "");
}

}  // namespace
}  // namespace pm::controls
