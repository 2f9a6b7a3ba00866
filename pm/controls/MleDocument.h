// The multi-line editor's text with its selection, changed flag, text limit and undo runs: every
// edit of the control goes through here, so that the rules (limit, read-only, where the cursor
// ends up, which edits make one undo step) hold whoever asks for the edit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "pm/pmdef.h"
#include "pm/text/TextStore.h"

namespace pm::controls {

struct MleSelection {
    int64_t anchor = 0;
    int64_t cursor = 0;

    int64_t min() const { return std::min(anchor, cursor); }
    int64_t max() const { return std::max(anchor, cursor); }
    bool empty() const { return anchor == cursor; }
};

// Runs of typing make one undo step, and so do runs of deleting character by character.
enum class MleEditKind { Typing, Deleting, Other };

enum class MleEditResult { Done, Unchanged, TooLong, ReadOnly, OutOfMemory };

// The lines whose look an edit changed: the line that holds `from` (the text before it is as it
// was), either alone or with every line below it. An edit of one line alone replaced `removed`
// characters from `from` on with `inserted` others.
struct MleDamage {
    int64_t from = 0;
    bool toEnd = false;
    int64_t removed = 0;
    int64_t inserted = 0;
};

struct MleImport {
    MleEditResult result = MleEditResult::Unchanged;
    int64_t next = 0;        // the insertion point behind the imported bytes
    size_t bytes = 0;        // how many of the bytes were taken
    bool truncated = false;  // the text limit left room for only part of them
};

class MleDocument {
  public:
    // Insertion points are 32-bit in the platform's messages: no text grows beyond them.
    static constexpr int64_t kMaxLength = 0x7FFFFFFF;

    const text::TextStore& store() const { return store_; }
    int64_t length() const { return store_.length(); }
    int64_t lineCount() const { return store_.lineCount(); }

    const MleSelection& selection() const { return selection_; }
    // Clamps both ends into the text and ends any run of typing or deleting.
    void select(int64_t anchor, int64_t cursor);

    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }
    // -1: no limit but the insertion points' range.
    LONG textLimit() const { return textLimit_; }
    void setTextLimit(LONG limit) { textLimit_ = limit < 0 ? -1 : limit; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void setUndoEnabled(bool enabled);

    // Typed or pasted text replaces the selection (in overtype mode, with nothing selected, the
    // character under the cursor unless it is the line's end); the cursor ends behind it.
    MleEditResult typeText(std::string_view text, MleEditKind kind, bool overtype = false);
    MleEditResult removeSelection();
    // Removes [from, to) and leaves the cursor at `from`.
    MleEditResult removeRange(int64_t from, int64_t to, MleEditKind kind);
    // Replaces the whole text (one undo step; cut to the text limit) and puts the cursor at its
    // start.
    MleEditResult setText(std::string_view text);
    // File bytes as they are at `position` (-1: the cursor); the selection keeps its place in
    // the text around them.
    MleImport import(int64_t position, std::string_view bytes);

    bool canUndo() const { return store_.canUndo(); }
    // Takes back one step and selects the text it put back.
    bool undo();
    void resetUndo();

    std::optional<text::SearchMatch> find(std::string_view pattern, int64_t from, int64_t stop,
                                          bool caseSensitive) const {
        return store_.search(pattern, from, stop, caseSensitive);
    }
    text::ChangeAllResult changeAll(std::string_view pattern, std::string_view replacement,
                                    int64_t from, int64_t stop, bool caseSensitive);

    // What changed in the look of the text since the last call; nothing when nothing did.
    std::optional<MleDamage> takeDamage();

  private:
    struct Run {
        MleEditKind kind = MleEditKind::Other;
        int64_t cursor = -1;
    };

    int64_t clamp(int64_t position) const { return std::clamp<int64_t>(position, 0, length()); }
    int64_t limit() const;
    bool fits(int64_t removed, int64_t added) const;
    MleEditResult replace(int64_t from, int64_t to, std::string_view text, bool joinRun);
    void noteDamage(int64_t from, bool toEnd, int64_t removed = 0, int64_t inserted = 0);
    void afterEdit(MleEditKind kind, int64_t cursor);

    text::TextStore store_;
    MleSelection selection_;
    bool changed_ = false;
    LONG textLimit_ = -1;
    bool readOnly_ = false;
    bool undoEnabled_ = true;
    Run run_;
    std::optional<MleDamage> damage_;
};

}  // namespace pm::controls
