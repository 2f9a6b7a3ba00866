#include "pm/dialogs/ModalLoop.h"

#include <algorithm>

#include "pm/core/MessageQueue.h"
#include "pm/core/ThreadContext.h"
#include "pm/dialogs/DialogItems.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

namespace {

bool isRealWindow(HWND hwnd) {
    return hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && WinIsWindow(0, hwnd);
}

HWND topLevelOf(HWND hwnd) {
    for (;;) {
        HWND parent = WinQueryWindow(hwnd, QW_PARENT);
        if (!parent || parent == HWND_DESKTOP || parent == HWND_OBJECT) return hwnd;
        hwnd = parent;
    }
}

bool enabledUpToTop(HWND hwnd) {
    for (; hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT;
         hwnd = WinQueryWindow(hwnd, QW_PARENT)) {
        if (!WinIsWindowEnabled(hwnd)) return false;
    }
    return true;
}

bool ownedByThisThread(HWND hwnd) {
    core::MessageQueue* queue = core::currentQueue();
    return queue && WinQueryWindowULong(hwnd, QWL_HMQ) == queue->handle();
}

ULONG failWith(ERRORID error) {
    core::currentThread().lastError = error;
    return DID_ERROR;
}

}  // namespace

ULONG ModalLoop::run(HWND dialog) {
    std::shared_ptr<DialogState> state = DialogState::of(dialog);
    if (!state) return failWith(PMERR_INVALID_HWND);
    if (!ownedByThisThread(dialog)) return failWith(PMERR_NOT_CURRENT_THREAD);
    return ModalLoop(dialog, std::move(state)).run();
}

void ModalLoop::wake(HWND dialog, const DialogState& state) {
    if (state.modalLoops > 0)
        WinPostQueueMsg(WinQueryWindowULong(dialog, QWL_HMQ), WM_NULL, nullptr, nullptr);
}

ModalLoop::ModalLoop(HWND dialog, std::shared_ptr<DialogState> state)
    : dialog_(dialog),
      state_(std::move(state)),
      owner_(WinQueryWindow(dialog, QW_OWNER)),
      focusBefore_(WinQueryFocus(HWND_DESKTOP)) {}

ULONG ModalLoop::run() {
    bool quit = false;
    if (!state_->dismissed) {
        disableOwners();
        showAndFocus();
        quit = !dispatchUntilDismissed();
        if (quit && WinIsWindow(0, dialog_)) WinShowWindow(dialog_, FALSE);
        enableOwners();
        returnActivation();
    }
    // A quit ends the dialog as if it had been cancelled; a dialog destroyed without being
    // dismissed gave no answer at all.
    ULONG result = state_->dismissed ? state_->result : quit ? DID_CANCEL : DID_ERROR;
    // A dialog that is kept can be run again.
    state_->dismissed = false;
    return result;
}

// A dialog that is a child of its owner's window cannot have that window disabled, or it would
// be disabled itself.
void ModalLoop::disableOwners() {
    if (!isRealWindow(owner_)) return;
    for (HWND hwnd : {owner_, topLevelOf(owner_)}) {
        if (WinIsChild(dialog_, hwnd) || !WinIsWindowEnabled(hwnd)) continue;
        if (std::find(disabled_.begin(), disabled_.end(), hwnd) != disabled_.end()) continue;
        WinEnableWindow(hwnd, FALSE);
        disabled_.push_back(hwnd);
    }
}

void ModalLoop::enableOwners() {
    for (auto it = disabled_.rbegin(); it != disabled_.rend(); ++it) {
        if (WinIsWindow(0, *it)) WinEnableWindow(*it, TRUE);
    }
}

void ModalLoop::showAndFocus() {
    WinSetWindowPos(dialog_, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER | SWP_SHOW);
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus && focus != dialog_ && WinIsChild(focus, dialog_)) return;
    HWND target = DialogItems(dialog_).focusTarget(state_->initialFocus);
    WinSetFocus(HWND_DESKTOP, target ? target : dialog_);
}

bool ModalLoop::dispatchUntilDismissed() {
    HAB hab = WinQueryAnchorBlock(dialog_);
    QMSG message{};
    ++state_->modalLoops;
    bool quit = false;
    while (!state_->dismissed && WinIsWindow(hab, dialog_)) {
        if (!WinGetMsg(hab, &message, 0, 0, 0)) {
            // The quit belongs to the loop that runs the program; it ends this dialog on the way.
            WinPostMsg(0, WM_QUIT, message.mp1, message.mp2);
            quit = true;
            break;
        }
        WinDispatchMsg(hab, &message);
    }
    --state_->modalLoops;
    return !quit;
}

// Disabling the owner took the focus from it; it goes back where it was, or at least to the
// owner's window.
void ModalLoop::returnActivation() {
    if (!isRealWindow(owner_)) return;
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    if (focus && !WinIsChild(focus, dialog_)) return;
    bool canRefocus = isRealWindow(focusBefore_) && !WinIsChild(focusBefore_, dialog_) &&
                      WinIsWindowVisible(focusBefore_) && enabledUpToTop(focusBefore_);
    if (canRefocus) {
        WinSetFocus(HWND_DESKTOP, focusBefore_);
    } else {
        WinSetActiveWindow(HWND_DESKTOP, owner_);
    }
}

}  // namespace pm::dialogs
