/*
 * Keeps an editable text as a tree of pieces that point into an arena, and answers questions about
 * lines, positions and bytes by finding a piece and scanning inside it. An edit first stores its
 * new bytes in the arena and builds a detached tree over them, then cuts the old range out, pastes
 * the new tree in and gives the cut-out tree to the undo history. Undo walks the same path
 * backwards. Searching works in byte offsets and converts its results to positions. Arena memory
 * is grouped in generations, so what tree and history still point to decides when it may go.
 */
#include "pm/text/TextStore.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pm/text/ByteScan.h"
#include "pm/text/TreeBuilder.h"

namespace pm::text {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// Length of the line break starting at `at` in user text: 2 for CR LF, 1 for LF, 0 for none.
size_t breakAt(std::string_view text, size_t at) {
    // Asked about the LF of a pair, this answers 1, so a caller walking the text has to step over
    // both bytes after a 2 or it counts the pair twice.
    if (text[at] == kLf) return 1;
    // A CR that is the last byte of the text gives 0 and is treated as an ordinary character.
    if (text[at] == kCr && at + 1 < text.size() && text[at + 1] == kLf) return 2;
    return 0;
}

// Copies stored bytes from `from` onwards (reading pieces in order) into a builder until `to`.
class RangeCopier {
  public:
    explicit RangeCopier(PieceNode* root) : at_(PieceTree::first(root)) {}

    // The reading place stays where the last call stopped, so successive calls must ask for
    // ascending ranges. It may stay inside a piece, which lets the next call take a later part of
    // the same piece.
    void copy(int64_t from, int64_t to, TreeBuilder& builder) {
        while (from < to && at_) {
            const Piece& piece = at_.piece();
            int64_t pieceEnd = at_.before.bytes + piece.bytes;
            // A piece ending exactly at `from` has nothing left to give, hence the equality. This
            // is also how the loop moves on after using a piece up.
            if (pieceEnd <= from) {
                at_.advance();
                continue;
            }
            auto start = static_cast<size_t>(from - at_.before.bytes);
            // For a piece of 50 bytes with 100 bytes before it, copying [110, 130) gives start 10
            // and end 30, and `from` becomes 130.
            auto end = static_cast<size_t>(std::min(to, pieceEnd) - at_.before.bytes);
            // Between two matches only a few bytes pass: counting them beats cutting the piece.
            builder.add(start == 0 && end == piece.bytes
                            ? piece
                            : Piece::make(piece.data + start, end - start));
            from = at_.before.bytes + static_cast<int64_t>(end);
        }
    }

  private:
    PieceTree::Location at_;
};

// The range covering both `covered`, what the step's later edits put back, and `putBack`, what
// undoing `edit` just put back in place of the positions it had inserted.
TextRange coveringAfterUndo(const TextRange& covered, const UndoRecord& edit,
                            const TextRange& putBack) {
    // Offsets in `covered` refer to the text before this edit was undone and have to be moved.
    // With position 10, 5 inserted and 2 put back, 20 becomes 17, 12 lies in the vanished
    // insertion and becomes 12, the end of what was put back, and 8 stays.
    int64_t insertedEnd = edit.position + edit.inserted;
    auto moved = [&](int64_t at) {
        if (at <= edit.position) return at;
        if (at >= insertedEnd) return at + (putBack.to - putBack.from) - edit.inserted;
        return putBack.to;
    };
    // `covered.from` needs no move: up to the edit's position it does not shift, and behind it the
    // minimum picks `putBack.from` anyway.
    return {std::min(covered.from, putBack.from), std::max(moved(covered.to), putBack.to)};
}

PieceNode* buildFromBytes(const char* data, size_t size) {
    TreeBuilder builder;
    builder.addBytes(data, size);
    return builder.finish();
}

}  // namespace

// ---- Lines ------------------------------------------------------------------------------------

int64_t TextStore::lineOfPosition(int64_t position) const {
    PieceTree::Location at = tree_.atPosition(clampPosition(position));
    if (!at) return 0;
    const Piece& piece = at.piece();
    return at.before.breaks + piece.breaksBeforeByte(piece.byteOfPosition(at.offset));
}

