/*
 * Applies edits to the text store and keeps the selection, undo runs and pending damage in step
 * with it. Typing, removing and setting text go through replace, which checks the limit, picks the
 * undo mode and notes the damage; afterEdit then places the cursor and records the run. import,
 * undo and changeAll work on the store directly, so they do this bookkeeping themselves and end
 * the run when they change the text. Damage gathers until takeDamage hands it over and clears it.
 */
#include "pm/controls/MleDocument.h"

namespace pm::controls {

namespace {

// A CR LF pair in given text is one break, so one insertion point.
int64_t positionsIn(std::string_view text) {
    // "a\r\nb" has four bytes and one pair, so three positions.
    int64_t pairs = 0;
    for (size_t i = 1; i < text.size(); ++i) pairs += text[i - 1] == '\r' && text[i] == '\n';
    return static_cast<int64_t>(text.size()) - pairs;
}

}  // namespace

void MleDocument::select(int64_t anchor, int64_t cursor) {
    selection_ = {clamp(anchor), clamp(cursor)};
    run_ = {};
}

void MleDocument::setUndoEnabled(bool enabled) {
    undoEnabled_ = enabled;
    if (!enabled) store_.clearUndo();
}

int64_t MleDocument::limit() const {
    return textLimit_ < 0 ? kMaxLength : std::min<int64_t>(textLimit_, kMaxLength);
}

bool MleDocument::fits(int64_t removed, int64_t added) const {
    int64_t after = length() - removed + added;
    // An edit that does not lengthen the text passes even when the text is already over a limit
    // lowered later: at length 15 with limit 10, replacing 3 characters by 2 gives 14 and is
    // allowed.
    return after <= length() || after <= limit();
}

MleEditResult MleDocument::replace(int64_t from, int64_t to, std::string_view text, bool joinRun) {
    if (from == to && text.empty()) return MleEditResult::Unchanged;
    if (!fits(to - from, positionsIn(text))) return MleEditResult::TooLong;
    // Must be worked out before the store changes, since the lines of `from` and `to` are those of
    // the old text. The line count alone would miss a break replaced by another break, which
    // leaves the count equal but touches two lines.
    bool manyLines = text.find('\n') != std::string_view::npos ||
                     (to > from && store_.lineOfPosition(to) != store_.lineOfPosition(from));
    int64_t linesBefore = lineCount();
    auto mode = joinRun ? text::UndoMode::JoinPrevious : text::UndoMode::NewStep;
    if (!store_.replace(from, to, text, mode)) return MleEditResult::OutOfMemory;
    noteDamage(from, manyLines || lineCount() != linesBefore, to - from, positionsIn(text));
    changed_ = true;
    if (!undoEnabled_) store_.clearUndo();
    return MleEditResult::Done;
}

void MleDocument::afterEdit(MleEditKind kind, int64_t cursor) {
    selection_ = {cursor, cursor};
    run_ = {kind, cursor};
}

MleEditResult MleDocument::typeText(std::string_view text, MleEditKind kind, bool overtype) {
    if (readOnly_) return MleEditResult::ReadOnly;
    int64_t from = selection_.min();
    int64_t to = selection_.max();
    // Overtyping widens the range by one character only in front of the line's end, so typing
    // there inserts and the break stays.
    if (overtype && from == to && !text.empty() && to < store_.lineEnd(store_.lineOfPosition(to)))
        ++to;
    // Typing joins the previous undo step only where the last typing left the cursor; a selection
    // or a moved cursor starts a new step.
    bool join = kind == MleEditKind::Typing && run_.kind == kind && selection_.empty() &&
                from == run_.cursor;
    int64_t lengthBefore = length();
    MleEditResult result = replace(from, to, text, join);
    // Growth is taken from the store's length, so a CR LF in the text moves the cursor by one.
    // Replacing [2, 5) by four positions grows the text by 1 and puts the cursor at 5 + 1 = 6.
    if (result == MleEditResult::Done) afterEdit(kind, to + (length() - lengthBefore));
    return result;
}

MleEditResult MleDocument::removeSelection() {
    return removeRange(selection_.min(), selection_.max(), MleEditKind::Other);
}

MleEditResult MleDocument::removeRange(int64_t from, int64_t to, MleEditKind kind) {
    if (readOnly_) return MleEditResult::ReadOnly;
    from = clamp(from);
    // A reversed range becomes an empty one, which replace answers with Unchanged.
    to = std::max(from, clamp(to));
    // Backspace removes the range that ends at the run's cursor, Delete the one that starts there;
    // either continues the same run.
    bool join = kind == MleEditKind::Deleting && run_.kind == kind &&
                (to == run_.cursor || from == run_.cursor);
    MleEditResult result = replace(from, to, {}, join);
    if (result == MleEditResult::Done) afterEdit(kind, from);
    return result;
}

MleEditResult MleDocument::setText(std::string_view text) {
    // Positions never outnumber bytes: a text cut to the limit in bytes fits.
    if (!fits(length(), positionsIn(text))) text = text.substr(0, static_cast<size_t>(limit()));
    MleEditResult result = replace(0, length(), text, false);
    if (result == MleEditResult::Done) afterEdit(MleEditKind::Other, 0);
    return result;
}

MleImport MleDocument::import(int64_t position, std::string_view bytes) {
    if (position < 0) position = selection_.cursor;
    if (position > length()) return {};
    // Positions never outnumber bytes, so cutting the bytes to the room left keeps the limit.
    auto room = static_cast<size_t>(std::max<int64_t>(0, limit() - length()));
    // With limit 10 and length 8, five bytes are cut to two and the outcome is marked truncated.
    MleImport outcome{MleEditResult::Unchanged, position, std::min(bytes.size(), room)};
    outcome.truncated = outcome.bytes < bytes.size();
    if (outcome.bytes == 0) return outcome;
    int64_t linesBefore = lineCount();
    int64_t lengthBefore = length();
    // A lone CR in front joins an LF at the chunk's start into one break.
    bool joinsBreak = position > 0 && bytes.front() == '\n' && store_.charAt(position - 1) == '\r';
    int64_t damaged = joinsBreak ? position - 1 : position;
    int64_t next = store_.importChunk(position, bytes.substr(0, outcome.bytes));
    if (next < 0) return {MleEditResult::OutOfMemory, position, 0};
    int64_t grown = length() - lengthBefore;
    // An end of the selection exactly at the insertion point stays in front of the new text:
    // importing 3 positions at 4 leaves 4 alone and moves 5 to 8.
    auto shifted = [&](int64_t at) { return at > position ? at + grown : at; };
    selection_ = {clamp(shifted(selection_.anchor)), clamp(shifted(selection_.cursor))};
    run_ = {};
    // When a CR was joined, the damage starts at that CR and counts it on both sides: "\nab"
    // behind a lone CR at 0 replaces 1 position by 3.
    noteDamage(damaged, lineCount() != linesBefore, position - damaged, position - damaged + grown);
    changed_ = true;
    if (!undoEnabled_) store_.clearUndo();
    outcome.result = MleEditResult::Done;
    outcome.next = next;
    return outcome;
}

bool MleDocument::undo() {
    std::optional<text::TextRange> restored = store_.undo();
    if (!restored) return false;
    selection_ = {clamp(restored->from), clamp(restored->to)};
    run_ = {};
    noteDamage(restored->from, true);
    changed_ = true;
    return true;
}

void MleDocument::resetUndo() {
    store_.clearUndo();
    run_ = {};
}

text::ChangeAllResult MleDocument::changeAll(std::string_view pattern, std::string_view replacement,
                                             int64_t from, int64_t stop, bool caseSensitive) {
    if (readOnly_) return {};
    int64_t lengthBefore = length();
    text::ChangeAllResult result =
        store_.changeAll(pattern, replacement, from, stop, caseSensitive);
    if (result.count == 0) return result;
    // How much the text grows is known only once every match is replaced: a change that
    // breaks the limit is taken back whole.
    if (length() > lengthBefore && length() > limit()) {
        store_.undo();
        return {};
    }
    selection_ = {clamp(selection_.anchor), clamp(selection_.cursor)};
    run_ = {};
    noteDamage(from, true);
    changed_ = true;
    if (!undoEnabled_) store_.clearUndo();
    return result;
}

void MleDocument::noteDamage(int64_t from, bool toEnd, int64_t removed, int64_t inserted) {
    if (!damage_) {
        damage_ = MleDamage{from, toEnd, removed, inserted};
        // The second edit's positions refer to a text the first one already changed, so the counts
        // can't be combined and are dropped; damage at 20 and then at 5 becomes 5 to the end.
        return;
    }
    // Two edits before the window looked: everything from the first one down is redrawn.
    damage_ = MleDamage{std::min(damage_->from, from), true};
}

std::optional<MleDamage> MleDocument::takeDamage() {
    std::optional<MleDamage> damage = damage_;
    damage_.reset();
    return damage;
}

}  // namespace pm::controls
