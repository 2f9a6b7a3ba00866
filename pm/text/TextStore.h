// The text behind a multi-line editor: the whole text in memory, edited and looked up in
// O(log n), imported and exported in chunks, searched, and undone step by step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/text/ByteArena.h"
#include "pm/text/MatchScanner.h"
#include "pm/text/PieceTree.h"
#include "pm/text/UndoHistory.h"

namespace pm::text {

// The bytes a line break is written with.
enum class BreakForm { CrLf, Lf };

// Whether an edit starts a new undo step or joins the step before (a run of typing).
enum class UndoMode { NewStep, JoinPrevious };

struct TextRange {
    int64_t from = 0;
    int64_t to = 0;
    bool operator==(const TextRange&) const = default;
};

struct SearchMatch {
    int64_t position = 0;  // where the match starts
    int64_t length = 0;    // in insertion points
    bool operator==(const SearchMatch&) const = default;
};

struct ChangeAllResult {
    int64_t count = 0;              // replacements made; 0 leaves text and history untouched
    int64_t lastPosition = -1;      // where the last replacement stands in the changed text
    int64_t replacementLength = 0;  // its length in insertion points
};

// Positions are insertion points: 0 is before the first character, length() behind the last,
// and a line break is one position whatever bytes it came with. Lines are numbered from 0; a
// text with n breaks has n + 1 lines, the last one possibly empty.
//
// Line breaks. Imported bytes keep their form: CR LF and a lone LF are breaks, a lone CR is an
// ordinary byte, and export writes every byte back as it came, so any file round-trips. A chunk
// that starts with LF, imported right behind a lone CR, joins it into one CR LF break: a pair
// split across two chunks stays one break. Text inserted by insert() or replace() is the user's:
// each of its breaks (CR LF or lone LF) takes the form of the text's first break, CR LF when the
// text has none; for replace() that is the first break left once the replaced range is gone. A
// break that directly follows a lone CR inside inserted text is written CR LF, so that the two stay
// two elements when the text is written out and read back. (A lone CR that comes to stand before an
// LF break by two separate edits is written out as CR LF and reads back as one break.)
//
// Arguments: positions outside [0, length()] or a range whose end lies before its start make an
// edit answer false (nothing changes); look-ups clamp positions into the text and answer -1 for
// a line that does not exist. An edit that finds no memory for the new text answers false and
// changes nothing.
//
// The store is not thread-safe: one thread (the window's) uses it.
class TextStore {
  public:
    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // ---- Sizes ------------------------------------------------------------------------------
    int64_t length() const { return tree_.extent().positions; }
    // What export writes: the stored bytes, each break with the bytes it came with.
    int64_t byteLength() const { return tree_.extent().bytes; }
    int64_t lineCount() const { return tree_.extent().breaks + 1; }

    // ---- Lines --------------------------------------------------------------------------------
    int64_t lineOfPosition(int64_t position) const;
    // First position of `line`; -1 when there is no such line.
    int64_t lineStart(int64_t line) const;
    // Position of the break that ends `line` (the text's end for the last line); -1 if none.
    int64_t lineEnd(int64_t line) const;
    // Characters of `line` without its break; -1 when there is no such line.
    int64_t lineLength(int64_t line) const;
    // The form a break typed by the user takes: that of the first break, CR LF without one.
    BreakForm breakForm() const;

    // ---- Reading ------------------------------------------------------------------------------
    // Calls `visitor` with the stored bytes of [from, to) as a few contiguous spans, in order,
    // without copying; breaks appear as their bytes. A visitor answering false stops the visit.
    using SpanVisitor = std::function<bool(const char* data, size_t size)>;
    void visit(int64_t from, int64_t to, const SpanVisitor& visitor) const;
    // The stored bytes of [from, to).
    std::string text(int64_t from, int64_t to) const;
    // The character at `position` (0-255), kBreak for a line break, -1 outside the text; for
    // moving by words and selecting a word without copying text.
    static constexpr int kBreak = 256;
    int charAt(int64_t position) const;
    // Copies the bytes from `position` on, up to `stop` (-1: the end) and at most `capacity`
    // bytes, into `buffer`, and moves `position` behind what was copied. A CR LF break is never
    // split: when only its CR would fit, the copy ends before it. Answers the bytes copied; 0
    // at the end, or when the buffer cannot hold the next break (capacity 1).
    size_t exportBytes(int64_t& position, int64_t stop, char* buffer, size_t capacity) const;
    int64_t byteOfPosition(int64_t position) const;
    int64_t positionOfByte(int64_t byte) const;