int64_t TextStore::lineStart(int64_t line) const {
    if (line < 0 || line >= lineCount()) return -1;
    if (line == 0) return 0;
    PieceTree::Location at = tree_.atBreak(line - 1);
    const Piece& piece = at.piece();
    // The offset is 0-based within the piece, the scans count from 1. In a piece with 10 breaks,
    // offset 2 is the 3rd from the start, while offset 7 is the 8th and is looked for as the 3rd
    // from the end.
    auto nth = static_cast<size_t>(at.offset + 1);
    // Scan from whichever end of the piece is nearer to the break.
    size_t lineFeed =
        nth <= piece.breaks / 2u
            ? ByteScan::findLineFeed(piece.data, piece.bytes, nth)
            : ByteScan::findLineFeedFromEnd(piece.data, piece.bytes, piece.breaks - nth + 1);
    // The LF is the last byte of either break form, so the byte behind it starts the next line in
    // both cases.
    return at.before.positions + piece.positionOfByte(lineFeed + 1);
}

int64_t TextStore::lineEnd(int64_t line) const {
    if (line < 0 || line >= lineCount()) return -1;
    if (line + 1 == lineCount()) return length();
    // A break takes one position whatever its bytes, so stepping back by one leaves it out. The
    // last line has no break and ends with the text.
    return lineStart(line + 1) - 1;
}

int64_t TextStore::lineLength(int64_t line) const {
    int64_t start = lineStart(line);
    return start < 0 ? -1 : lineEnd(line) - start;
}

BreakForm TextStore::breakForm() const {
    return formOfBreak(0);
}

BreakForm TextStore::formOfBreak(int64_t index) const {
    // An index behind the last break is allowed and means CR LF. replaceRange relies on this when
    // no break follows the replaced range.
    if (index >= tree_.extent().breaks) return BreakForm::CrLf;
    PieceTree::Location at = tree_.atBreak(index);
    const Piece& piece = at.piece();
    size_t lineFeed =
        ByteScan::findLineFeed(piece.data, piece.bytes, static_cast<size_t>(at.offset + 1));
    // An LF at the start of a piece is a lone one, because pairs are never cut, so the piece
    // before need not be looked at.
    return lineFeed > 0 && piece.data[lineFeed - 1] == kCr ? BreakForm::CrLf : BreakForm::Lf;
}

// ---- Reading ----------------------------------------------------------------------------------

int64_t TextStore::byteOfPosition(int64_t position) const {
    PieceTree::Location at = tree_.atPosition(clampPosition(position));
    if (!at) return 0;
    return at.before.bytes + static_cast<int64_t>(at.piece().byteOfPosition(at.offset));
}

int64_t TextStore::positionOfByte(int64_t byte) const {
    PieceTree::Location at = tree_.atByte(std::clamp<int64_t>(byte, 0, byteLength()));
    if (!at) return 0;
    return at.before.positions + at.piece().positionOfByte(static_cast<size_t>(at.offset));
}

void TextStore::visit(int64_t from, int64_t to, const SpanVisitor& visitor) const {
    int64_t fromByte = byteOfPosition(from);
    int64_t toByte = byteOfPosition(to);
    // Both ends were clamped by the conversion, so an empty, reversed or wholly outside range ends
    // here without calling the visitor.
    if (fromByte >= toByte) return;
    PieceTree::Location at = tree_.atByte(fromByte);
    const char* span = nullptr;
    size_t spanSize = 0;
    for (int64_t byte = fromByte; byte < toByte && at; at.advance()) {
        const Piece& piece = at.piece();
        auto start = static_cast<size_t>(byte - at.before.bytes);
        size_t size =
            static_cast<size_t>(std::min<int64_t>(piece.bytes, toByte - at.before.bytes)) - start;
        // Pieces that follow each other in memory are handed over as one span. A span is therefore
        // held back until a piece that does not continue it turns up, and the last one is
        // delivered after the loop.
        if (span != nullptr && span + spanSize == piece.data + start) {
            spanSize += size;
        } else {
            if (span != nullptr && !visitor(span, spanSize)) return;
            span = piece.data + start;
            spanSize = size;
        }
        byte += static_cast<int64_t>(size);
    }
    if (span != nullptr) visitor(span, spanSize);
}

// Breaks come out as they are stored, so the string can have more bytes than the range has
// positions.
std::string TextStore::text(int64_t from, int64_t to) const {
    std::string bytes;
    visit(from, to, [&bytes](const char* data, size_t size) {
        bytes.append(data, size);
        return true;
    });
    return bytes;
}

