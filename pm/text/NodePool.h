// Memory for piece tree nodes of the full size.
#pragma once

#include <cstddef>
#include <mutex>

namespace pm::text {

// A change-all over a large text builds tens of thousands of nodes at once. Taken from malloc,
// every fresh 4 KB page costs a slow first touch on our virtual machines; taken from large
// blocks that ask for huge pages, the same memory arrives a few megabytes per fault. Freed nodes
// go onto a free list and serve the next text. The pool lives as long as the process, so that a
// store destroyed late never finds its nodes' memory gone.
class NodePool {
  public:
    explicit NodePool(size_t nodeSize) : nodeSize_(nodeSize) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;

    // Throws std::bad_alloc when the system refuses memory, as operator new would.
    void* allocate();
    void release(void* node);

  private:
    struct FreeNode {
        FreeNode* next;
    };

    bool addBlock();

    std::mutex mutex_;
    FreeNode* free_ = nullptr;
    char* next_ = nullptr;
    char* limit_ = nullptr;
    const size_t nodeSize_;
    size_t blockSize_ = size_t{256} << 10;

    static constexpr size_t kLargestBlock = size_t{32} << 20;
};

}  // namespace pm::text
