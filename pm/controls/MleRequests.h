// The MLM_ messages a program sends to the editor: one switch that hands each message to a small
// helper. Insertion points are 32-bit; -1 stands for the cursor where the platform allows it.
#pragma once

#include <optional>

#include "pm/controls/MleTransfer.h"
#include "pm/pmwin.h"

namespace pm::controls {

class MleWindow;

class MleRequests {
  public:
    explicit MleRequests(MleWindow& window) : window_(window) {}

    static bool isRequest(ULONG msg) {
        return msg >= MLM_SETTEXTLIMIT && msg <= MLM_QUERYIMPORTEXPORT;
    }
    // Answers false for the messages the editor does not know, which get default processing.
    std::optional<MRESULT> handle(ULONG msg, MPARAM mp1, MPARAM mp2);

  private:
    MRESULT querySelection(ULONG which) const;
    MRESULT cut();
    MRESULT copy();
    MRESULT paste();
    MRESULT clear();
    MRESULT undo();
    MRESULT insert(PCSZ text);
    MRESULT deleteText(LONG start, LONG count);
    MRESULT setTextLimit(LONG limit);
    // Sets one of the document's flags and answers the value it had.
    MRESULT replaceFlag(bool (MleDocument::*query)() const, void (MleDocument::*set)(bool),
                        bool value);
    MRESULT queryFont(PFATTRS attributes) const;
    MRESULT setFont(const FATTRS* attributes);
    MRESULT setSelection(MPARAM anchor, MPARAM cursor);
    MRESULT charFromLine(LONG line) const;
    MRESULT formatTextLength(LONG start, LONG count) const;
    MRESULT importText(PIPT point, ULONG count);
    MRESULT setFirstChar(LONG position);
    // -1 stands for the cursor.
    int64_t pointOrCursor(MPARAM mp) const;

    MleWindow& window_;
    MleTransfer transfer_;
};

}  // namespace pm::controls
