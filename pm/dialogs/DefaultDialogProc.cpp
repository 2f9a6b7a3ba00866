// The dialog manager's default processing: the keyboard of a dialog, ending it by command or
// close, and passing the focus on to its items. Everything else is the dialog frame's, so it
// goes on to the frame procedure the dialog was subclassed from.
#include "pm/core/Delivery.h"
#include "pm/dialogs/DialogItems.h"
#include "pm/dialogs/DialogKeyboard.h"
#include "pm/dialogs/DialogState.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/pmdlg.h"

using namespace pm::dialogs;

namespace {

MRESULT passToFrame(const DialogState& state, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!state.frameProcedure) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return state.frameProcedure(hwnd, msg, mp1, mp2);
}

// A dialog frame holds no input itself. The frame gives the focus back to the item that had it
// when the frame was last active; a dialog that never had it passes it to its first item.
MRESULT setFocus(HWND dialog, const DialogState& state, MPARAM mp1, MPARAM mp2) {
    MRESULT result = passToFrame(state, dialog, WM_SETFOCUS, mp1, mp2);
    if (!SHORT1FROMMP(mp2) || WinQueryFocus(HWND_DESKTOP) != dialog) return result;
    if (HWND target = DialogItems(dialog).focusTarget(state.initialFocus)) {
        WinSetFocus(HWND_DESKTOP, target);
    }
    return result;
}

MRESULT closeAsCancel(HWND dialog) {
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(USHORT(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return nullptr;
}

// A modal loop running the dialog must wake up to see that it is gone.
MRESULT destroy(HWND hwnd, const DialogState& state, MPARAM mp1, MPARAM mp2) {
    ModalLoop::wake(hwnd, state);
    return passToFrame(state, hwnd, WM_DESTROY, mp1, mp2);
}

}  // namespace

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<DialogState> state = DialogState::of(hwndDlg);
    if (!state) return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
    pm::core::DefaultProcedureScope scope;
    switch (msg) {
        case WM_INITDLG:
            return MRFROMLONG(FALSE);
        case WM_CHAR:
            if (DialogKeyboard(hwndDlg).handle(mp1, mp2)) return MRFROMLONG(TRUE);
            break;
        case WM_COMMAND:
            WinDismissDlg(hwndDlg, SHORT1FROMMP(mp1));
            return nullptr;
        case WM_CLOSE:
            return closeAsCancel(hwndDlg);
        case WM_SETFOCUS:
            return setFocus(hwndDlg, *state, mp1, mp2);
        case WM_DESTROY:
            return destroy(hwndDlg, *state, mp1, mp2);
        default:
            break;
    }
    return passToFrame(*state, hwndDlg, msg, mp1, mp2);
}