int TextStore::charAt(int64_t position) const {
    if (position < 0 || position >= length()) return -1;
    PieceTree::Location at = tree_.atPosition(position);
    const Piece& piece = at.piece();
    size_t byte = piece.byteOfPosition(at.offset);
    if (piece.data[byte] == kLf) return kBreak;
    // The bound keeps the look-ahead inside the piece. A CR at the piece's end is a lone CR and is
    // returned as a character.
    if (piece.data[byte] == kCr && byte + 1 < piece.bytes && piece.data[byte + 1] == kLf)
        return kBreak;
    // Without the unsigned step, bytes from 0x80 up could come out negative, and 0xFF would look
    // like the -1 for "no such position".
    return static_cast<unsigned char>(piece.data[byte]);
}

size_t TextStore::exportBytes(int64_t& position, int64_t stop, char* buffer,
                              size_t capacity) const {
    // A negative `stop` means the end of the text.
    if (stop < 0 || stop > length()) stop = length();
    position = clampPosition(position);
    if (position >= stop || capacity == 0 || buffer == nullptr) return 0;
    int64_t fromByte = byteOfPosition(position);
    // `stop` falls on the start of an element, so only the capacity can put the end between the
    // two bytes of a pair.
    int64_t endByte = std::min(byteOfPosition(stop), fromByte + static_cast<int64_t>(capacity));
    size_t copied = 0;
    PieceTree::Location at = tree_.atByte(fromByte);
    for (int64_t byte = fromByte; byte < endByte; at.advance()) {
        const Piece& piece = at.piece();
        auto start = static_cast<size_t>(byte - at.before.bytes);
        auto end = static_cast<size_t>(std::min<int64_t>(piece.bytes, endByte - at.before.bytes));
        std::memcpy(buffer + copied, piece.data + start, end - start);
        copied += end - start;
        byte = at.before.bytes + static_cast<int64_t>(end);
        // The buffer ends between the two bytes of a pair: leave the whole break for next time.
        if (byte == endByte && end < piece.bytes && piece.data[end - 1] == kCr &&
            piece.data[end] == kLf) {
            // With a capacity of 10 and a CR as the tenth byte, 9 bytes are reported. The CR
            // already in the buffer does not count.
            --copied;
        }
    }
    // Moved to the first element not exported, so the caller can pass the same variable again to
    // go on.
    position = positionOfByte(fromByte + static_cast<int64_t>(copied));
    return copied;
}

// ---- Editing ----------------------------------------------------------------------------------

bool TextStore::insert(int64_t position, std::string_view text, UndoMode mode) {
    return replace(position, position, text, mode);
}

bool TextStore::remove(int64_t from, int64_t to, UndoMode mode) {
    return replace(from, to, {}, mode);
}

bool TextStore::replace(int64_t from, int64_t to, std::string_view text, UndoMode mode) {
    if (!validRange(from, to)) return false;
    if (from == to && text.empty()) return true;
    // The text that replaces the whole text starts a generation of its own, so that the old
    // text's memory goes once no undo step needs it (see clearUndo).
    const bool wholeText = from == 0 && to == length();
    // This has to come before replaceRange, which allocates the new text. An insertion into an
    // empty text also counts as replacing the whole text.
    if (wholeText) arena_.startGeneration();
    if (replaceRange(from, to, text, mode)) return true;
    // The old text is still in place after a failure. Left in an earlier generation, its bytes
    // would be released by the next clearUndo.
    if (wholeText) arena_.joinGenerations();
    return false;
}

