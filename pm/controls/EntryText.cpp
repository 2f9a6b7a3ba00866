/*
 * Keeps an edited text with an anchor and a cursor, both offsets between 0 and the text's length;
 * the span between them is the selection. Typing and deleting go through replaceSelection, except
 * for overtyping one character, which writes in place. Both ways store a snapshot before changing
 * the text. The next setText compares its text with that snapshot and then drops it.
 */
#include "pm/controls/EntryText.h"

#include <algorithm>

namespace pm::controls {

namespace {

bool isWordCharacter(char c) {
    return c != ' ' && c != '\t';
}

}  // namespace

std::string_view EntryText::selected() const {
    return std::string_view(text_).substr(selectionStart(), selectionEnd() - selectionStart());
}

void EntryText::setText(std::string_view text) {
    // Must be worked out before the assignment overwrites the old text. With the cursor at 1 in
    // "abc", typing x gives "axbc" and cursor 2; setting "abc" again returns the cursor to 1,
    // where clamping alone would leave it at 2.
    bool putBack = beforeLastEdit_ && beforeLastEdit_->text == text && text_ != text;
    text_.assign(text);
    if (putBack) {
        select(beforeLastEdit_->anchor, beforeLastEdit_->cursor);
    } else {
        select(anchor_, cursor_);
    }
    beforeLastEdit_.reset();
}

void EntryText::select(size_t anchor, size_t cursor) {
    anchor_ = std::min(anchor, text_.size());
    cursor_ = std::min(cursor, text_.size());
}

void EntryText::moveTo(size_t position, bool extend) {
    cursor_ = std::min(position, text_.size());
    if (!extend) anchor_ = cursor_;
}

// Without Shift an arrow first collapses a selection to the side it points to.
void EntryText::moveLeft(bool byWord, bool extend) {
    if (!extend && hasSelection() && !byWord) return moveTo(selectionStart(), false);
    moveTo(byWord ? previousWord(cursor_) : (cursor_ > 0 ? cursor_ - 1 : 0), extend);
}

void EntryText::moveRight(bool byWord, bool extend) {
    if (!extend && hasSelection() && !byWord) return moveTo(selectionEnd(), false);
    moveTo(byWord ? nextWord(cursor_) : cursor_ + 1, extend);
}

size_t EntryText::previousWord(size_t position) const {
    while (position > 0 && !isWordCharacter(text_[position - 1])) --position;
    return wordStart(position);
}

size_t EntryText::nextWord(size_t position) const {
    while (position < text_.size() && isWordCharacter(text_[position])) ++position;
    while (position < text_.size() && !isWordCharacter(text_[position])) ++position;
    return position;
}

size_t EntryText::wordStart(size_t position) const {
    position = std::min(position, text_.size());
    while (position > 0 && isWordCharacter(text_[position - 1])) --position;
    return position;
}

size_t EntryText::wordEnd(size_t position) const {
    position = std::min(position, text_.size());
    while (position < text_.size() && isWordCharacter(text_[position])) ++position;
    return position;
}

// Selected characters count as free because the edit removes them: limit 32, length 30 and 4
// selected leave 6. A text set by the program can exceed the limit, and the test keeps the
// unsigned subtraction from wrapping.
size_t EntryText::room() const {
    size_t kept = text_.size() - (selectionEnd() - selectionStart());
    return kept >= limit_ ? 0 : limit_ - kept;
}

bool EntryText::type(char character) {
    // Overtyping keeps the length, so the limit is not consulted. At the end of the text, or with
    // a selection, the character is inserted as usual.
    if (!insertMode_ && !hasSelection() && cursor_ < text_.size()) {
        rememberBeforeEdit();
        text_[cursor_] = character;
        moveTo(cursor_ + 1, false);
        return true;
    }
    return replaceSelection(std::string_view(&character, 1));
}

bool EntryText::replaceSelection(std::string_view text) {
    size_t fits = std::min(text.size(), room());
    // A refused edit leaves before the snapshot is taken, so the selection and the earlier
    // snapshot survive.
    if (fits == 0 && !text.empty()) return false;
    size_t start = selectionStart();
    rememberBeforeEdit();
    text_.replace(start, selectionEnd() - start, text.substr(0, fits));
    moveTo(start + fits, false);
    return fits == text.size();
}

bool EntryText::deleteBackward() {
    if (!hasSelection()) {
        if (cursor_ == 0) return false;
        anchor_ = cursor_ - 1;
    }
    // An empty replacement passes the limit check even when the text is over its limit, so the
    // result needs no test.
    replaceSelection({});
    return true;
}

bool EntryText::deleteForward() {
    if (!hasSelection()) {
        if (cursor_ >= text_.size()) return false;
        anchor_ = cursor_ + 1;
    }
    replaceSelection({});
    return true;
}

}  // namespace pm::controls
