/*
 * Allocates and frees tree nodes, keeps their sums and links, and walks between them in text
 * order. Inserting or erasing pieces does not touch the sums: callers follow up with recountOwn()
 * and updateTotal(), or adjust own and pass the change up with propagate(). Totals are built from
 * the children's totals, so they have to be refreshed from the bottom up.
 */
#include "pm/text/PieceNode.h"

#include "pm/text/NodePool.h"

#include <cstring>
#include <new>
#include <vector>

namespace pm::text {

namespace {

// Treap priorities need only be well spread, not unpredictable.
uint32_t nextPriority() {
    // A zero state would stay zero for good, so the seed must not be zero. One state per thread
    // needs no lock.
    thread_local uint64_t state = 0x9E3779B97F4A7C15ull;
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
}

// totalOf() returns a reference, so a missing child needs a lasting object to refer to.
const Extent kNothing{};

NodePool& fullSizePool() {
    static NodePool* pool = new NodePool(PieceNode::bytesFor(PieceNode::kCapacity));
    return *pool;
}

}  // namespace

PieceNode* PieceNode::create(uint16_t capacity) {
    return create(capacity, nextPriority());
}

size_t PieceNode::bytesFor(uint16_t capacity) {
    return sizeof(PieceNode) + sizeof(Piece) * capacity;
}

PieceNode* PieceNode::create(uint16_t capacity, uint32_t priority) {
    void* memory;
    // destroy() makes the same test to find where the memory came from, so a node's capacity must
    // not change after this.
    if (capacity == kCapacity) {
        memory = fullSizePool().allocate();
    } else {
        memory = ::operator new(bytesFor(capacity));
    }
    auto* node = new (memory) PieceNode();
    node->capacity = capacity;
    node->priority = priority;
    return node;
}

void PieceNode::destroy(PieceNode* node) {
    if (node == nullptr) return;
    bool pooled = node->capacity == kCapacity;
    node->~PieceNode();
    if (pooled) {
        fullSizePool().release(node);
    } else {
        ::operator delete(node);
    }
}

void PieceNode::destroyTree(PieceNode* root) {
    std::vector<PieceNode*> pending;
    if (root != nullptr) pending.push_back(root);
    while (!pending.empty()) {
        PieceNode* node = pending.back();
        pending.pop_back();
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
        destroy(node);
    }
}

void PieceNode::setLeft(PieceNode* child) {
    left = child;
    if (child != nullptr) child->parent = this;
}

void PieceNode::setRight(PieceNode* child) {
    right = child;
    if (child != nullptr) child->parent = this;
}

void PieceNode::recountOwn() {
    own = {};
    for (int i = 0; i < count; ++i) own += piece(i).extent();
}

void PieceNode::updateTotal() {
    total = totalOf(left) + own + totalOf(right);
}

void PieceNode::propagate(const Extent& delta) {
    for (PieceNode* node = this; node != nullptr; node = node->parent) node->total += delta;
}

void PieceNode::insertPieces(int at, const Piece* source, int n) {
    // The ranges may overlap, hence memmove. The capacity is not checked here, so the caller must
    // have room for n more.
    std::memmove(pieces() + at + n, pieces() + at, sizeof(Piece) * static_cast<size_t>(count - at));
    std::memcpy(pieces() + at, source, sizeof(Piece) * static_cast<size_t>(n));
    count = static_cast<uint16_t>(count + n);
}

void PieceNode::erasePieces(int from, int to) {
    std::memmove(pieces() + from, pieces() + to, sizeof(Piece) * static_cast<size_t>(count - to));
    count = static_cast<uint16_t>(count - (to - from));
}

PieceNode* PieceNode::next() const {
    if (right != nullptr) return right->leftmost();
    const PieceNode* node = this;
    while (node->parent != nullptr && node->parent->right == node) node = node->parent;
    // Without a right subtree the next node is the first ancestor reached from its left side, or
    // null at the end.
    return node->parent;
}

PieceNode* PieceNode::leftmost() {
    PieceNode* node = this;
    while (node->left != nullptr) node = node->left;
    return node;
}

Extent PieceNode::extentBefore() const {
    Extent before = totalOf(left);
    for (const PieceNode* node = this; node->parent != nullptr; node = node->parent) {
        // Only a step up from a right child passes text that comes earlier: the parent's left
        // subtree and its own pieces.
        if (node->parent->right == node) before += totalOf(node->parent->left) + node->parent->own;
    }
    return before;
}

const Extent& PieceNode::totalOf(const PieceNode* node) {
    return node ? node->total : kNothing;
}

}  // namespace pm::text
