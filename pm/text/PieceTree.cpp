/*
 * Edits and searches a text held as a treap of nodes. A cut or paste first tries to change one
 * node in place and, if that fails, splits the tree, joins the parts and merges small neighbours
 * at the seams. Look-ups by byte, position or break try two remembered nodes, the fingers, before
 * descending from the root. An edit in place leaves the totals of the node's ancestors behind and
 * notes the difference in pending_; flush() has to settle it before those totals are read, and
 * restructure() also forgets the fingers before nodes change trees or vanish.
 */
#include "pm/text/PieceTree.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pm::text {

namespace {

int64_t bytesOf(const Extent& extent) {
    return extent.bytes;
}
int64_t positionsOf(const Extent& extent) {
    return extent.positions;
}
int64_t breaksOf(const Extent& extent) {
    return extent.breaks;
}

// Finds the unit `target` of the given measure inside one node whose text starts at `before`.
template <typename Measure>
PieceTree::Location locateInNode(PieceNode* node, const Extent& before, int64_t target,
                                 Measure measure) {
    PieceTree::Location at;
    at.node = node;
    at.nodeBefore = before;
    at.before = before;
    int index = 0;
    // The loop stops short of the last piece, so a target past the end stays there with an offset
    // behind its text. For breaks of 10, 0 and 5, target 12 passes the first two pieces and gives
    // index 2, offset 2.
    for (; index + 1 < node->count; ++index) {
        Extent size = node->piece(index).extent();
        if (target < measure(size)) break;
        at.before += size;
        target -= measure(size);
    }
    at.index = index;
    at.offset = target;
    return at;
}

// Finds the unit `target` (0-based) of the given measure. Units are elements for positions, bytes
// for bytes and breaks for breaks; a target at the very end lands behind the last piece.
template <typename Measure>
PieceTree::Location descend(PieceNode* root, int64_t target, Measure measure) {
    if (root == nullptr) return {};
    Extent before;
    PieceNode* node = root;
    for (;;) {
        int64_t leftSize = node->left ? measure(node->left->total) : 0;
        if (target < leftSize) {
            node = node->left;
            continue;
        }
        if (node->left) before += node->left->total;
        target -= leftSize;
        // With 100 units on the left and 40 in the node, target 120 stays here as 20, while 150
        // goes right as 10 with 140 units before it. A missing right child ends the walk even for
        // a target past the end.
        if (target < measure(node->own) || node->right == nullptr) break;
        before += node->own;
        target -= measure(node->own);
        node = node->right;
    }
    return locateInNode(node, before, target, measure);
}

// Splits a node's pieces at `position` (strictly inside the node); the node keeps the head and
// the returned node, which shares its priority so the heap order holds, takes the rest.
PieceNode* splitNode(PieceNode* node, int64_t position) {
    int index = 0;
    while (position >= node->piece(index).positions()) position -= node->piece(index++).positions();
    PieceNode* tail = PieceNode::create(PieceNode::kCapacity, node->priority);
    if (position > 0) {
        const Piece whole = node->piece(index);
        auto [head, rest] = whole.cutAt(whole.byteOfPosition(position));
        // The head takes the slot of the cut piece, so the node needs no spare room. For three
        // pieces of 10 positions split at 15, the node keeps 10 and 5 and the tail gets 5 and 10.
        node->piece(index++) = head;
        tail->insertPieces(0, &rest, 1);
    }
    tail->insertPieces(tail->count, node->pieces() + index, node->count - index);
    node->count = static_cast<uint16_t>(index);
    node->recountOwn();
    tail->recountOwn();
    return tail;
}

// Returns the first `position` positions and the rest as two trees. Their roots may still point to
// an old parent; the caller sets or clears that link.
std::pair<PieceNode*, PieceNode*> splitRecursive(PieceNode* node, int64_t position) {
    if (node == nullptr) return {nullptr, nullptr};
    int64_t leftPositions = PieceNode::totalOf(node->left).positions;
    // A position on a border does not cut a node: at the start of its pieces it goes left, at
    // their end right, so splitNode() gets only positions strictly inside.
    if (position <= leftPositions) {
        auto [first, second] = splitRecursive(node->left, position);
        node->setLeft(second);
        node->updateTotal();
        return {first, node};
    }
    position -= leftPositions;
    if (position >= node->own.positions) {
        auto [first, second] = splitRecursive(node->right, position - node->own.positions);
        node->setRight(first);
        node->updateTotal();
        return {node, second};
    }
    PieceNode* tail = splitNode(node, position);
    tail->setRight(node->right);
    node->right = nullptr;
    node->updateTotal();
    tail->updateTotal();
    return {node, tail};
}

// All text of `a` goes before that of `b`. The higher priority stays on top, which keeps the heap
// order without rotations.
PieceNode* joinRecursive(PieceNode* a, PieceNode* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    if (a->priority >= b->priority) {
        a->setRight(joinRecursive(a->right, b));
        a->updateTotal();
        return a;
    }
    b->setLeft(joinRecursive(a, b->left));
    b->updateTotal();
    return b;
}

PieceNode* detached(PieceNode* root) {
    // next(), propagate() and extentBefore() climb until the parent is null, so a root must not
    // keep an old link.
    if (root != nullptr) root->parent = nullptr;
    return root;
}

// Glues neighbouring pieces in [from - 1, to] of a node where memory allows, so that an undo
// that puts a cut piece back leaves one piece, not three.
void glueAround(PieceNode* node, int from, int to) {
    int first = std::max(from - 1, 0);
    int last = std::min(to, node->count - 1);
    // Going from right to left, an erased piece shifts only pieces already looked at. Gluing
    // leaves the node's sums as they were, so no recount is needed.
    for (int i = last; i > first; --i) {
        if (node->piece(i - 1).canAbsorb(node->piece(i))) {
            node->piece(i - 1).absorb(node->piece(i));
            node->erasePieces(i, i + 1);
        }
    }
}

}  // namespace

