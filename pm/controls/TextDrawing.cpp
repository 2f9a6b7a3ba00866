/*
 * Draws or measures one line of a text for WinDrawText(), which checks the arguments and makes a
 * TextDrawing for that single call. draw() finds the line end, lets breakLine() shorten the line
 * and origin() place it, then hands it to paint() and decorate(). Two counts must be kept apart:
 * characters shown, which index the displayed text, and characters consumed, which index the
 * caller's text. The text is only viewed, so it must stay alive during the call.
 */
#include "pm/controls/TextDrawing.h"

#include "pm/controls/ControlLook.h"

namespace pm::controls {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the text's first line, without its line end.
size_t lineLength(std::string_view text) {
    size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text.size() : end;
}

// Counts "\r\n" as one line end of two characters and a lone "\r" or "\n" as one. The position
// must be where lineLength() stopped, since any other character there would be counted as a line
// end too.
size_t lineEndLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    return text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
}

}  // namespace

TextDrawing::TextDrawing(HPS hps, std::string_view text, ULONG flags)
    : hps_(hps), text_(text), flags_(flags), measure_(hps) {}

TextDrawing::Line TextDrawing::breakLine(const MnemonicText& line, size_t lineEnd,
                                         LONG width) const {
    const std::string& shown = line.shown();
    if (!(flags_ & DT_WORDBREAK) || measure_.width(shown) <= width) return {shown.size(), lineEnd};
    // Take "one two three" where nine characters fit: cut goes back from 9 to 8, the start of
    // "three", next stays 8, and shownEnd drops the blank to give 7. The line shows "one two" and
    // the next call starts at "three".
    size_t fits = measure_.fitting(shown, width);
    size_t cut = fits;
    while (cut > 0 && !isBlank(shown[cut]) && !isBlank(shown[cut - 1])) --cut;
    // A word longer than the line is broken where the line is full, so that every call makes
    // progress.
    if (cut == 0) cut = fits > 0 ? fits : 1;
    size_t next = cut;
    while (next < shown.size() && isBlank(shown[next])) ++next;
    size_t shownEnd = cut;
    while (shownEnd > 0 && isBlank(shown[shownEnd - 1])) --shownEnd;
    // If only blanks were left, the line end is used up as well, so that no empty line follows.
    // Otherwise the count is converted from displayed characters to those of the caller's text.
    return {shownEnd, next >= shown.size() ? lineEnd : line.markedLength(next)};
}

// Answers where the baseline starts, not a corner of the text. DT_RIGHT wins over DT_CENTER, and
// DT_BOTTOM over DT_VCENTER.
POINTL TextDrawing::origin(const RECTL& rect, LONG width) const {
    LONG x = rect.xLeft;
    if (flags_ & DT_RIGHT) {
        x = rect.xRight - width;
    } else if (flags_ & DT_CENTER) {
        x = rect.xLeft + (rect.xRight - rect.xLeft - width) / 2;
    }
    LONG leading = (flags_ & DT_EXTERNALLEADING) ? measure_.externalLeading() : 0;
    LONG height = measure_.lineHeight() + leading;
    LONG y = rect.yTop - leading - measure_.ascent();
    if (flags_ & DT_BOTTOM) {
        y = rect.yBottom + measure_.descent();
    } else if (flags_ & DT_VCENTER) {
        // In a rectangle from 0 to 40 with ascent 12, descent 4 and no leading, the baseline is at
        // 12 + 4 = 16 and the text covers 12 to 28.
        y = rect.yBottom + (rect.yTop - rect.yBottom - height) / 2 + measure_.descent();
    }
    return {x, y};
}

