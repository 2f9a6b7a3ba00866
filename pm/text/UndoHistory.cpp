#include "pm/text/UndoHistory.h"

namespace pm::text {

UndoHistory::~UndoHistory() {
    clear();
}

void UndoHistory::record(const UndoRecord& edit, Kind kind, bool joinPrevious) {
    bool join;
    if (groupDepth_ > 0) {
        join = groupStarted_;
        groupStarted_ = true;
    } else if (kind == Kind::Import) {
        join = joinsLastImport(edit);
    } else {
        join = joinPrevious && !steps_.empty();
    }
    lastWasImport_ = kind == Kind::Import;
    if (!join) {
        steps_.push_back(Step{});
    } else if (fold(steps_.back().records.back(), edit)) {
        return;
    }
    steps_.back().records.push_back(edit);
}

// The chunk goes where the last one ended, or one before that when it takes over a CR the last
// chunk ended with.
bool UndoHistory::joinsLastImport(const UndoRecord& edit) const {
    if (!lastWasImport_) return false;
    const UndoRecord& last = steps_.back().records.back();
    int64_t end = last.position + last.inserted;
    return edit.position == end || (edit.position == end - 1 && edit.removed != nullptr);
}

bool UndoHistory::fold(UndoRecord& last, const UndoRecord& edit) {
    int64_t removed = PieceNode::totalOf(edit.removed).positions;
    if (edit.position < last.position || edit.position + removed > last.position + last.inserted)
        return false;
    // What the edit removed was put there by `last`; undoing `last` alone takes it away anyway.
    last.inserted += edit.inserted - removed;
    PieceNode::destroyTree(edit.removed);
    return true;
}

std::vector<UndoRecord> UndoHistory::takeLastStep() {
    if (steps_.empty()) return {};
    std::vector<UndoRecord> records = std::move(steps_.back().records);
    steps_.pop_back();
    lastWasImport_ = false;
    if (groupDepth_ > 0) groupStarted_ = false;
    return records;
}

void UndoHistory::clear() {
    for (Step& step : steps_) {
        for (UndoRecord& edit : step.records) PieceNode::destroyTree(edit.removed);
    }
    steps_.clear();
    lastWasImport_ = false;
    groupStarted_ = false;
}

void UndoHistory::beginGroup() {
    if (groupDepth_++ == 0) groupStarted_ = false;
}

void UndoHistory::endGroup() {
    if (groupDepth_ > 0) --groupDepth_;
}

}  // namespace pm::text
