// The width of one line in the editor's font, kept as the advance of each block of a few
// thousand characters, so that an edit measures again only the blocks it touched: typing in a
// line of millions of characters walks a few blocks, not the line.
//
// A block moves x by the same amount wherever it starts, except across its first tab, which
// takes x to the next tab stop; from that stop on the block adds the same amount again whatever
// stop it was. So each block is summed up by its advance before its first tab and its advance
// from the stop behind it, and the line's width is those summaries applied one after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/controls/MleMetrics.h"
#include "pm/text/TextStore.h"

namespace pm::controls {

class MleLineWidth {
  public:
    // Blocks hold at least this many characters (unless the line is shorter) and fewer than
    // twice as many.
    static constexpr int64_t kBlock = 4096;

    // Measures the line [start, end) from scratch.
    void measure(const MleMetrics& metrics, const text::TextStore& store, int64_t start,
                 int64_t end);
    // The line, which starts at lineStart, had its characters [from, from + removed) (counted
    // from its start) replaced by `inserted` others: the blocks around them are measured again.
    void replace(const MleMetrics& metrics, const text::TextStore& store, int64_t lineStart,
                 int64_t from, int64_t removed, int64_t inserted);

    int64_t width() const { return width_; }
    int64_t length() const { return length_; }

  private:
    struct Block {
        int64_t length = 0;
        int64_t lead = 0;  // the advance before the first tab (the whole advance without one)
        bool tabbed = false;
        int64_t tail = 0;  // the advance from the tab stop the first tab reaches

        int64_t endX(int64_t x, LONG tabWidth) const;
    };

    static std::vector<Block> measureBlocks(const MleMetrics& metrics, const text::TextStore& store,
                                            int64_t from, int64_t to);
    void sum(LONG tabWidth);

    std::vector<Block> blocks_;
    int64_t length_ = 0;
    int64_t width_ = 0;
};

}  // namespace pm::controls
