// A panel laid out for a width: its title and paragraphs broken into lines after the last whole
// word that fits (inside a word only when the word alone is wider), each line a row of pieces of
// plain or link text at their places. Places are measured from the top left of the content, y
// downwards, so that the layout does not change as the window scrolls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/help/HelpLibrary.h"

namespace pm::help {

struct LayoutPiece {
    LONG x = 0;
    LONG width = 0;
    std::string text;
    int link = -1;  // the index of the link the piece belongs to, -1 for plain text
};

struct LayoutLine {
    LONG top = 0;
    LONG height = 0;
    LONG ascent = 0;
    bool title = false;
    bool bullet = false;  // the first line of a list item
    std::vector<LayoutPiece> pieces;
};

class PanelLayout {
  public:
    using Measure = std::function<LONG(std::string_view)>;
    struct TextStyle {
        Measure measure;
        LONG lineHeight = 0;
        LONG ascent = 0;
    };
    // List items' text starts this far in; their bullet sits before it.
    static constexpr LONG kItemIndent = 18;
    static constexpr LONG kBulletX = 6;

    PanelLayout(LONG width, TextStyle title, TextStyle body);

    void addTitle(std::string_view title);
    void addParagraph(const HelpParagraph& paragraph);

    const std::vector<LayoutLine>& lines() const { return lines_; }
    LONG height() const { return bottom_; }
    // The panel each link leads to, in the order the links appear.
    const std::vector<USHORT>& links() const { return links_; }
    std::optional<size_t> linkAt(LONG x, LONG y) const;
    // The top and bottom of the lines the link covers.
    std::pair<LONG, LONG> linkExtent(size_t link) const;
    // The text as laid out, one line per line.
    std::string text() const;

  private:
    struct Word {
        std::string text;
        int link = -1;
        bool spaceBefore = false;
    };

    std::vector<Word> wordsOf(const HelpParagraph& paragraph);
    void flow(const std::vector<Word>& words, const TextStyle& style, LONG indent, bool title);
    void place(const std::string& text, int link, bool space, const TextStyle& style, LONG indent,
               bool title);
    void startLine(const TextStyle& style, bool title);
    size_t fitting(std::string_view text, LONG width, const TextStyle& style) const;

    LONG width_;
    TextStyle title_;
    TextStyle body_;
    std::vector<LayoutLine> lines_;
    std::vector<USHORT> links_;
    LONG bottom_ = 0;  // of the last line
    LONG gap_ = 0;     // between the last line and the next paragraph
};

}  // namespace pm::help
