// The dialog manager's default processing: the keyboard of a dialog, ending it by command or
// close, and passing the focus on to its items. Everything else is the dialog frame's, so it
// goes on to the frame procedure the dialog was subclassed from.
#include "pm/dialogs/DialogItems.h"
#include "pm/dialogs/DialogKeyboard.h"
#include "pm/dialogs/DialogRegistry.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/pmdlg.h"

using namespace pm::dialogs;

namespace {

// A dialog frame holds no input itself; the focus it is given goes to the item that had it
// first, or else the first tab stop.
bool passFocusToItem(HWND dialog, const DialogState& state) {
    if (WinQueryFocus(HWND_DESKTOP) != dialog) return false;
    DialogItems items(dialog);
    HWND target = state.initialFocus;
    std::optional<size_t> index = items.indexOf(target);
    if (!index || !items.all()[*index].canTakeFocus()) target = items.firstTabItem();
    if (!target) return false;
    WinSetFocus(HWND_DESKTOP, target);
    return true;
}

MRESULT closeAsCancel(HWND dialog) {
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(USHORT(DID_CANCEL)),
               MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    return nullptr;
}

MRESULT passToFrame(const DialogState& state, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!state.frameProcedure) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return state.frameProcedure(hwnd, msg, mp1, mp2);
}

// A modal loop running the dialog must wake up to see that it is gone.
MRESULT destroy(HWND hwnd, const DialogState& state, MPARAM mp1, MPARAM mp2) {
    ModalLoop::wake(hwnd, state);
    MRESULT result = passToFrame(state, hwnd, WM_DESTROY, mp1, mp2);
    DialogRegistry::instance().remove(hwnd);
    return result;
}

}  // namespace

MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<DialogState> state = DialogRegistry::instance().find(hwndDlg);
    if (!state) return WinDefWindowProc(hwndDlg, msg, mp1, mp2);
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
            if (SHORT1FROMMP(mp2) && passFocusToItem(hwndDlg, *state)) return nullptr;
            break;
        case WM_DESTROY:
            return destroy(hwndDlg, *state, mp1, mp2);
        default:
            break;
    }
    return passToFrame(*state, hwndDlg, msg, mp1, mp2);
}