LONG TextDrawing::draw(RECTL& rect, LONG foreground, LONG background) {
    if (!measure_.valid()) return 0;
    size_t length = lineLength(text_);
    size_t lineEnd = length + lineEndLength(text_, length);
    MnemonicText line(text_.substr(0, length), (flags_ & DT_MNEMONIC) != 0);
    Line cut = breakLine(line, lineEnd, rect.xRight - rect.xLeft);
    std::string_view shown = std::string_view(line.shown()).substr(0, cut.shown);
    LONG width = measure_.width(shown);
    POINTL at = origin(rect, width);
    if (flags_ & DT_QUERYEXTENT) {
        rect = {at.x, at.y - measure_.descent(), at.x + width, at.y + measure_.ascent()};
        return LONG(cut.consumed);
    }
    // The presentation space's own colours replace the ones passed in.
    if (flags_ & DT_TEXTATTRS) {
        foreground = GpiQueryColor(hps_);
        background = GpiQueryBackColor(hps_);
    }
    if (flags_ & DT_ERASERECT) ControlLook(hps_).fill(rect, background);
    paint(rect, line, cut.shown, at, foreground);
    if (flags_ & DT_HALFTONE) {
        ControlLook(hps_).halftone(
            {at.x, at.y - measure_.descent(), at.x + width, at.y + measure_.ascent()}, background);
    }
    return LONG(cut.consumed);
}

// Only characters wholly inside the rectangle are drawn, so that text never spills over a
// control's border.
void TextDrawing::paint(const RECTL& rect, const MnemonicText& line, size_t shown, POINTL at,
                        LONG color) const {
    std::string_view text = std::string_view(line.shown()).substr(0, shown);
    size_t first = 0;
    LONG x = at.x;
    // Text that is wider than the rectangle can start left of it when centred or right-aligned.
    // With the edge at 10, a start at 4 and advances of 5, x goes to 9 and then 14, so two
    // characters are skipped.
    while (first < text.size() && x < rect.xLeft)
        x += measure_.advance(static_cast<unsigned char>(text[first++]));
    size_t count = measure_.fitting(text.substr(first), rect.xRight - x);
    LONG oldColor = GpiQueryColor(hps_);
    LONG oldBackMix = GpiQueryBackMix(hps_);
    GpiSetColor(hps_, color);
    GpiSetBackMix(hps_, BM_LEAVEALONE);
    POINTL start{x, at.y};
    if (count > 0) GpiCharStringAt(hps_, &start, LONG(count), text.data() + first);
    // This must come before the old colour is restored, because its lines are drawn in the current
    // colour.
    decorate(line, shown, at);
    GpiSetBackMix(hps_, oldBackMix);
    GpiSetColor(hps_, oldColor);
}

void TextDrawing::decorate(const MnemonicText& line, size_t shown, POINTL at) const {
    std::string_view text = std::string_view(line.shown()).substr(0, shown);
    auto underline = [&](LONG from, LONG to, LONG y) {
        if (to <= from) return;
        // GpiLine draws its end point too, so a line from 10 to 15 ends at pixel 14.
        POINTL a{from, y}, b{to - 1, y};
        GpiMove(hps_, &a);
        GpiLine(hps_, &b);
    };
    LONG width = measure_.width(text);
    if (flags_ & DT_UNDERSCORE) underline(at.x, at.x + width, at.y - 1);
    if (flags_ & DT_STRIKEOUT) underline(at.x, at.x + width, at.y + measure_.ascent() / 3);
    // A mnemonic beyond the cut belongs to a later line and gets no underline here.
    if (auto letter = line.underlined(); letter && *letter < shown) {
        LONG from = at.x + measure_.width(text.substr(0, *letter));
        underline(from, from + measure_.advance(static_cast<unsigned char>(text[*letter])),
                  at.y - 1);
    }
}

}  // namespace pm::controls

LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                 ULONG flCmd) {
    // A length of -1 means that the text ends at its zero byte; anything lower is refused.
    if (!lpchText || !prcl || cchText < -1) return 0;
    std::string_view text =
        cchText == -1 ? std::string_view(lpchText) : std::string_view(lpchText, size_t(cchText));
    if (text.empty()) return 0;
    return pm::controls::TextDrawing(hps, text, flCmd).draw(*prcl, clrFore, clrBack);
}