bool PieceTree::Location::advance() {
    before += piece().extent();
    if (++index < node->count) return true;
    node = node->next();
    index = 0;
    offset = 0;
    return node != nullptr;
}

PieceTree::~PieceTree() {
    PieceNode::destroyTree(root_);
}

PieceTree::Location PieceTree::atPosition(PieceNode* root, int64_t position) {
    return descend(root, position, positionsOf);
}

PieceTree::Location PieceTree::atBreak(PieceNode* root, int64_t index) {
    return descend(root, index, breaksOf);
}

PieceTree::Location PieceTree::atByte(PieceNode* root, int64_t byte) {
    return descend(root, byte, bytesOf);
}

template <typename Measure>
PieceTree::Location PieceTree::find(int64_t target, Measure measure) const {
    for (Finger& finger : fingers_) {
        if (finger.node == nullptr) continue;
        int64_t inside = target - measure(finger.before);
        // The node's end is not a hit, since that target belongs to the next node. A finger's node
        // has its own sum right even while pending_ is open, so no flush is needed here.
        if (inside >= 0 && inside < measure(finger.node->own)) {
            std::swap(finger, fingers_[0]);
            return locateInNode(fingers_[0].node, fingers_[0].before, inside, measure);
        }
    }
    flush();
    Location at = descend(root_, target, measure);
    fingers_[1] = fingers_[0];
    fingers_[0] = {at.node, at.nodeBefore};
    return at;
}

PieceTree::Location PieceTree::atPosition(int64_t position) const {
    return find(position, positionsOf);
}

PieceTree::Location PieceTree::atBreak(int64_t index) const {
    return find(index, breaksOf);
}

PieceTree::Location PieceTree::atByte(int64_t byte) const {
    return find(byte, bytesOf);
}

bool PieceTree::consistent() const {
    if (!consistent(root())) return false;
    for (const Finger& finger : fingers_) {
        if (finger.node != nullptr && !(finger.node->extentBefore() == finger.before)) return false;
    }
    return true;
}

PieceNode* PieceTree::root() const {
    flush();
    return root_;
}

