/*
 * Hands out nodes of one size from a free list and, when that is empty, from the unused end of the
 * newest mapped block.
 */
#include "pm/text/NodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <new>

namespace pm::text {

void* NodePool::allocate() {
    std::lock_guard lock(mutex_);
    if (free_ != nullptr) {
        FreeNode* node = free_;
        free_ = node->next;
        return node;
    }
    // Before the first block both pointers are null, so the room is 0 and a block is mapped.
    if (static_cast<size_t>(limit_ - next_) < nodeSize_ && !addBlock()) throw std::bad_alloc();
    void* node = next_;
    next_ += nodeSize_;
    return node;
}

void NodePool::release(void* node) {
    std::lock_guard lock(mutex_);
    // The link overwrites the node's first bytes, so its object must be destroyed already.
    auto* freed = static_cast<FreeNode*>(node);
    freed->next = free_;
    free_ = freed;
}

// Blocks are never unmapped: nodes of every text come and go through the free list.
bool NodePool::addBlock() {
    void* base =
        mmap(nullptr, blockSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
    if (blockSize_ >= (size_t{2} << 20)) madvise(base, blockSize_, MADV_HUGEPAGE);
#endif
    next_ = static_cast<char*>(base);
    limit_ = next_ + blockSize_;
    blockSize_ = std::min(blockSize_ * 2, kLargestBlock);
    return true;
}

}  // namespace pm::text
