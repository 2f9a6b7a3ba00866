// One node of the piece tree: a short array of pieces plus the sums of its subtree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pm/text/Extent.h"
#include "pm/text/Piece.h"

namespace pm::text {

// Nodes form a treap ordered by text position. Keeping several pieces per node keeps the tree
// shallow and the memory per piece small; the sums of the whole subtree let every look-up
// descend by bytes, positions or breaks in O(log n). The pieces follow the header in the same
// allocation, and the array's capacity varies: nodes kept only by the undo history are exactly
// as large as what they hold.
struct PieceNode {
    static constexpr uint16_t kCapacity = 32;

    PieceNode* left = nullptr;
    PieceNode* right = nullptr;
    PieceNode* parent = nullptr;
    Extent total;  // this node and both subtrees
    Extent own;    // this node's pieces
    uint32_t priority = 0;
    uint16_t count = 0;
    uint16_t capacity = 0;

    static PieceNode* create(uint16_t capacity);
    static PieceNode* create(uint16_t capacity, uint32_t priority);
    static void destroy(PieceNode* node);
    static size_t bytesFor(uint16_t capacity);
    static void destroyTree(PieceNode* root);

    Piece* pieces() { return reinterpret_cast<Piece*>(this + 1); }
    const Piece* pieces() const { return reinterpret_cast<const Piece*>(this + 1); }
    Piece& piece(int index) { return pieces()[index]; }
    const Piece& piece(int index) const { return pieces()[index]; }

    void setLeft(PieceNode* child);
    void setRight(PieceNode* child);
    void recountOwn();
    void updateTotal();
    // Adds `delta` to the totals of this node and all its ancestors after an in-place change.
    void propagate(const Extent& delta);

    void insertPieces(int at, const Piece* source, int n);
    void erasePieces(int from, int to);

    PieceNode* next() const;
    PieceNode* leftmost();
    // Text before this node within its whole tree.
    Extent extentBefore() const;

    static const Extent& totalOf(const PieceNode* node);
};

static_assert(sizeof(PieceNode) % alignof(Piece) == 0);

}  // namespace pm::text