// The node changed by `delta` through an edit at `position`; its own sums are right already.
void PieceTree::changedInPlace(PieceNode* node, int64_t position, const Extent& delta) {
    node->own += delta;
    node->total += delta;
    // Edits that stay in one node add up here and walk up the tree once; a change of node settles
    // the old sum first.
    if (pending_.node != node) flush();
    pending_.node = node;
    pending_.delta += delta;
    // A node before a finger's moves the finger's text along.
    for (Finger& finger : fingers_) {
        // An equal position counts as before: with a finger's node starting at 500, one position
        // added at 500 to the end of the previous node moves that start to 501.
        if (finger.node != nullptr && finger.node != node && position <= finger.before.positions)
            finger.before += delta;
    }
}

void PieceTree::flush() const {
    if (pending_.node == nullptr) return;
    // The node's own total was updated at once, so the walk starts at its parent.
    if (pending_.node->parent != nullptr) pending_.node->parent->propagate(pending_.delta);
    pending_ = {};
}

// Before the shape of the tree changes: sums complete, finger forgotten.
void PieceTree::restructure() {
    flush();
    fingers_[0] = fingers_[1] = {};
}

PieceTree::Location PieceTree::first(PieceNode* root) {
    Location at;
    if (root != nullptr) at.node = root->leftmost();
    return at;
}

std::pair<PieceNode*, PieceNode*> PieceTree::split(PieceNode* root, int64_t position) {
    auto [first, second] = splitRecursive(root, position);
    return {detached(first), detached(second)};
}

bool PieceTree::consistent(const PieceNode* root) {
    std::vector<const PieceNode*> pending;
    if (root != nullptr) {
        if (root->parent != nullptr) return false;
        pending.push_back(root);
    }
    while (!pending.empty()) {
        const PieceNode* node = pending.back();
        pending.pop_back();
        if (node->count == 0 || node->count > node->capacity) return false;
        Extent own;
        for (int i = 0; i < node->count; ++i) {
            const Piece& piece = node->piece(i);
            Piece recounted = Piece::make(piece.data, piece.bytes);
            if (piece.bytes == 0 || piece.bytes > Piece::kMaxBytes ||
                recounted.breaks != piece.breaks || recounted.pairs != piece.pairs)
                return false;
            own += piece.extent();
        }
        if (!(own == node->own)) return false;
        if (!(node->total ==
              PieceNode::totalOf(node->left) + own + PieceNode::totalOf(node->right)))
            return false;
        for (const PieceNode* child : {node->left, node->right}) {
            if (child == nullptr) continue;
            if (child->parent != node || child->priority > node->priority) return false;
            pending.push_back(child);
        }
    }
    return true;
}

PieceNode* PieceTree::join(PieceNode* a, PieceNode* b) {
    return detached(joinRecursive(a, b));
}

// Removes [from, to) and returns it as a tree of its own, which the caller then owns; null means
// there was nothing to cut.
PieceNode* PieceTree::cut(int64_t from, int64_t to) {
    if (from >= to) return nullptr;
    if (PieceNode* removed = cutInPlace(from, to)) return removed;
    restructure();
    auto [before, rest] = split(root_, from);
    auto [middle, after] = split(rest, to - from);
    setRoot(join(before, after));
    mergeSeam(from);
    return middle;
}

void PieceTree::paste(int64_t position, PieceNode* tree) {
    if (tree == nullptr) return;
    if (tree->left == nullptr && tree->right == nullptr && pasteInPlace(position, tree)) {
        PieceNode::destroy(tree);
        return;
    }
    // Read before joining, which may hang other nodes below this root and change its total.
    int64_t end = position + tree->total.positions;
    restructure();
    auto [before, after] = split(root_, position);
    setRoot(join(join(before, tree), after));
    mergeSeam(end);
    mergeSeam(position);
}

