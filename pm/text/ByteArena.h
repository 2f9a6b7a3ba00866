// Append-only storage for every byte the text has ever held.
#pragma once

#include <cstddef>
#include <vector>

namespace pm::text {

// Blocks come straight from mmap and never move or grow, so pieces may point into them and a
// gigabyte import is copied exactly once. Block sizes grow geometrically, but a block is never
// copied into a bigger one. Large blocks ask for huge pages: on the virtual machines we run on,
// the first touch of a fresh 4 KB page costs 15-20 µs, which would dominate a large import.
// The host serves two first touches at once, so large blocks are touched a few megabytes ahead of
// use, by two threads together while the pages come slowly, which halves that cost. Pages a
// process gave back a moment ago come fast, and then a second thread would cost more than it
// saves. Untouched parts of a block cost address space only, not memory.
class ByteArena {
  public:
    ByteArena() = default;
    ~ByteArena();
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;

    // Room for `size` bytes, right behind the bytes handed out last when they fit. Null when the
    // system refuses memory.
    char* allocate(size_t size);
    // Room for `size` bytes starting exactly at `end`, which must be where the last allocation
    // ended; null when that is not possible.
    char* allocateAt(const char* end, size_t size);
    // Gives every block back; only when no piece points into them any more.
    void release();

    // Generations let a text that replaced the whole text before it give that one's memory
    // back once no undo step needs it, while every edit stays a pointer into blocks that never
    // move. Allocations after startGeneration never share a block with those before it.
    void startGeneration();
    // Gives back the blocks of every generation before the current one; only when no piece
    // points into them any more.
    void releaseEarlierGenerations();
    // Makes every block part of the current generation: bytes of earlier ones are in use again.
    void joinGenerations() { generationStart_ = 0; }

    // The memory the blocks take, touched or not.
    size_t heldBytes() const;

  private:
    struct Block {
        char* base;
        size_t size;
    };

    bool addBlock(size_t atLeast);
    // The next allocation takes a new block, of the first size.
    void startBlocksAfresh();
    void touchAhead();
    void touch(char* from, char* to);

    char* touchedUpTo_ = nullptr;   // in the current block: every page before it has been touched
    bool pagesComeSlowly_ = false;  // whether the last pages touched came slowly

    std::vector<Block> blocks_;
    size_t generationStart_ = 0;  // the current generation's first block in blocks_
    char* next_ = nullptr;
    char* limit_ = nullptr;
    size_t nextBlockSize_ = kFirstBlockSize;

    static constexpr size_t kFirstBlockSize = size_t{64} << 10;
    static constexpr size_t kLargestBlockSize = size_t{64} << 20;
    static constexpr size_t kHugePageSize = size_t{2} << 20;
    static constexpr size_t kTouchWindow = size_t{4} << 20;
    // Fresh pages arrive at about 0.5 GB/s a thread, pages given back lately at over 10 GB/s.
    static constexpr double kSlowTouchNsPerByte = 0.5;
};

}  // namespace pm::text