bool TextStore::replaceRange(int64_t from, int64_t to, std::string_view text, UndoMode mode) {
    bool joinPrevious = mode == UndoMode::JoinPrevious;
    try {
        // The form is that of the first break the text keeps once [from, to) is gone, as if the
        // range were removed first and the text inserted after.
        BreakForm form = BreakForm::CrLf;
        if (text.find(kLf) != std::string_view::npos)
            form = formOfBreak(lineOfPosition(from) > 0 ? 0 : lineOfPosition(to));
        StoredText stored = storeUserText(text, form);
        // Null data for a non-empty text means the arena gave no room. The tree has not been
        // touched yet.
        if (!text.empty() && stored.data == nullptr) return false;
        // The short path for typing: a small pure insertion may only lengthen the piece before it.
        // The bytes must be stored first, since extendAt depends on where they lie. If it
        // declines, the same stored bytes take the general path below.
        if (from == to && stored.size <= Piece::kMaxBytes) {
            Piece typed = Piece::make(stored.data, stored.size);
            if (tree_.extendAt(from, typed)) {
                // Nothing was removed, so the record holds no tree, and undoing it just cuts the
                // typed positions out again.
                history_.record({from, typed.positions(), nullptr}, UndoHistory::Kind::Edit,
                                joinPrevious);
                return true;
            }
        }
        applyEdit(from, to, buildFromBytes(stored.data, stored.size), UndoHistory::Kind::Edit,
                  joinPrevious);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int64_t TextStore::importChunk(int64_t position, std::string_view bytes) {
    if (position < 0 || position > length()) return -1;
    if (bytes.empty()) return position;
    try {
        // A CR LF pair may be divided between two chunks. As a CR and its LF make one break only
        // within the same piece, the CR is taken out and put back in a piece together with the LF.
        bool joinCr = bytes.front() == kLf && endsWithLoneCr(position);
        int64_t start = joinCr ? position - 1 : position;
        StoredText stored = storeImport(position, bytes, joinCr);
        if (stored.data == nullptr) return -1;
        PieceNode* content = buildFromBytes(stored.data, stored.size);
        int64_t inserted = content->total.positions;
        applyEdit(start, position, content, UndoHistory::Kind::Import, false);
        // After "ab", CR, a chunk of LF, "cd" at position 3 gives start 2 and 3 inserted
        // positions, so the next chunk belongs at 5.
        return start + inserted;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

void TextStore::reset() {
    // History and tree hold pieces that point into the arena, so its memory goes last.
    history_.clear();
    PieceNode::destroyTree(tree_.release());
    arena_.release();
}

void TextStore::applyEdit(int64_t from, int64_t to, PieceNode* content, UndoHistory::Kind kind,
                          bool joinPrevious) {
    // Measured while the content is still a tree of its own, because pasting hands it over to the
    // text's tree.
    int64_t inserted = PieceNode::totalOf(content).positions;
    PieceNode* removed = tree_.cut(from, to);
    tree_.paste(from, content);
    // The cut-out tree is kept, not destroyed, because undo pastes this very tree back. It is null
    // when nothing was removed.
    history_.record({from, inserted, removed}, kind, joinPrevious);
}

TextStore::StoredText TextStore::storeUserText(std::string_view text, BreakForm form) {
    if (text.empty()) return {};
    size_t breaks = 0;
    size_t breakBytes = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        size_t width = breakAt(text, at);
        breaks += width > 0;
        breakBytes += width;
        // Steps over the LF of a pair, which breakAt would otherwise report as a second break.
        at += width > 1 ? 1 : 0;
    }
    const bool crLf = form == BreakForm::CrLf;
    // A lone CR right before a break forces that break to CR LF (see the class comment); the
    // worst case is every break being written with two bytes.
    size_t size = text.size() - breakBytes + breaks * 2;
    // The size is an upper limit. "a", CR, LF, "b", LF has 5 bytes, 3 of them in 2 breaks, giving
    // 5 - 3 + 4 = 6. Written with lone LFs it takes 4, so the size returned is the one actually
    // written.
    char* room = arena_.allocate(size);
    if (room == nullptr) return {};
    char* out = room;
    for (size_t at = 0; at < text.size(); ++at) {
        size_t width = breakAt(text, at);
        if (width == 0) {
            *out++ = text[at];
            continue;
        }
        // Each break written ends in LF, so a CR just before `out` is a lone one. Followed by a
        // bare LF it would merge with it into one break and the character would be lost. CR, CR,
        // LF therefore keeps its three bytes even in the LF form.
        bool afterLoneCr = out > room && out[-1] == kCr;
        if (crLf || afterLoneCr) *out++ = kCr;
        *out++ = kLf;
        at += width - 1;
    }
    return {room, static_cast<size_t>(out - room)};
}

TextStore::StoredText TextStore::storeImport(int64_t position, std::string_view bytes,
                                             bool joinCr) {
    if (joinCr) {
        // Where the CR still sits at the end of the stored bytes, the chunk goes right behind it
        // and the new piece takes the CR over without a copy.
        PieceTree::Location at = tree_.atPosition(position - 1);
        const char* cr = at.piece().data + at.piece().byteOfPosition(at.offset);
        // When this room cannot be had, the copy below is used instead. On success the stretch
        // begins at the old CR and is one byte longer than the chunk.
        if (char* room = arena_.allocateAt(cr + 1, bytes.size())) {
            std::memcpy(room, bytes.data(), bytes.size());
            return {cr, bytes.size() + 1};
        }
    }
    // Imported bytes are stored unchanged, without the adjustment of breaks that user text gets.
    // At most the CR is put in front.
    size_t extra = joinCr ? 1 : 0;
    char* room = arena_.allocate(bytes.size() + extra);
    if (room == nullptr) return {};
    if (joinCr) room[0] = kCr;
    std::memcpy(room + extra, bytes.data(), bytes.size());
    return {room, bytes.size() + extra};
}

bool TextStore::endsWithLoneCr(int64_t position) const {
    if (position <= 0) return false;
    PieceTree::Location at = tree_.atPosition(position - 1);
    const Piece& piece = at.piece();
    size_t byte = piece.byteOfPosition(at.offset);
    // Being last in its piece is enough to make the CR a lone one, since a pair lies within a
    // single piece.
    return piece.data[byte] == kCr && (byte + 1 == piece.bytes || piece.data[byte + 1] != kLf);
}

int64_t TextStore::clampPosition(int64_t position) const {
    return std::clamp<int64_t>(position, 0, length());
}

bool TextStore::validRange(int64_t from, int64_t to) const {
    return from >= 0 && from <= to && to <= length();
}

// ---- Search -----------------------------------------------------------------------------------

std::optional<SearchMatch> TextStore::search(std::string_view pattern, int64_t from, int64_t stop,
                                             bool caseSensitive) const {
    TextFinder finder(pattern, caseSensitive);
    if (stop < 0 || stop > length()) stop = length();
    from = clampPosition(from);
    // An empty pattern matches nothing, nor does an empty or reversed range.
    if (finder.empty() || from >= stop) return std::nullopt;
    MatchScanner scanner(finder, tree_.root(), byteOfPosition(from), byteOfPosition(stop));
    ByteMatch match;
    if (!scanner.next(match)) return std::nullopt;
    // The pattern keeps each break as one LF, so its size is the match length in positions. A
    // pattern of "a", CR, LF, "b" gives 3, even where the match covers 4 bytes.
    return SearchMatch{positionOfByte(match.byte), static_cast<int64_t>(finder.size())};
}

ChangeAllResult TextStore::changeAll(std::string_view pattern, std::string_view replacement,
                                     int64_t from, int64_t stop, bool caseSensitive) {
    TextFinder finder(pattern, caseSensitive);
    if (stop < 0 || stop > length()) stop = length();
    from = clampPosition(from);
    if (finder.empty() || from >= stop) return {};
    try {
        int64_t fromByte = byteOfPosition(from);
        int64_t stopByte = byteOfPosition(stop);
        // Few matches are replaced one by one in place; many make rebuilding the range cheaper
        // in time and in memory than one undo record per match.
        size_t fewest = 256 + static_cast<size_t>((stopByte - fromByte) / 65536);
        // For a range of 1 MiB the limit is 256 + 16 = 272, and collecting stops at the 273rd
        // match. A list above the limit only shows that there are many and is not complete, so
        // rebuildRange scans again from the start.
        std::vector<ByteMatch> matches;
        MatchScanner scanner(finder, tree_.root(), fromByte, stopByte);
        ByteMatch match;
        while (matches.size() <= fewest && scanner.next(match)) matches.push_back(match);
        if (matches.empty()) return {};
        // The replacement is stored once, and the pieces of every match point to the same bytes.
        // Its break form is read before the text changes.
        StoredText stored = storeUserText(replacement, breakForm());
        if (!replacement.empty() && stored.data == nullptr) return {};
        if (matches.size() <= fewest)
            return replaceEach(matches, stored, static_cast<int64_t>(finder.size()));
        return rebuildRange(finder, stored, from, stop);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

ChangeAllResult TextStore::replaceEach(const std::vector<ByteMatch>& matches,
                                       const StoredText& replacement, int64_t patternLength) {
    ChangeAllResult result;
    // From the last match backwards, so the byte offsets found still hold for the ones before.
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        int64_t position = positionOfByte(it->byte);
        // Each match needs nodes of its own, because pasting gives them away. The bytes behind
        // them are shared.
        PieceNode* content = buildFromBytes(replacement.data, replacement.size);
        result.replacementLength = PieceNode::totalOf(content).positions;
        // The first edit made opens an undo step and the others join it, so one undo takes back
        // the whole change.
        applyEdit(position, position + patternLength, content, UndoHistory::Kind::Edit,
                  it != matches.rbegin());
        if (it == matches.rbegin()) result.lastPosition = position;
        ++result.count;
    }
    // The last match was replaced first and then shifted by the edits before it. For matches at 2,
    // 10 and 20 with length 3 replaced by 5, it ends up at 20 + 2 * 2 = 24.
    result.lastPosition += (result.count - 1) * (result.replacementLength - patternLength);
    return result;
}

ChangeAllResult TextStore::rebuildRange(const TextFinder& finder, const StoredText& replacement,
                                        int64_t from, int64_t stop) {
    ChangeAllResult result;
    std::vector<Piece> replacementPieces;
    for (size_t at = 0; at < replacement.size;) {
        size_t length = Piece::cutLength(replacement.data + at, replacement.size - at);
        replacementPieces.push_back(Piece::make(replacement.data + at, length));
        result.replacementLength += replacementPieces.back().positions();
        at += length;
    }
    // The range becomes a tree of its own whose bytes count from 0, which is what scanner and
    // copier work with. It is only read from here on, so it can serve as the single undo record
    // for the whole change.
    PieceNode* original = tree_.cut(from, stop);
    TreeBuilder builder;
    RangeCopier copier(original);
    MatchScanner scanner(finder, original, 0, PieceNode::totalOf(original).bytes);
    int64_t copiedByte = 0;
    ByteMatch match;
    while (scanner.next(match)) {
        copier.copy(copiedByte, match.byte, builder);
        // Taken after the gap and before the replacement, so it is where the replacement starts.
        // `from` turns it back into a position in the whole text.
        result.lastPosition = from + builder.added().positions;
        for (const Piece& piece : replacementPieces) builder.add(piece);
        copiedByte = match.endByte;
        ++result.count;
    }
    // Copies what follows the last match. Without it the end of the range would be missing from
    // the text.
    copier.copy(copiedByte, PieceNode::totalOf(original).bytes, builder);
    PieceNode* rebuilt = builder.finish();
    // Counted before the paste: pasted, the node's sums take in the text around it.
    int64_t inserted = PieceNode::totalOf(rebuilt).positions;
    tree_.paste(from, rebuilt);
    history_.record({from, inserted, original}, UndoHistory::Kind::Edit, false);
    return result;
}

// ---- Undo -------------------------------------------------------------------------------------

std::optional<TextRange> TextStore::undo() {
    std::vector<UndoRecord> records = history_.takeLastStep();
    if (records.empty()) return std::nullopt;
    // Text of an earlier generation may come back into the text.
    arena_.joinGenerations();
    std::optional<TextRange> restored;
    // Newest first, because a record's position holds only for the text as it stood right after
    // that edit.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        // The inserted text's nodes are destroyed here, while the removed tree goes back into the
        // text and belongs to it again.
        PieceNode::destroyTree(tree_.cut(it->position, it->position + it->inserted));
        int64_t length = PieceNode::totalOf(it->removed).positions;
        tree_.paste(it->position, it->removed);
        TextRange putBack{it->position, it->position + length};
        restored = restored ? coveringAfterUndo(*restored, *it, putBack) : putBack;
    }
    return restored;
}

// Since the last whole-text replacement that no undo took back, only the undo history can point
// into earlier generations.
void TextStore::clearUndo() {
    // The history goes first, as its trees may point into the memory released below. With no text
    // left either, nothing here needs the arena and it can be released whole.
    history_.clear();
    if (tree_.root() == nullptr) {
        arena_.release();
    } else {
        arena_.releaseEarlierGenerations();
    }
}

}  // namespace pm::text
