// How the editor's font lays out one line: each byte's advance, tab stops every eight average
// character widths, and the height of a row. Lines hold no breaks, so inside a line positions
// and bytes correspond one to one and a walk along it is a walk along its bytes.
#pragma once

#include <array>
#include <cstdint>

#include "pm/controls/MleLongLine.h"
#include "pm/pmgpi.h"
#include "pm/text/TextStore.h"

namespace pm::controls {

class MleMetrics {
  public:
    MleMetrics();

    // Takes the measures of the font selected in the presentation space; false (the measures
    // stay as they were) when the space has no font.
    bool measure(HPS hps);
    bool measured() const { return measured_; }

    LONG advance(unsigned char byte) const { return advances_[byte]; }
    LONG lineHeight() const { return lineHeight_; }
    LONG ascent() const { return ascent_; }
    LONG averageWidth() const { return averageWidth_; }
    LONG maxAdvance() const { return maxAdvance_; }
    LONG tabWidth() const { return 8 * averageWidth_; }
    // A tab reaches the next stop; every other byte advances by its glyph's width.
    LONG advanceAt(unsigned char byte, int64_t x) const {
        return byte == '\t' ? LONG(tabWidth() - x % tabWidth()) : advances_[byte];
    }

    // Positions across a line are 64-bit: a text without breaks is one line as wide as it is long.
    //
    // Visits the characters of [from, to), which lie inside one line, the first one at x; the
    // visitor (position, byte, x, advance) answers false to stop. Answers the x where the walk
    // ended: behind the last character, or at the one the visitor stopped on.
    template <typename Visitor>
    int64_t walk(const text::TextStore& store, int64_t from, int64_t to, int64_t x,
                 Visitor&& visitor) const {
        int64_t position = from;
        store.visit(from, to, [&](const char* data, size_t size) {
            for (size_t i = 0; i < size; ++i, ++position) {
                auto byte = static_cast<unsigned char>(data[i]);
                LONG width = advanceAt(byte, x);
                if (!visitor(position, byte, x, width)) return false;
                x += width;
            }
            return true;
        });
        return x;
    }

    // Walks a line from a point known on it (see knownBefore...) to `to`, remembering points
    // along a long line so that the next walk there starts near its goal.
    template <typename Visitor>
    int64_t walkLine(const text::TextStore& store, int64_t lineStart, MleLongLine::Point from,
                     int64_t to, Visitor&& visitor) const {
        const bool longLine = to - lineStart > MleLongLine::kStep;
        return walk(store, from.position, to, from.x,
                    [&](int64_t position, unsigned char byte, int64_t x, LONG advance) {
                        if (longLine && (position - lineStart) % MleLongLine::kStep == 0) {
                            longLine_.note(lineStart, {position, x});
                        }
                        return visitor(position, byte, x, advance);
                    });
    }
    MleLongLine::Point knownBeforeX(int64_t lineStart, int64_t x) const {
        return longLine_.beforeX(lineStart, x);
    }
    // An edit at `from` changes the places of everything behind it.
    void forget(int64_t from) { longLine_.forget(from); }

    // The x of a position measured from the start of its line (which the caller may know).
    int64_t xOf(const text::TextStore& store, int64_t position) const;
    int64_t xOf(const text::TextStore& store, int64_t line, int64_t position) const;
    // The position in `line` whose left edge is nearest to x.
    int64_t positionAtX(const text::TextStore& store, int64_t line, int64_t x) const;

  private:
    std::array<LONG, 256> advances_{};
    LONG lineHeight_ = 16;
    LONG ascent_ = 12;
    LONG averageWidth_ = 7;
    LONG maxAdvance_ = 7;
    bool measured_ = false;
    mutable MleLongLine longLine_;
};

}  // namespace pm::controls
