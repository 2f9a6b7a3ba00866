// How much text a piece, a node or a whole subtree holds.
#pragma once

#include <cstdint>

namespace pm::text {

// Text is measured three ways at once: bytes as stored (what an export writes), insertion points
// (a line break is one, whatever bytes it came with) and line breaks. Keeping all three in every
// node lets each look-up descend the tree by whichever measure it is given.
struct Extent {
    int64_t bytes = 0;
    int64_t positions = 0;
    int64_t breaks = 0;

    Extent& operator+=(const Extent& other) {
        bytes += other.bytes;
        positions += other.positions;
        breaks += other.breaks;
        return *this;
    }
    Extent& operator-=(const Extent& other) {
        bytes -= other.bytes;
        positions -= other.positions;
        breaks -= other.breaks;
        return *this;
    }
    friend Extent operator+(Extent a, const Extent& b) { return a += b; }
    friend Extent operator-(Extent a, const Extent& b) { return a -= b; }
    bool operator==(const Extent&) const = default;
};

}  // namespace pm::text