bool PieceTree::extendAt(int64_t position, const Piece& added) {
    if (position <= 0) return false;
    Location at = atPosition(position - 1);
    Piece& piece = at.node->piece(at.index);
    // The piece must end exactly at `position`, and `added` must follow it in memory. On false the
    // text is unchanged, and the piece still has to be inserted another way.
    if (at.offset + 1 != piece.positions() || !piece.canAbsorb(added)) return false;
    piece.absorb(added);
    changedInPlace(at.node, position, added.extent());
    return true;
}

PieceNode* PieceTree::release() {
    // The totals must be right before the tree leaves, and fingers must not point into nodes that
    // now belong to the caller.
    restructure();
    PieceNode* whole = root_;
    root_ = nullptr;
    return whole;
}

PieceNode* PieceTree::cutInPlace(int64_t from, int64_t to) {
    Location at = atPosition(from);
    if (!at) return nullptr;
    PieceNode* node = at.node;
    int64_t nodeStart = at.nodeBefore.positions;
    int64_t nodeEnd = nodeStart + node->own.positions;
    // A range that leaves the node, or takes all of it and would leave it empty, goes back to
    // cut() for the general way.
    if (to > nodeEnd || (from == nodeStart && to == nodeEnd)) return nullptr;

    // Collect what goes: the tail of the first piece touched, whole pieces, the head of the last.
    Piece removed[PieceNode::kCapacity + 1];
    int removedCount = 0;
    int64_t remaining = to - from;
    int index = at.index;
    Piece& first = node->piece(index);
    // From 10 positions, cutting 3 to 5 gives a head of 3, 2 taken and a tail of 5. When head and
    // tail both remain, one more slot is needed.
    if (at.offset > 0 || remaining < first.positions()) {
        size_t startByte = first.byteOfPosition(at.offset);
        int64_t inFirst = std::min(remaining, first.positions() - at.offset);
        auto [head, rest] = first.cutAt(startByte);
        auto [taken, tail] = rest.cutAt(rest.byteOfPosition(inFirst));
        removed[removedCount++] = taken;
        remaining -= inFirst;
        if (head.bytes > 0 && tail.bytes > 0) {
            // Nothing in the node has changed yet, so the cut can start over. The range lies
            // inside one piece, and splitLocally() moves whole pieces, so it stays within one
            // node.
            if (node->count == node->capacity)
                return splitLocally(node) ? cutInPlace(from, to) : nullptr;
            first = head;
            node->insertPieces(index + 1, &tail, 1);
            index += 2;
        } else {
            first = head.bytes > 0 ? head : tail;
            ++index;
        }
    }
    int eraseFrom = index;
    while (remaining > 0 && remaining >= node->piece(index).positions()) {
        removed[removedCount++] = node->piece(index);
        remaining -= node->piece(index++).positions();
    }
    int eraseTo = index;
    if (remaining > 0) {
        Piece& last = node->piece(index);
        auto [taken, tail] = last.cutAt(last.byteOfPosition(remaining));
        removed[removedCount++] = taken;
        last = tail;
    }
    node->erasePieces(eraseFrom, eraseTo);

    PieceNode* cutOut = PieceNode::create(static_cast<uint16_t>(removedCount));
    cutOut->insertPieces(0, removed, removedCount);
    glueAround(cutOut, 0, removedCount);
    cutOut->recountOwn();
    cutOut->updateTotal();
    // Removing an insertion can bring the two halves of a cut piece together again, and they are
    // contiguous in memory.
    glueAround(node, eraseFrom, eraseFrom);
    changedInPlace(node, from, Extent{} - cutOut->own);
    return cutOut;
}

