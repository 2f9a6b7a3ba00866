// Where an entry field's text goes on the screen: the white field, its sunken border when it has
// a margin, the part of the text scrolled into view, the selection in the highlight colours and
// the cursor, a bar between characters when inserting and a block over one when overtyping.
#pragma once

#include <string>

#include "pm/controls/EntryText.h"
#include "pm/controls/TextMeasure.h"
#include "pm/pmctls.h"

namespace pm::controls {

struct EntryLook {
    bool enabled = true;
    bool focused = false;
    bool cursorShown = false;
};

class EntryFieldView {
  public:
    // The border and the blank space inside it, on each side, of a field with ES_MARGIN.
    static constexpr LONG kMargin = 3;

    EntryFieldView(const RECTL& window, ULONG style);

    // The part of the window the text is drawn in.
    const RECTL& textArea() const { return textArea_; }
    // What the field shows for the text: itself, or a star per character when unreadable.
    std::string shown(const EntryText& text) const;
    // The left edge of the character at a position, as the field is scrolled now.
    LONG xOf(const TextMeasure& measure, const EntryText& text, size_t firstChar,
             size_t position) const;
    // The character boundary nearest to a point's x.
    size_t positionAt(const TextMeasure& measure, const EntryText& text, size_t firstChar,
                      LONG x) const;
    // The first character to show so that the cursor is in view and no space is wasted at the
    // right while text is scrolled off at the left.
    size_t scrolledFor(const TextMeasure& measure, const EntryText& text, size_t firstChar) const;
    // Where the cursor is drawn.
    RECTL cursorRect(const TextMeasure& measure, const EntryText& text, size_t firstChar) const;

    void paint(HPS hps, const EntryText& text, size_t firstChar, const EntryLook& look) const;

  private:
    LONG alignmentOffset(const TextMeasure& measure, const EntryText& text) const;
    void paintText(HPS hps, const TextMeasure& measure, const EntryText& text, size_t firstChar,
                   const EntryLook& look) const;
    void paintRun(HPS hps, const std::string& shown, size_t from, size_t to, LONG x, LONG fore,
                  LONG back, bool halftone) const;

    RECTL window_;
    RECTL textArea_;
    ULONG style_;
};

}  // namespace pm::controls
