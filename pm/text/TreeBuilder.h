// Builds a piece tree from pieces given in text order.
#pragma once

#include <cstddef>
#include <vector>

#include "pm/text/Piece.h"
#include "pm/text/PieceNode.h"

namespace pm::text {

// Fills nodes to the brim and links them into a treap in one pass (the right spine of the tree
// under construction is kept on a stack), so building from n pieces costs O(n). Used for large
// inserts and for the result of a change-all.
class TreeBuilder {
  public:
    TreeBuilder() = default;
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    void add(const Piece& piece);
    // Cuts stored bytes into pieces and adds them.
    void addBytes(const char* data, size_t size);
    // Everything added so far.
    const Extent& added() const { return added_; }
    // The finished tree (null when nothing was added); the builder starts over empty.
    PieceNode* finish();

  private:
    void seal();

    PieceNode* current_ = nullptr;
    std::vector<PieceNode*> spine_;
    Extent added_;
};

}  // namespace pm::text