bool PieceTree::pasteInPlace(int64_t position, const PieceNode* tree) {
    Location at = atPosition(position);
    if (!at) return false;
    PieceNode* node = at.node;
    const Piece& target = at.piece();
    bool inside = at.offset > 0 && at.offset < target.positions();
    if (node->count + tree->count + (inside ? 1 : 0) > node->capacity) {
        // Half a node leaves room for a few pieces: typing and small pastes land here.
        if (tree->count + 1 > PieceNode::kCapacity / 2 || !splitLocally(node)) return false;
        // At most 15 pasted pieces join a half of at most 16, plus one slot for a cut: 32 at the
        // most, so the second try fits.
        return pasteInPlace(position, tree);
    }
    int insertAt = at.index + (at.offset > 0 ? 1 : 0);
    if (inside) {
        auto [head, tail] = target.cutAt(target.byteOfPosition(at.offset));
        node->piece(at.index) = head;
        node->insertPieces(insertAt, &tail, 1);
    }
    node->insertPieces(insertAt, tree->pieces(), tree->count);
    glueAround(node, insertAt, insertAt + tree->count);
    changedInPlace(node, position, tree->own);
    return true;
}

// Makes room in a full node without cutting the tree apart: the upper half of its pieces moves
// to a new node placed right behind it, which then rotates up to its place in heap order.
// Nothing else moves, so the fingers stay right.
bool PieceTree::splitLocally(PieceNode* node) {
    if (node->capacity != PieceNode::kCapacity || node->count < 2) return false;
    PieceNode* tail = PieceNode::create(PieceNode::kCapacity);
    // pending_ is settled while the node still has its old ancestors; the rotations below may give
    // it others.
    flush();
    int keep = node->count / 2;
    tail->insertPieces(0, node->pieces() + keep, node->count - keep);
    node->count = static_cast<uint16_t>(keep);
    tail->recountOwn();
    tail->total = tail->own;
    // Only own shrinks; the moved pieces stay in this node's subtree, so total is still right.
    node->own -= tail->own;
    PieceNode* parent = node;
    if (node->right == nullptr) {
        node->setRight(tail);
    } else {
        // The place right behind a node with a right subtree is the free left link of that
        // subtree's first node.
        parent = node->right->leftmost();
        parent->setLeft(tail);
    }
    // These nodes gained the tail below them, but `node` already counted its text.
    for (PieceNode* above = parent; above != node; above = above->parent) above->total += tail->own;
    while (tail->parent != nullptr && tail->priority > tail->parent->priority) rotateUp(tail);
    return true;
}

void PieceTree::rotateUp(PieceNode* node) {
    PieceNode* parent = node->parent;
    PieceNode* grand = parent->parent;
    if (parent->left == node) {
        parent->setLeft(node->right);
        node->setRight(parent);
    } else {
        parent->setRight(node->left);
        node->setLeft(parent);
    }
    node->parent = grand;
    if (grand == nullptr) {
        root_ = node;
    } else if (grand->left == parent) {
        grand->left = node;
    } else {
        grand->right = node;
    }
    parent->updateTotal();
    node->updateTotal();
}

// After a cut or a paste the nodes on both sides of a seam may be nearly empty; joining them
// keeps a long editing session from fragmenting the tree into many small nodes.
void PieceTree::mergeSeam(int64_t position) {
    if (position <= 0 || position >= extent().positions) return;
    PieceNode* left = atPosition(position - 1).node;
    PieceNode* right = atPosition(position).node;
    if (left == right || left->count + right->count > left->capacity) return;
    // `right` is about to vanish, and a finger may point to it.
    restructure();
    int seam = left->count;
    left->insertPieces(seam, right->pieces(), right->count);
    glueAround(left, seam, seam);
    left->own += right->own;
    // Until eraseNode() recomputes the totals above `right`, the moved text is counted twice.
    left->propagate(right->own);
    eraseNode(right);
}

void PieceTree::eraseNode(PieceNode* node) {
    // Everything below the node has a priority no higher than its own, so the joined subtrees fit
    // under its parent.
    PieceNode* replacement = joinRecursive(node->left, node->right);
    PieceNode* parent = node->parent;
    if (parent == nullptr) {
        setRoot(replacement);
    } else if (parent->left == node) {
        parent->setLeft(replacement);
    } else {
        parent->setRight(replacement);
    }
    for (PieceNode* above = parent; above != nullptr; above = above->parent) above->updateTotal();
    PieceNode::destroy(node);
}

void PieceTree::setRoot(PieceNode* root) {
    root_ = detached(root);
}

}  // namespace pm::text
