// The text of an entry field and what editing does to it: a selection between an anchor and the
// cursor, a limit on the length the user can type, insert and overtype, and moves by character
// and by word. It knows nothing of windows, so every edit rule can be checked on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::controls {

class EntryText {
  public:
    static constexpr size_t kDefaultLimit = 32;

    const std::string& text() const { return text_; }
    size_t limit() const { return limit_; }
    size_t anchor() const { return anchor_; }
    size_t cursor() const { return cursor_; }
    size_t selectionStart() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
    size_t selectionEnd() const { return anchor_ < cursor_ ? cursor_ : anchor_; }
    bool hasSelection() const { return anchor_ != cursor_; }
    std::string_view selected() const;
    bool insertMode() const { return insertMode_; }

    // A text set by the program is kept whole even beyond the limit, which only bounds typing.
    // The anchor and the cursor stay where they were, held to the new text; when the program
    // puts back the text as it was before the last edit (a rejected keystroke), they go back to
    // where they were before that edit.
    void setText(std::string_view text);
    // The limit applies to what the user adds from now on; a longer text is kept.
    void setLimit(size_t limit) { limit_ = limit; }
    void setInsertMode(bool insert) { insertMode_ = insert; }
    // Both ends are held to the text.
    void select(size_t anchor, size_t cursor);
    void selectAll() { select(0, text_.size()); }

    // Cursor moves; with `extend` the anchor stays and the selection grows or shrinks.
    void moveTo(size_t position, bool extend);
    void moveLeft(bool byWord, bool extend);
    void moveRight(bool byWord, bool extend);
    // The start of the word the position is in or after, and the end of the word it is in.
    size_t wordStart(size_t position) const;
    size_t wordEnd(size_t position) const;

    // Typing: replaces the selection, or in overtype mode the character under the cursor.
    // False when nothing could be added because the text is at its limit.
    bool type(char character);
    // Puts text in place of the selection, as much of it as the limit allows; false when some
    // of it did not fit.
    bool replaceSelection(std::string_view text);
    // Backspace and Delete: the selection, or the character before or after the cursor. False
    // when there was nothing to delete.
    bool deleteBackward();
    bool deleteForward();

  private:
    struct Snapshot {
        std::string text;
        size_t anchor;
        size_t cursor;
    };

    void rememberBeforeEdit() { beforeLastEdit_ = Snapshot{text_, anchor_, cursor_}; }
    size_t room() const;
    size_t previousWord(size_t position) const;
    size_t nextWord(size_t position) const;

    std::string text_;
    size_t limit_ = kDefaultLimit;
    size_t anchor_ = 0;
    size_t cursor_ = 0;
    bool insertMode_ = true;
    std::optional<Snapshot> beforeLastEdit_;
};

}  // namespace pm::controls
