// A run of stored bytes that belongs to the text, with its break counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "pm/text/Extent.h"

namespace pm::text {

// The bytes a piece points to never change: they live in an append-only arena, so undo can keep
// old pieces instead of copies of the text. Inside a piece a CR LF pair is one break and a lone
// LF is one break; a CR is a break only together with the LF right behind it in the same piece.
// Pieces are never cut between the two bytes of a pair, which keeps every piece's meaning its own.
// Pieces are small on purpose: every look-up ends in a scan of one piece, and small pieces keep
// that scan the same length whether the text holds a kilobyte or a gigabyte.
struct Piece {
    static constexpr size_t kMaxBytes = 1024;

    const char* data = nullptr;
    uint16_t bytes = 0;
    uint16_t breaks = 0;
    uint16_t pairs = 0;  // breaks written as CR LF
    uint16_t unused = 0;

    static Piece make(const char* data, size_t bytes);
    // How many of `remaining` bytes the next piece may take without splitting a CR LF pair.
    static size_t cutLength(const char* data, size_t remaining);

    int64_t positions() const { return int64_t{bytes} - pairs; }
    Extent extent() const { return {bytes, positions(), breaks}; }
    const char* end() const { return data + bytes; }
    bool endsWithCr() const { return bytes > 0 && data[bytes - 1] == '\r'; }
    bool startsWithLf() const { return bytes > 0 && data[0] == '\n'; }

    size_t byteOfPosition(int64_t position) const;
    int64_t positionOfByte(size_t byte) const;
    int64_t breaksBeforeByte(size_t byte) const;

    // The first `byte` bytes and the rest; `byte` must start an element. Only the shorter side
    // is scanned, the other is what remains.
    std::pair<Piece, Piece> cutAt(size_t byte) const;

    // Whether `next` continues this piece in memory and may join it without changing meaning.
    bool canAbsorb(const Piece& next) const;
    void absorb(const Piece& next);
};

}  // namespace pm::text
