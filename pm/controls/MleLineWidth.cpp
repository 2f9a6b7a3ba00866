/*
 * Keeps a line's width as a list of blocks, so that an edit measures again only the characters
 * near it. Where a tab ends depends on where its block starts, so a block holds the widths before
 * and after its first tab separately, and sum chains endX over the blocks to get the line's width.
 * replace reads the text as it is after the edit, so the store must already hold the change.
 */
#include "pm/controls/MleLineWidth.h"

namespace pm::controls {

int64_t MleLineWidth::Block::endX(int64_t x, LONG tabWidth) const {
    if (!tabbed) return x + lead;
    int64_t beforeTab = x + lead;
    // Goes to the next tab stop, then adds what follows it. With x 50, lead 20 and tabWidth 32, 70
    // becomes 96; a position already on a stop, such as 64, still moves a full tab to 96. tabWidth
    // must not be zero.
    return beforeTab - beforeTab % tabWidth + tabWidth + tail;
}

// Cuts a block whenever it is full and a whole block still follows, so that the last block of
// the range takes what is left.
std::vector<MleLineWidth::Block> MleLineWidth::measureBlocks(const MleMetrics& metrics,
                                                             const text::TextStore& store,
                                                             int64_t from, int64_t to) {
    std::vector<Block> blocks;
    Block block;
    int64_t remaining = to - from;
    store.visit(from, to, [&](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            auto byte = static_cast<unsigned char>(data[i]);
            if (block.tabbed) {
                // The tail is measured from the first tab's stop, a multiple of tabWidth, so later
                // tabs come out the same wherever the block starts.
                block.tail += metrics.advanceAt(byte, block.tail);
            } else if (byte == '\t') {
                block.tabbed = true;
            } else {
                block.lead += metrics.advance(byte);
            }
            --remaining;
            // A range of two and a half blocks gives one of kBlock and a last one of one and a
            // half, never a short remainder.
            if (++block.length == kBlock && remaining >= kBlock) {
                blocks.push_back(block);
                block = {};
            }
        }
        return true;
    });
    if (block.length > 0) blocks.push_back(block);
    return blocks;
}

void MleLineWidth::measure(const MleMetrics& metrics, const text::TextStore& store, int64_t start,
                           int64_t end) {
    blocks_ = measureBlocks(metrics, store, start, end);
    length_ = end - start;
    sum(metrics.tabWidth());
}

void MleLineWidth::replace(const MleMetrics& metrics, const text::TextStore& store,
                           int64_t lineStart, int64_t from, int64_t removed, int64_t inserted) {
    const int64_t newLength = length_ - removed + inserted;
    if (blocks_.empty()) {
        measure(metrics, store, lineStart, lineStart + newLength);
        return;
    }
    // The blocks that held the replaced characters (the last one for an edit at the line's
    // end), widened by a neighbour when what is left of them would make too small a block.
    size_t first = 0;
    int64_t regionStart = 0;
    while (first + 1 < blocks_.size() && regionStart + blocks_[first].length <= from)
        regionStart += blocks_[first++].length;
    size_t last = first;
    int64_t regionEnd = regionStart + blocks_[first].length;
    while (last + 1 < blocks_.size() && regionEnd < from + removed)
        regionEnd += blocks_[++last].length;
    // From here on the region's end counts in the new text; its start lies before the edit and
    // needs no shift.
    regionEnd += inserted - removed;
    // Without this merging, repeated deletions would leave ever smaller blocks behind.
    if (regionEnd - regionStart < kBlock) {
        if (last + 1 < blocks_.size()) {
            regionEnd += blocks_[++last].length;
        } else if (first > 0) {
            regionStart -= blocks_[--first].length;
        }
    }
    std::vector<Block> region =
        measureBlocks(metrics, store, lineStart + regionStart, lineStart + regionEnd);
    auto at = blocks_.erase(blocks_.begin() + std::ptrdiff_t(first),
                            blocks_.begin() + std::ptrdiff_t(last) + 1);
    blocks_.insert(at, region.begin(), region.end());
    length_ = newLength;
    // All blocks are chained again, since a shift in front of a later tab can change how wide that
    // tab is.
    sum(metrics.tabWidth());
}

void MleLineWidth::sum(LONG tabWidth) {
    int64_t x = 0;
    for (const Block& block : blocks_) x = block.endX(x, tabWidth);
    width_ = x;
}

}  // namespace pm::controls
