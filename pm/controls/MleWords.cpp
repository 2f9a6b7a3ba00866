/*
 * Finds word boundaries by sorting single bytes into kinds and walking runs of one kind. The
 * public methods ask the store for the line around a position; runEnd and runStart then walk
 * forwards or backwards within that line's bounds. A run therefore never crosses a line break by
 * itself: nextWordStart and previousWordStart take that step explicitly.
 */
#include "pm/controls/MleWords.h"

#include <algorithm>
#include <string>

namespace pm::controls {

namespace {

// Bytes read at a time when looking backwards; doubled while the run goes on.
constexpr int64_t kFirstChunk = 64;

}  // namespace

MleWords::Kind MleWords::kindOf(unsigned char byte) {
    if (byte == ' ' || byte == '\t') return Kind::Blank;
    bool ascii = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= 'a' && byte <= 'z') || byte == '_';
    // The code page's accented letters lie at 0x80-0xA5 (and a few higher); box drawing and
    // symbols above them count as other characters.
    bool accented = (byte >= 0x80 && byte <= 0xA5) || byte == 0xB5 || byte == 0xB6 ||
                    byte == 0xB7 || byte == 0xC6 || byte == 0xC7 ||
                    (byte >= 0xD0 && byte <= 0xD8) || byte == 0xDE ||
                    (byte >= 0xE0 && byte <= 0xED);
    return ascii || accented ? Kind::Word : Kind::Other;
}

MleWords::Kind MleWords::kindAt(int64_t position) const {
    int64_t end = store_.lineEnd(store_.lineOfPosition(position));
    if (position >= end) return Kind::Break;
    return kindOf(static_cast<unsigned char>(store_.text(position, position + 1)[0]));
}

int64_t MleWords::runEnd(int64_t position, int64_t lineEnd, Kind kind) const {
    int64_t at = position;
    // at moves only past bytes of the wanted kind, so on a false return it stands on the first
    // byte of another kind.
    store_.visit(position, lineEnd, [&](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i, ++at) {
            if (kindOf(static_cast<unsigned char>(data[i])) != kind) return false;
        }
        return true;
    });
    return at;
}

int64_t MleWords::runStart(int64_t position, int64_t lineStart, Kind kind) const {
    int64_t at = position;
    // Reads 64, then 128, then 256 bytes and so on, each chunk ending where the last began, so a
    // short run costs one small read and a long one few.
    for (int64_t chunk = kFirstChunk; at > lineStart; chunk *= 2) {
        int64_t from = std::max(lineStart, at - chunk);
        std::string bytes = store_.text(from, at);
        for (auto it = bytes.rbegin(); it != bytes.rend(); ++it, --at) {
            if (kindOf(static_cast<unsigned char>(*it)) != kind) return at;
        }
    }
    return at;
}

int64_t MleWords::nextWordStart(int64_t position) const {
    if (position >= store_.length()) return store_.length();
    int64_t line = store_.lineOfPosition(position);
    int64_t end = store_.lineEnd(line);
    // From a line's end the step passes the break, which takes up one position, and then the next
    // line's leading blanks.
    if (position >= end) {
        int64_t next = position + 1;
        return runEnd(next, store_.lineEnd(line + 1), Kind::Blank);
    }
    Kind kind = kindAt(position);
    if (kind != Kind::Blank) position = runEnd(position, end, kind);
    return runEnd(position, end, Kind::Blank);
}

int64_t MleWords::previousWordStart(int64_t position) const {
    if (position <= 0) return 0;
    int64_t start = store_.lineStart(store_.lineOfPosition(position));
    // At a line's start the step goes back over the break only, to the end of the line before.
    if (position == start) return position - 1;
    // Trailing blanks go first, then the run before them: in a first line "one two  ", position 9
    // goes back to 7 and then to 4.
    int64_t at = runStart(position, start, Kind::Blank);
    if (at == start) return at;
    return runStart(at, start, kindAt(at - 1));
}

text::TextRange MleWords::runAt(int64_t position) const {
    int64_t line = store_.lineOfPosition(position);
    int64_t start = store_.lineStart(line);
    int64_t end = store_.lineEnd(line);
    if (start == end) return {position, position};
    // No character stands at the line's end, so the run of the last one is taken there.
    int64_t at = std::min(position, end - 1);
    Kind kind = kindAt(at);
    return {runStart(at, start, kind), runEnd(at, end, kind)};
}

}  // namespace pm::controls
