// The dialog manager's own record of every dialog window: the frame procedure it was subclassed
// from, whether it has been dismissed and with what result, and where its focus belongs.
//
// The record is kept here rather than in window words, which belong to the frame class and to
// the program. The registry's lock guards only the table; a record's fields are used by the
// thread that owns the dialog, which is where every dialog operation runs.
#pragma once

#include <map>
#include <memory>
#include <mutex>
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
};

class DialogRegistry {
  public:
    static DialogRegistry& instance();

    void add(HWND dialog, std::shared_ptr<DialogState> state);
    // The record of a live dialog, or none. The record outlives the window for whoever holds it,
    // so that a modal loop can still read the result of a dialog destroyed under it.
    std::shared_ptr<DialogState> find(HWND dialog);
    void remove(HWND dialog);
    // The live dialogs, oldest first.
    std::vector<HWND> dialogs();

  private:
    void forgetDeadWindows();

    std::mutex mutex_;
    std::map<HWND, std::shared_ptr<DialogState>> states_;
    std::vector<HWND> order_;
};

}  // namespace pm::dialogs
