/*
 * Builds, cuts and joins pieces and converts between bytes and positions inside one. Stored counts
 * save work: a piece without pairs needs no scan to convert a position, and a join only adds the
 * counts.
 */
#include "pm/text/Piece.h"

#include "pm/text/ByteScan.h"

namespace pm::text {

Piece Piece::make(const char* data, size_t bytes) {
    ByteScan::Counts counts = ByteScan::count(data, bytes);
    Piece piece;
    piece.data = data;
    // `bytes` must fit in 16 bits, which kMaxBytes ensures for lengths taken from cutLength().
    piece.bytes = static_cast<uint16_t>(bytes);
    piece.breaks = static_cast<uint16_t>(counts.lineFeeds);
    piece.pairs = static_cast<uint16_t>(counts.pairs);
    return piece;
}

size_t Piece::cutLength(const char* data, size_t remaining) {
    if (remaining <= kMaxBytes) return remaining;
    size_t length = kMaxBytes;
    // `remaining` is above kMaxBytes here, so data[length] can be read. A CR at 1023 with an LF at
    // 1024 gives 1023, and the pair opens the next piece.
    if (data[length - 1] == '\r' && data[length] == '\n') --length;
    return length;
}

size_t Piece::byteOfPosition(int64_t position) const {
    if (pairs == 0) return static_cast<size_t>(position);
    return ByteScan::byteOfElement(data, bytes, static_cast<size_t>(position));
}

int64_t Piece::positionOfByte(size_t byte) const {
    if (pairs == 0) return static_cast<int64_t>(byte);
    // Count on the shorter side of the byte; the scan is the cost of every look-up.
    if (byte <= bytes / 2u) return static_cast<int64_t>(byte - ByteScan::countPairs(data, byte));
    size_t after = bytes - byte;
    // In 100 bytes with 3 pairs, byte 90 with 1 pair behind it is at 97 - (10 - 1) = 88.
    return positions() - static_cast<int64_t>(after - ByteScan::countPairs(data + byte, after));
}

int64_t Piece::breaksBeforeByte(size_t byte) const {
    if (breaks == 0) return 0;
    if (byte <= bytes / 2u) return static_cast<int64_t>(ByteScan::countLineFeeds(data, byte));
    return breaks - static_cast<int64_t>(ByteScan::countLineFeeds(data + byte, bytes - byte));
}

std::pair<Piece, Piece> Piece::cutAt(size_t byte) const {
    bool headIsShorter = byte <= bytes / 2u;
    Piece counted = headIsShorter ? make(data, byte) : make(data + byte, bytes - byte);
    Piece rest;
    rest.data = headIsShorter ? data + byte : data;
    // The subtraction holds only while `byte` does not fall inside a pair.
    rest.bytes = static_cast<uint16_t>(bytes - counted.bytes);
    rest.breaks = static_cast<uint16_t>(breaks - counted.breaks);
    rest.pairs = static_cast<uint16_t>(pairs - counted.pairs);
    return headIsShorter ? std::pair{counted, rest} : std::pair{rest, counted};
}

bool Piece::canAbsorb(const Piece& next) const {
    // A CR here and an LF there are two elements; gluing them would turn them into one break.
    return end() == next.data && bytes + next.bytes <= kMaxBytes &&
           !(endsWithCr() && next.startsWithLf());
}

void Piece::absorb(const Piece& next) {
    bytes = static_cast<uint16_t>(bytes + next.bytes);
    breaks = static_cast<uint16_t>(breaks + next.breaks);
    pairs = static_cast<uint16_t>(pairs + next.pairs);
}

}  // namespace pm::text
