// What the dialog manager keeps of a dialog window: the frame procedure it was subclassed from,
// whether it has been dismissed and with what result, and where its focus belongs.
//
// The dialog window keeps it rather than its window words, which belong to the frame class and
// to the program. Its fields are used by the thread that owns the dialog, which is where every
// dialog operation runs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pm/pmwin.h"

namespace pm::dialogs {

struct DialogState {
    PFNWP frameProcedure = nullptr;  // where WinDefDlgProc sends what it leaves alone
    bool dismissed = false;
    ULONG result = 0;
    int modalLoops = 0;     // nesting of WinProcessDlg for this dialog
    HWND initialFocus = 0;  // the item that takes the focus when the dialog first shows
    bool isMessageBox = false;
    uint64_t age = 0;  // dialogs made earlier have smaller numbers

    // Makes the window a dialog.
    static std::shared_ptr<DialogState> attachTo(HWND dialog, bool isMessageBox);
    // The state of a live dialog, or none. The state outlives the window for whoever holds it,
    // so that a modal loop can still read the result of a dialog destroyed under it.
    static std::shared_ptr<DialogState> of(HWND dialog);
    // The live dialogs, oldest first.
    static std::vector<HWND> liveDialogs();
};

}  // namespace pm::dialogs
