/*
 * Pieces arriving in text order fill one node at a time, and a full node is sealed onto the stack.
 * Until finish(), later nodes can still change the subtrees, so totals wait until then. The
 * builder owns its nodes until finish() hands over the root.
 */
#include "pm/text/TreeBuilder.h"

namespace pm::text {

namespace {

// Sums are filled in once the shape is final, children before parents.
void computeTotals(PieceNode* root) {
    std::vector<PieceNode*> order;
    std::vector<PieceNode*> pending{root};
    while (!pending.empty()) {
        PieceNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        if (node->left != nullptr) pending.push_back(node->left);
        if (node->right != nullptr) pending.push_back(node->right);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->updateTotal();
}

}  // namespace

TreeBuilder::~TreeBuilder() {
    PieceNode::destroyTree(finish());
}

void TreeBuilder::add(const Piece& piece) {
    if (piece.bytes == 0) return;
    added_ += piece.extent();
    if (current_ != nullptr) {
        Piece& last = current_->piece(current_->count - 1);
        // Merging comes before the capacity check, so a full node can still grow its last piece.
        if (last.canAbsorb(piece)) {
            last.absorb(piece);
            current_->own += piece.extent();
            return;
        }
        if (current_->count == current_->capacity) seal();
    }
    if (current_ == nullptr) current_ = PieceNode::create(PieceNode::kCapacity);
    current_->piece(current_->count++) = piece;
    current_->own += piece.extent();
}

void TreeBuilder::addBytes(const char* data, size_t size) {
    while (size > 0) {
        size_t length = Piece::cutLength(data, size);
        add(Piece::make(data, length));
        data += length;
        size -= length;
    }
}

PieceNode* TreeBuilder::finish() {
    seal();
    if (spine_.empty()) return nullptr;
    PieceNode* root = spine_.front();
    root->parent = nullptr;
    spine_.clear();
    // Callers needing added() must read it before finish().
    added_ = {};
    computeTotals(root);
    return root;
}

void TreeBuilder::seal() {
    if (current_ == nullptr) return;
    PieceNode* node = current_;
    current_ = nullptr;
    PieceNode* below = nullptr;
    // Lower priorities leave the spine and become the new node's left subtree, since their text
    // comes earlier. With 9, 5, 3 on the spine, a 7 pops 3 and 5, takes 5 (still holding 3) as
    // left child and replaces it as 9's right child.
    while (!spine_.empty() && spine_.back()->priority < node->priority) {
        below = spine_.back();
        spine_.pop_back();
    }
    node->setLeft(below);
    if (!spine_.empty()) spine_.back()->setRight(node);
    spine_.push_back(node);
}

}  // namespace pm::text
