#include "pm/text/ByteArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <thread>

namespace pm::text {

namespace {

size_t roundUp(size_t size, size_t unit) {
    return (size + unit - 1) / unit * unit;
}

// Maps `size` bytes at an address aligned to `alignment`, so that the kernel can back the block
// with huge pages from its first byte.
char* mapAligned(size_t size, size_t alignment) {
    size_t padded = size + alignment;
    void* raw = mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = roundUp(start, alignment);
    if (aligned > start) munmap(raw, aligned - start);
    uintptr_t end = aligned + size;
    uintptr_t paddedEnd = start + padded;
    if (paddedEnd > end) munmap(reinterpret_cast<void*>(end), paddedEnd - end);
    return reinterpret_cast<char*>(aligned);
}

void touchPages(char* from, char* to) {
    constexpr size_t kPageSize = 4096;
    for (volatile char* page = from; page < to; page += kPageSize) *page = 0;
}

// Touches [from, to) with this thread and one more, each taking one half.
void touchTogether(char* from, char* to) {
    char* middle = from + (to - from) / 2;
    try {
        std::thread helper(touchPages, middle, to);
        touchPages(from, middle);
        helper.join();
    } catch (const std::system_error&) {
        touchPages(from, to);  // no thread to be had: touching alone is only slower
    }
}

}  // namespace

ByteArena::~ByteArena() {
    release();
}

char* ByteArena::allocate(size_t size) {
    if (static_cast<size_t>(limit_ - next_) < size && !addBlock(size)) return nullptr;
    char* room = next_;
    next_ += size;
    if (next_ > touchedUpTo_) touchAhead();
    return room;
}

// Touches the pages up to the end of the window that holds the last byte handed out, so the
// memory ahead of the text stays within one window of what the text needs.
void ByteArena::touchAhead() {
    auto blockStart = reinterpret_cast<uintptr_t>(blocks_.back().base);
    uintptr_t windowEnd =
        blockStart + roundUp(reinterpret_cast<uintptr_t>(next_) - blockStart, kTouchWindow);
    char* end = std::min(limit_, reinterpret_cast<char*>(windowEnd));
    touch(touchedUpTo_, end);
    touchedUpTo_ = end;
}

// The pace of each window decides how the next is touched: a second thread pays only while pages
// come slowly.
void ByteArena::touch(char* from, char* to) {
    if (from >= to) return;
    const int threads = pagesComeSlowly_ ? 2 : 1;
    const auto began = std::chrono::steady_clock::now();
    if (pagesComeSlowly_) {
        touchTogether(from, to);
    } else {
        touchPages(from, to);
    }
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - began;
    pagesComeSlowly_ = took.count() * threads / double(to - from) > kSlowTouchNsPerByte;
}

char* ByteArena::allocateAt(const char* end, size_t size) {
    if (end != next_ || static_cast<size_t>(limit_ - next_) < size) return nullptr;
    return allocate(size);
}

void ByteArena::release() {
    for (const Block& block : blocks_) munmap(block.base, block.size);
    blocks_.clear();
    generationStart_ = 0;
    startBlocksAfresh();
}

// The new generation grows from a small block again, as a new text does: what it will hold is not
// known, and a large first block would hold memory a small text never needs.
void ByteArena::startGeneration() {
    generationStart_ = blocks_.size();
    startBlocksAfresh();
}

void ByteArena::releaseEarlierGenerations() {
    const auto earlier = blocks_.begin() + std::ptrdiff_t(generationStart_);
    for (auto block = blocks_.begin(); block != earlier; ++block) munmap(block->base, block->size);
    blocks_.erase(blocks_.begin(), earlier);
    generationStart_ = 0;
}

size_t ByteArena::heldBytes() const {
    size_t held = 0;
    for (const Block& block : blocks_) held += block.size;
    return held;
}

void ByteArena::startBlocksAfresh() {
    next_ = limit_ = touchedUpTo_ = nullptr;
    nextBlockSize_ = kFirstBlockSize;
}

bool ByteArena::addBlock(size_t atLeast) {
    size_t size = std::max(nextBlockSize_, atLeast);
    bool huge = size >= kHugePageSize;
    size = roundUp(size, huge ? kHugePageSize : size_t{4096});
    char* base = huge ? mapAligned(size, kHugePageSize)
                      : static_cast<char*>(mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base == nullptr || base == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
    if (huge) madvise(base, size, MADV_HUGEPAGE);
#endif
    try {
        blocks_.push_back({base, size});
    } catch (...) {
        munmap(base, size);
        throw;
    }
    next_ = base;
    limit_ = base + size;
    // Small blocks are touched as they fill: a thread would cost more than it saves.
    touchedUpTo_ = huge ? base : limit_;
    nextBlockSize_ = std::min(nextBlockSize_ * 2, kLargestBlockSize);
    return true;
}

}  // namespace pm::text
