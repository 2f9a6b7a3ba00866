// Known x values along the one long line measured last, one every few thousand characters, so
// that finding the place of a position far into a line (a text without breaks is one line as
// long as the text) walks a few thousand characters instead of the whole line.
#pragma once

#include <cstdint>
#include <vector>

namespace pm::controls {

class MleLongLine {
  public:
    // Lines shorter than this are simply walked from their start.
    static constexpr int64_t kStep = 4096;

    struct Point {
        int64_t position = 0;
        int64_t x = 0;
    };

    // The known point nearest at or before a position, or at or left of an x, on the line that
    // starts at lineStart; the line's start when none is known.
    Point beforePosition(int64_t lineStart, int64_t position) const;
    Point beforeX(int64_t lineStart, int64_t x) const;
    // A point met while walking the line; kept when it lies a whole step beyond the last one.
    void note(int64_t lineStart, Point point);
    // An edit at `from` moves every x behind it (and every line start behind it).
    void forget(int64_t from);
    void clear();

  private:
    int64_t lineStart_ = -1;
    std::vector<Point> points_;  // in increasing position, one per step from the line's start
};

}  // namespace pm::controls
