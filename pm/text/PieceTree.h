// The text as a balanced tree of pieces.
#pragma once

#include <cstdint>
#include <utility>

#include "pm/text/Extent.h"
#include "pm/text/PieceNode.h"

namespace pm::text {

// A treap of PieceNodes in text order. Look-ups descend by bytes, positions or breaks; edits cut
// the tree apart and join it again, both O(log n). A cut-out range stays a tree of its own, so
// the undo history can keep it without copying a byte and put it back in O(log n). Small edits
// inside one node take a shorter path that changes the node in place.
//
// Editing and repainting stay near one place of the text, so the tree remembers the nodes of the
// last two look-ups (fingers; two, because the position right behind a node's last character
// already belongs to the next node) with the text before them, and answers look-ups inside those
// nodes without descending. An in-place edit updates its node at once but defers adding its change
// to the node's ancestors until a look-up has to descend. Together these make typing a character
// and the look-ups that follow cost the same in a gigabyte as in a kilobyte.
class PieceTree {
  public:
    // Where something lies: a piece, the text before it, and how far into the piece it is, in
    // the measure that was looked for (positions, breaks or bytes).
    struct Location {
        PieceNode* node = nullptr;
        int index = 0;
        Extent before;
        int64_t offset = 0;
        Extent nodeBefore;  // text before the node

        explicit operator bool() const { return node != nullptr; }
        const Piece& piece() const { return node->piece(index); }
        // Moves to the next piece in text order; false after the last one.
        bool advance();
    };

    PieceTree() = default;
    ~PieceTree();
    PieceTree(const PieceTree&) = delete;
    PieceTree& operator=(const PieceTree&) = delete;

    Extent extent() const {
        Extent total = PieceNode::totalOf(root_);
        if (pending_.node != nullptr && pending_.node != root_) total += pending_.delta;
        return total;
    }
    // The root with every sum up to date, for walks that start from it.
    PieceNode* root() const;

    // The piece holding the element at `position`, the break with 0-based `index`, or the byte
    // at `byte`. A value at the very end gives the last piece with its full size as offset.
    static Location atPosition(PieceNode* root, int64_t position);
    static Location atBreak(PieceNode* root, int64_t index);
    static Location atByte(PieceNode* root, int64_t byte);
    static Location first(PieceNode* root);
    Location atPosition(int64_t position) const;
    Location atBreak(int64_t index) const;
    Location atByte(int64_t byte) const;

    // Detaches the positions [from, to) as a tree of their own (null when empty).
    PieceNode* cut(int64_t from, int64_t to);
    // Puts a detached tree in at `position`; the tree belongs to this one afterwards.
    void paste(int64_t position, PieceNode* tree);
    // Glues `added` onto the piece that ends at `position` when the arena stored it right behind
    // that piece: the path typing takes, one byte after the other.
    bool extendAt(int64_t position, const Piece& added);
    // Hands the whole tree over and leaves this one empty.
    PieceNode* release();

    // Checks every sum, link, priority and piece count; for tests and diagnostics.
    static bool consistent(const PieceNode* root);
    // The same for this tree, and that the remembered finger is right.
    bool consistent() const;

    static std::pair<PieceNode*, PieceNode*> split(PieceNode* root, int64_t position);
    static PieceNode* join(PieceNode* a, PieceNode* b);

  private:
    struct Finger {
        PieceNode* node = nullptr;
        Extent before;
    };
    struct Pending {
        PieceNode* node = nullptr;
        Extent delta;  // not yet added to the node's ancestors
    };

    template <typename Measure>
    Location find(int64_t target, Measure measure) const;
    void changedInPlace(PieceNode* node, int64_t position, const Extent& delta);
    void flush() const;
    void restructure();
    PieceNode* cutInPlace(int64_t from, int64_t to);
    bool pasteInPlace(int64_t position, const PieceNode* tree);
    bool splitLocally(PieceNode* node);
    void rotateUp(PieceNode* node);
    void mergeSeam(int64_t position);
    void eraseNode(PieceNode* node);
    void setRoot(PieceNode* root);

    PieceNode* root_ = nullptr;
    mutable Finger fingers_[2];
    mutable Pending pending_;
};

}  // namespace pm::text