    // ---- Editing ----------------------------------------------------------------------------
    bool insert(int64_t position, std::string_view text, UndoMode mode = UndoMode::NewStep);
    bool remove(int64_t from, int64_t to, UndoMode mode = UndoMode::NewStep);
    bool replace(int64_t from, int64_t to, std::string_view text,
                 UndoMode mode = UndoMode::NewStep);
    // Inserts file bytes as they are at `position` and answers the position behind them (the
    // next chunk's insertion point), or -1 when the position is invalid or memory ran out.
    // Chunks imported one behind the other form one undo step.
    int64_t importChunk(int64_t position, std::string_view bytes);
    // Empties the text, forgets the history and gives all memory back.
    void reset();

    // ---- Search -----------------------------------------------------------------------------
    // The first match of `pattern` lying wholly inside [from, stop) (stop -1: the end). Each
    // break in the pattern (CR LF or a lone LF) matches one break of the text in either form; a
    // lone CR matches only a lone CR. Ignoring case folds ASCII and the code page 850 letters.
    std::optional<SearchMatch> search(std::string_view pattern, int64_t from, int64_t stop,
                                      bool caseSensitive) const;
    // Replaces every match inside [from, stop), left to right without overlap, by `replacement`
    // (inserted as the user's text) as one undo step. Matches are looked for in the text as it
    // was, so a replacement is never searched again.
    ChangeAllResult changeAll(std::string_view pattern, std::string_view replacement, int64_t from,
                              int64_t stop, bool caseSensitive);

    // ---- Undo ---------------------------------------------------------------------------------
    bool canUndo() const { return !history_.empty(); }
    // Takes back the last step; answers the range of text it put back, from the first of the
    // step's edits to the last (empty for an insert taken back), or nothing when there was nothing
    // to undo.
    std::optional<TextRange> undo();
    // Forgets the history and gives back the memory only it needed: all of it when the text is
    // empty, and that of every text the whole text was replaced over (a file loaded again).
    void clearUndo();
    // Every edit between begin and end is one step; groups nest.
    void beginUndoGroup() { history_.beginGroup(); }
    void endUndoGroup() { history_.endGroup(); }

    class UndoGroup {
      public:
        explicit UndoGroup(TextStore& store) : store_(store) { store_.beginUndoGroup(); }
        ~UndoGroup() { store_.endUndoGroup(); }
        UndoGroup(const UndoGroup&) = delete;
        UndoGroup& operator=(const UndoGroup&) = delete;

      private:
        TextStore& store_;
    };

    // The memory the stored bytes take; for tests and diagnostics.
    size_t heldBytes() const { return arena_.heldBytes(); }

    // Verifies the internal structure; for tests and diagnostics.
    bool selfCheck() const { return tree_.consistent(); }

  private:
    struct StoredText {
        const char* data = nullptr;
        size_t size = 0;
    };

    int64_t clampPosition(int64_t position) const;
    bool validRange(int64_t from, int64_t to) const;
    bool replaceRange(int64_t from, int64_t to, std::string_view text, UndoMode mode);
    StoredText storeUserText(std::string_view text, BreakForm form);
    BreakForm formOfBreak(int64_t index) const;
    StoredText storeImport(int64_t position, std::string_view bytes, bool joinCr);
    bool endsWithLoneCr(int64_t position) const;
    void applyEdit(int64_t from, int64_t to, PieceNode* content, UndoHistory::Kind kind,
                   bool joinPrevious);
    ChangeAllResult replaceEach(const std::vector<ByteMatch>& matches,
                                const StoredText& replacement, int64_t patternLength);
    ChangeAllResult rebuildRange(const TextFinder& finder, const StoredText& replacement,
                                 int64_t from, int64_t stop);

    ByteArena arena_;
    PieceTree tree_;
    UndoHistory history_;
};

}  // namespace pm::text
