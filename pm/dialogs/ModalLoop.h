// WinProcessDlg: runs a dialog modally. The dialog's owner (and the top-level window that holds
// the owner) is disabled while the dialog runs, the dialog is shown and given the focus, and
// this thread's messages are dispatched until the dialog is dismissed; then the owner is
// enabled and activated again.
#pragma once

#include <memory>
#include <vector>

#include "pm/dialogs/DialogState.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

class ModalLoop {
  public:
    // The dialog's result; DID_ERROR for a window that is not a dialog of this thread, or a
    // dialog destroyed without being dismissed.
    static ULONG run(HWND dialog);
    // Makes a loop running the dialog look at it again (it waits for a message to arrive).
    static void wake(HWND dialog, const DialogState& state);

  private:
    ModalLoop(HWND dialog, std::shared_ptr<DialogState> state);

    ULONG run();
    void disableOwners();
    void enableOwners();
    void showAndFocus();
    // False when the loop ended because the thread was asked to quit.
    bool dispatchUntilDismissed();
    void returnActivation();

    HWND dialog_;
    std::shared_ptr<DialogState> state_;
    HWND owner_;
    HWND focusBefore_;
    std::vector<HWND> disabled_;
};

}  // namespace pm::dialogs
