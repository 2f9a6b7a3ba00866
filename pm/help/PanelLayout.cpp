/*
 * Breaks text into lines from top to bottom. wordsOf cuts a paragraph into words and numbers its
 * links, flow opens a line and feeds the words to place, and place adds each to the last line or
 * has startLine open another. Text is appended in call order, so the title must be added before
 * the paragraphs. bottom_ and gap_ carry the position from one call to the next.
 */
#include "pm/help/PanelLayout.h"

#include <algorithm>

namespace pm::help {

PanelLayout::PanelLayout(LONG width, TextStyle title, TextStyle body)
    : width_(std::max<LONG>(width, 1)), title_(std::move(title)), body_(std::move(body)) {}

void PanelLayout::addTitle(std::string_view title) {
    HelpParagraph paragraph{false, {HelpSpan{std::string(title), 0}}};
    flow(wordsOf(paragraph), title_, 0, true);
    gap_ = body_.lineHeight * 2 / 3;
}

void PanelLayout::addParagraph(const HelpParagraph& paragraph) {
    std::vector<Word> words = wordsOf(paragraph);
    // flow would open a line even for no words.
    if (words.empty()) return;
    LONG indent = paragraph.listItem ? std::min(kItemIndent, width_ / 2) : 0;
    size_t first = lines_.size();
    flow(words, body_, indent, false);
    if (paragraph.listItem && first < lines_.size()) lines_[first].bullet = true;
    gap_ = paragraph.listItem ? body_.lineHeight / 4 : body_.lineHeight / 2;
}

// Blanks separate words; a run of them counts once, and a link's words stay its own.
std::vector<PanelLayout::Word> PanelLayout::wordsOf(const HelpParagraph& paragraph) {
    std::vector<Word> words;
    // Kept across spans, so a blank that ends plain text still separates it from the link after
    // it.
    bool space = false;
    for (const HelpSpan& span : paragraph.spans) {
        int link = -1;
        if (span.target != 0) {
            // The index counts links over the whole panel, so two links to the same target stay
            // apart.
            link = int(links_.size());
            links_.push_back(span.target);
        }
        std::string_view text = span.text;
        while (!text.empty()) {
            if (text.front() == ' ') {
                space = true;
                text.remove_prefix(1);
                continue;
            }
            size_t end = std::min(text.find(' '), text.size());
            words.push_back(Word{std::string(text.substr(0, end)), link, space && !words.empty()});
            space = false;
            text.remove_prefix(end);
        }
    }
    return words;
}

void PanelLayout::flow(const std::vector<Word>& words, const TextStyle& style, LONG indent,
                       bool title) {
    startLine(style, title);
    for (const Word& word : words) {
        LONG room = width_ - indent;
        std::string_view rest = word.text;
        bool space = word.spaceBefore;
        // A word wider than a whole line is cut where the line ends.
        while (style.measure(rest) > room) {
            if (!lines_.back().pieces.empty()) startLine(style, title);
            // At least one character is taken, or a room narrower than a character would loop for
            // ever. With 8 per character and room for 100, a word of 30 is cut into 12, 12 and 6.
            size_t take = std::max<size_t>(fitting(rest, room, style), 1);
            place(std::string(rest.substr(0, take)), word.link, false, style, indent, title);
            rest.remove_prefix(take);
            space = false;
            if (!rest.empty()) startLine(style, title);
        }
        if (!rest.empty()) place(std::string(rest), word.link, space, style, indent, title);
    }
}

void PanelLayout::place(const std::string& text, int link, bool space, const TextStyle& style,
                        LONG indent, bool title) {
    LayoutLine* line = &lines_.back();
    LONG spaceWidth = space && !line->pieces.empty() ? style.measure(" ") : 0;
    LONG end = line->pieces.empty() ? indent : line->pieces.back().x + line->pieces.back().width;
    if (!line->pieces.empty() && end + spaceWidth + style.measure(text) > width_) {
        startLine(style, title);
        // startLine may move the lines in memory, so the pointer is taken again. The blank is
        // dropped at the break.
        line = &lines_.back();
        end = indent;
        spaceWidth = 0;
    }
    // Neighbouring words of one link, or of plain text, join into one piece, measured again as a
    // whole. A blank before a link stays outside its piece, so it is neither underlined nor
    // clickable.
    if (!line->pieces.empty() && line->pieces.back().link == link) {
        LayoutPiece& piece = line->pieces.back();
        piece.text += (spaceWidth ? " " : "") + text;
        piece.width = style.measure(piece.text);
        return;
    }
    line->pieces.push_back(LayoutPiece{end + spaceWidth, style.measure(text), text, link});
}

void PanelLayout::startLine(const TextStyle& style, bool title) {
    // The gap counts once, before a paragraph's first line: bottom_ 40, gap_ 8 and height 16 give
    // top 48 and bottom_ 64.
    LONG top = bottom_ + gap_;
    gap_ = 0;
    bottom_ = top + style.lineHeight;
    lines_.push_back(LayoutLine{top, style.lineHeight, style.ascent, title, false, {}});
}

size_t PanelLayout::fitting(std::string_view text, LONG width, const TextStyle& style) const {
    size_t fits = 0;
    while (fits < text.size() && style.measure(text.substr(0, fits + 1)) <= width) ++fits;
    return fits;
}

std::optional<size_t> PanelLayout::linkAt(LONG x, LONG y) const {
    for (const LayoutLine& line : lines_) {
        // The far edge is left out, here and across, so a point where two lines or pieces touch
        // belongs to one of them.
        if (y < line.top || y >= line.top + line.height) continue;
        for (const LayoutPiece& piece : line.pieces) {
            if (piece.link >= 0 && x >= piece.x && x < piece.x + piece.width)
                return size_t(piece.link);
        }
    }
    return std::nullopt;
}

std::pair<LONG, LONG> PanelLayout::linkExtent(size_t link) const {
    LONG top = -1, bottom = -1;
    for (const LayoutLine& line : lines_) {
        for (const LayoutPiece& piece : line.pieces) {
            if (piece.link != int(link)) continue;
            if (top < 0) top = line.top;
            bottom = line.top + line.height;
        }
    }
    // A link without words has no piece and gives 0, 0.
    return {std::max<LONG>(top, 0), std::max<LONG>(bottom, 0)};
}

std::string PanelLayout::text() const {
    std::string all;
    for (const LayoutLine& line : lines_) {
        if (!all.empty()) all += '\n';
        if (line.bullet) all += "- ";
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const LayoutPiece& piece = line.pieces[i];
            // Pieces hold no blank at their ends, so a gap between two of them shows where one
            // was.
            if (i > 0 && piece.x > line.pieces[i - 1].x + line.pieces[i - 1].width) all += ' ';
            all += piece.text;
        }
    }
    return all;
}

}  // namespace pm::help
