/*
 * Checks how text spans are broken into lines and stacked in a fixed-width layout. A made-up
 * measure of 10 pixels per character replaces real fonts, so each expected position can be worked
 * out by hand. The tests add paragraphs first and then read back the text, the pieces, the links
 * and the heights that the layout computed.
 */
#include <gtest/gtest.h>

#include "pm/help/PanelLayout.h"

namespace pm::help {
namespace {

// Every character is 10 pixels wide; lines are 16 pixels high.
PanelLayout::TextStyle monospaced() {
    return {[](std::string_view text) { return LONG(text.size()) * 10; }, 16, 12};
}

HelpParagraph paragraph(std::vector<HelpSpan> spans, bool item = false) {
    return HelpParagraph{item, std::move(spans)};
}

TEST(PanelLayout, WrapsAfterWholeWordsAndKeepsALinkInOnePiecePerLine) {
    PanelLayout layout(210, monospaced(), monospaced());
    // The first line is 21 characters, exactly 210 pixels, so a line that is just full still fits.
    // The link starts at 8 * 10 = 80.
    layout.addParagraph(paragraph({{"see the ", 0}, {"keys of it", 7}, {" or more text", 0}}));
    EXPECT_EQ(layout.text(), "see the keys of it or\nmore text");
    const LayoutLine& first = layout.lines()[0];
    ASSERT_EQ(first.pieces.size(), 3u);
    EXPECT_EQ(first.pieces[1].text, "keys of it");
    EXPECT_EQ(first.pieces[1].x, 80);
    EXPECT_EQ(first.pieces[1].width, 100);
    EXPECT_EQ(layout.links(), std::vector<USHORT>{7});
    // The result is an index into links(), not the link's own number 7.
    EXPECT_EQ(layout.linkAt(85, 5), 0u);
    EXPECT_EQ(layout.linkAt(75, 5), std::nullopt) << "the blank before the link";
    EXPECT_EQ(layout.linkAt(85, 20), std::nullopt) << "the second line";
}

TEST(PanelLayout, ALinkThatBreaksCoversBothLines) {
    PanelLayout layout(100, monospaced(), monospaced());
    layout.addParagraph(paragraph({{"one ", 0}, {"two three four", 9}}));
    // "one two three" would need 130 pixels; "three four" fills the 100 exactly.
    EXPECT_EQ(layout.text(), "one two\nthree four");
    EXPECT_EQ(layout.linkAt(5, 20), 0u);
    EXPECT_EQ(layout.linkExtent(0), (std::pair<LONG, LONG>{0, 32}));
}

TEST(PanelLayout, AWordWiderThanTheLineIsCut) {
    PanelLayout layout(50, monospaced(), monospaced());
    layout.addParagraph(paragraph({{"ab abcdefghijkl c", 0}}));
    // Five characters fit, so the twelve letters split 5, 5 and 2, and the rest shares its line
    // with the next word.
    EXPECT_EQ(layout.text(), "ab\nabcde\nfghij\nkl c");
}

TEST(PanelLayout, TitleParagraphsAndItemsStackWithGaps) {
    PanelLayout::TextStyle title = monospaced();
    title.lineHeight = 24;
    PanelLayout layout(300, title, monospaced());
    layout.addTitle("Title");
    layout.addParagraph(paragraph({{"text", 0}}));
    layout.addParagraph(paragraph({{"item", 0}}, true));
    const auto& lines = layout.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].title);
    // Integer division makes the gap 10, so the tops are 34 and 58 and the height is 74.
    EXPECT_EQ(lines[1].top, 24 + 16 * 2 / 3);
    EXPECT_EQ(lines[2].top, lines[1].top + 16 + 8);
    EXPECT_TRUE(lines[2].bullet);
    EXPECT_EQ(lines[2].pieces[0].x, PanelLayout::kItemIndent);
    EXPECT_EQ(layout.height(), lines[2].top + 16);
}

}  // namespace
}  // namespace pm::help
