// The dialog manager's calls: loading, running and dismissing dialogs, and reaching their items.
#include <algorithm>

#include "pm/core/Delivery.h"
#include "pm/core/ThreadContext.h"
#include "pm/dialogs/DialogBuilder.h"
#include "pm/dialogs/DialogItems.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/dialogs/TemplateLoader.h"
#include "pm/pmdlg.h"

using namespace pm::dialogs;

namespace {

// The common first half of WinLoadDlg and WinDlgBox. Bad windows, an unknown template and a failed
// build all give an empty BuiltDialog, with neither window nor state. A dialog that destroyed
// itself during WM_INITDLG also has no window but keeps its state, and WinDlgBox depends on that
// difference.
pm::dialogs::BuiltDialog loadDialog(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod,
                                    ULONG idDlg, PVOID pCreateParams) {
    // A null parent means the desktop. A null owner is allowed and passed on as it is, so only a
    // given owner is checked.
    if (!hwndParent) hwndParent = HWND_DESKTOP;
    if (!WinIsWindow(0, hwndParent) || (hwndOwner && !WinIsWindow(0, hwndOwner))) {
        pm::core::currentThread().lastError = PMERR_INVALID_HWND;
        return {};
    }
    const pm::DialogTemplate* dialog = TemplateLoader::find(hmod, idDlg);
    if (!dialog) {
        pm::core::currentThread().lastError = PMERR_RESOURCE_NOT_FOUND;
        return {};
    }
    DialogPlan plan =
        TemplateLoader::planOf(*dialog, hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg);
    return DialogBuilder::build(plan, pCreateParams);
}

// Gives 0 both for a dead dialog and for an identifier no item has, so the callers report the two
// alike as PMERR_INVALID_HWND.
HWND itemOf(HWND hwndDlg, ULONG idItem) {
    return WinIsWindow(0, hwndDlg) ? WinWindowFromID(hwndDlg, idItem) : 0;
}

}  // namespace

HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    return loadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams).hwnd;
}

ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams) {
    BuiltDialog built = loadDialog(hwndParent, hwndOwner, pfnDlgProc, hmod, idDlg, pCreateParams);
    if (!built.hwnd) {
        // A dialog that ended itself while it was set up still has its answer.
        return built.state && built.state->dismissed ? built.state->result : DID_ERROR;
    }
    ULONG result = ModalLoop::run(built.hwnd);
    // Dismissing only hides the dialog, so it is destroyed here. The dialog procedure may have
    // done so already during the loop, hence the check.
    if (WinIsWindow(0, built.hwnd)) WinDestroyWindow(built.hwnd);
    return result;
}

// Unlike WinDlgBox this leaves the window in existence, so the caller can still read its items and
// has to destroy it.
ULONG WinProcessDlg(HWND hwndDlg) {
    return ModalLoop::run(hwndDlg);
}

// Runs where the dialog lives, so that a thread other than the dialog's (a print job ending its
// progress dialog) dismisses it exactly as its own thread would.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult) {
    return pm::core::withOwner(
        hwndDlg,
        [&]() -> BOOL {
            std::shared_ptr<DialogState> state = DialogState::of(hwndDlg);
            if (!state) return pm::core::fail(PMERR_INVALID_HWND);
            // The flag and the result are set before the wake, so that a modal loop that wakes up
            // finds both. DialogBuilder reads the same flag after WM_INITDLG and leaves a dialog
            // hidden that was dismissed during set-up.
            state->dismissed = true;
            state->result = usResult;
            WinShowWindow(hwndDlg, FALSE);
            ModalLoop::wake(hwndDlg, *state);
            return TRUE;
        },
        FALSE);
}

HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code) {
    if (!WinIsWindow(0, hwndDlg)) return pm::core::fail<HWND>(PMERR_INVALID_HWND);
    // A range check that relies on EDI_PREVGROUPITEM being the highest of the EDI_ codes.
    if (code > EDI_PREVGROUPITEM) return pm::core::fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    return DialogItems(hwndDlg).enumerate(hwnd, code);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    HWND item = itemOf(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : pm::core::fail(PMERR_INVALID_HWND);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText) {
    if (!pszText || lMaxText <= 0) return pm::core::fail<ULONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    // Ended before the item is looked up, so the buffer holds an empty string even when there is
    // no such item.
    pszText[0] = '\0';
    HWND item = itemOf(hwndDlg, idItem);
    if (!item) return pm::core::fail<ULONG>(PMERR_INVALID_HWND);
    // A negative length is raised to 0, since the cast to ULONG would turn it into a huge one.
    return ULONG(std::max<LONG>(0, WinQueryWindowText(item, lMaxText, pszText)));
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HWND item = itemOf(hwndDlg, idItem);
    return item ? WinSendMsg(item, msg, mp1, mp2) : pm::core::fail<MRESULT>(PMERR_INVALID_HWND);
}
