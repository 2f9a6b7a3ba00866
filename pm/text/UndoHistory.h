// The steps an undo can go back, each made of one or more edits.
#pragma once

#include <cstdint>
#include <vector>

#include "pm/text/PieceNode.h"

namespace pm::text {

// One edit: `inserted` positions now stand at `position` where the tree `removed` was cut out
// (null when nothing was). Undoing it cuts the inserted range and pastes `removed` back, so even
// a change-all over a gigabyte is undone in O(log n) without copying text.
struct UndoRecord {
    int64_t position = 0;
    int64_t inserted = 0;
    PieceNode* removed = nullptr;
};

// Steps are what one undo takes back. Edits join the step before when the caller asks for it
// (a run of typing), while a group is open (a paste that first deletes the selection), or when
// an import chunk goes right behind the chunk imported just before. An edit whose removed text lies
// wholly inside what the step's last edit inserted folds into that edit, so typing and correcting
// stays one small record.
class UndoHistory {
  public:
    enum class Kind { Edit, Import };

    UndoHistory() = default;
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    void record(const UndoRecord& edit, Kind kind, bool joinPrevious);
    bool empty() const { return steps_.empty(); }
    // Hands over the records of the last step, oldest first; the caller undoes them newest first
    // and owns their removed trees.
    std::vector<UndoRecord> takeLastStep();
    void clear();

    void beginGroup();
    void endGroup();

  private:
    struct Step {
        std::vector<UndoRecord> records;
    };

    bool joinsLastImport(const UndoRecord& edit) const;
    static bool fold(UndoRecord& last, const UndoRecord& edit);

    std::vector<Step> steps_;
    bool lastWasImport_ = false;
    int groupDepth_ = 0;
    bool groupStarted_ = false;
};

}  // namespace pm::text
