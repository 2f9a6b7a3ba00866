/*
 * Works out where the characters of a one-line field stand and paints them. It keeps no text or
 * scroll state: the caller passes the text and the first visible character each time, and
 * scrolledFor returns the position the caller should keep. Painting, hit testing and the cursor
 * rectangle share the same alignment offset and the same shown text, so a click lands on the
 * character that is seen there.
 */
#include "pm/controls/EntryFieldView.h"

#include <algorithm>

#include "pm/controls/ControlLook.h"

namespace pm::controls {

namespace {

constexpr LONG kCursorWidth = 2;

}  // namespace

// window_ stays whole for the background and the border; text, selection and cursor keep to
// textArea_.
EntryFieldView::EntryFieldView(const RECTL& window, ULONG style)
    : window_(window), textArea_(window), style_(style) {
    if (style & ES_MARGIN) textArea_ = inset(window, kMargin);
}

std::string EntryFieldView::shown(const EntryText& text) const {
    // One star per character keeps positions the same as in the real text, so cursor and selection
    // need no translation.
    if (style_ & ES_UNREADABLE) return std::string(text.text().size(), '*');
    return text.text();
}

// A text shorter than the field sits left, centred or right as the style says.
LONG EntryFieldView::alignmentOffset(const TextMeasure& measure, const EntryText& text) const {
    // The cursor's width is set aside so that it still fits after the last character. In an area
    // 100 wide, a text of 60 leaves 38: right-aligned it starts at 38, centred at 19.
    LONG room = textArea_.xRight - textArea_.xLeft - kCursorWidth - measure.width(shown(text));
    if (room <= 0) return 0;
    if (style_ & ES_RIGHT) return room;
    if (style_ & ES_CENTER) return room / 2;
    return 0;
}

LONG EntryFieldView::xOf(const TextMeasure& measure, const EntryText& text, size_t firstChar,
                         size_t position) const {
    std::string all = shown(text);
    LONG x = textArea_.xLeft + alignmentOffset(measure, text);
    // A position scrolled out on the left gets an x before the text's start, found by subtracting
    // the width between the two.
    if (position >= firstChar)
        return x + measure.width(std::string_view(all).substr(firstChar, position - firstChar));
    return x - measure.width(std::string_view(all).substr(position, firstChar - position));
}

size_t EntryFieldView::positionAt(const TextMeasure& measure, const EntryText& text,
                                  size_t firstChar, LONG x) const {
    std::string all = shown(text);
    LONG left = textArea_.xLeft + alignmentOffset(measure, text);
    if (x < left) {
        // Left of the visible text: the pointer reaches back one character at a time.
        return firstChar > 0 ? firstChar - 1 : 0;
    }
    // The substring begins at firstChar, so the boundary found is relative to it and firstChar is
    // added back.
    return firstChar + measure.nearestBoundary(std::string_view(all).substr(firstChar), x - left);
}

size_t EntryFieldView::scrolledFor(const TextMeasure& measure, const EntryText& text,
                                   size_t firstChar) const {
    std::string all = shown(text);
    std::string_view view = all;
    LONG room = textArea_.xRight - textArea_.xLeft - kCursorWidth;
    size_t cursor = text.cursor();
    // A cursor left of the view becomes the first visible character. Otherwise the view advances
    // until the cursor fits, then moves back while the whole rest of the text fits, so deleting at
    // the end leaves no needless gap. With characters 10 wide and room for 48, a cursor at 9 moves
    // the start from 2 to 5.
    firstChar = std::min(firstChar, cursor);
    while (firstChar < cursor && measure.width(view.substr(firstChar, cursor - firstChar)) > room)
        ++firstChar;
    while (firstChar > 0 && measure.width(view.substr(firstChar - 1)) <= room) --firstChar;
    return firstChar;
}

RECTL EntryFieldView::cursorRect(const TextMeasure& measure, const EntryText& text,
                                 size_t firstChar) const {
    LONG x = xOf(measure, text, firstChar, text.cursor());
    LONG height = measure.lineHeight();
    LONG bottom = textArea_.yBottom + (textArea_.yTop - textArea_.yBottom - height) / 2;
    LONG width = kCursorWidth;
    // In overtype mode the cursor covers the character to be replaced; at the end of the text
    // there is none, so the thin bar stays.
    if (!text.insertMode() && text.cursor() < text.text().size()) {
        width = measure.advance(static_cast<unsigned char>(shown(text)[text.cursor()]));
    }
    // A line taller than the area would put the cursor over the border, so it is cut to the area.
    return {x, std::max(bottom, textArea_.yBottom), std::min(x + width, textArea_.xRight),
            std::min(bottom + height, textArea_.yTop)};
}

void EntryFieldView::paint(HPS hps, const EntryText& text, size_t firstChar,
                           const EntryLook& look) const {
    ControlLook(hps).fill(window_, SYSCLR_ENTRYFIELD);
    TextMeasure measure(hps);
    if (measure.valid()) paintText(hps, measure, text, firstChar, look);
    if (style_ & ES_MARGIN) ControlLook(hps).fieldBorder(window_);
    // Inverting comes last, over finished text, so a character under a wide cursor stays readable.
    if (look.focused && look.cursorShown && measure.valid()) {
        RECTL cursor = cursorRect(measure, text, firstChar);
        WinInvertRect(hps, &cursor);
    }
}

// The text before, inside and after the selection is drawn in three runs; only characters that
// fit wholly in the field show.
void EntryFieldView::paintText(HPS hps, const TextMeasure& measure, const EntryText& text,
                               size_t firstChar, const EntryLook& look) const {
    std::string all = shown(text);
    // Without the focus both ends are set to the text's end, so the first run draws everything and
    // the other two are empty.
    bool selecting = look.focused && text.hasSelection();
    // Both ends are held at or after firstChar. With firstChar 5, a selection of 2 to 8 is drawn
    // as 5 to 8, and one of 1 to 3 becomes empty, leaving the last run to draw from 5.
    size_t start = selecting ? std::max(text.selectionStart(), firstChar) : all.size();
    size_t end = selecting ? std::max(text.selectionEnd(), firstChar) : all.size();
    LONG x = xOf(measure, text, firstChar, firstChar);
    bool halftone = !look.enabled;
    paintRun(hps, all, firstChar, start, x, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD, halftone);
    x += measure.width(std::string_view(all).substr(firstChar, start - firstChar));
    LONG selectedWidth = measure.width(std::string_view(all).substr(start, end - start));
    if (end > start) {
        // The band stops at the text area's edge, so a long selection does not paint over the
        // margin.
        RECTL band{x, textArea_.yBottom, std::min(x + selectedWidth, textArea_.xRight),
                   textArea_.yTop};
        ControlLook(hps).fill(band, SYSCLR_HILITEBACKGROUND);
        paintRun(hps, all, start, end, x, SYSCLR_HILITEFOREGROUND, SYSCLR_HILITEBACKGROUND,
                 halftone);
    }
    paintRun(hps, all, end, all.size(), x + selectedWidth, SYSCLR_WINDOWTEXT, SYSCLR_ENTRYFIELD,
             halftone);
}

void EntryFieldView::paintRun(HPS hps, const std::string& shown, size_t from, size_t to, LONG x,
                              LONG fore, LONG back, bool halftone) const {
    // Skips empty runs, which paintText passes freely, and runs that would start beyond the right
    // edge.
    if (to <= from || x >= textArea_.xRight) return;
    RECTL area{x, textArea_.yBottom, textArea_.xRight, textArea_.yTop};
    WinDrawText(hps, LONG(to - from), shown.data() + from, &area, fore, back,
                DT_LEFT | DT_VCENTER | (halftone ? DT_HALFTONE : 0));
}

}  // namespace pm::controls
