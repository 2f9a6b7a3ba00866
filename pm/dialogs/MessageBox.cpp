/*
 * Shows a modal message box and returns the identifier of the button that ended it. The API entry
 * passes its arguments to show, which checks them, makes a shared MessageBox and runs it. Running
 * builds the dialog from a layout, centres it, enters the modal loop, destroys the window and
 * reports the outcome to the observer. The window procedure finds its box through the state
 * attached at WM_INITDLG, and a chosen button travels through WinDismissDlg back to the loop's
 * result. The observer is shared by all boxes and guarded by a mutex.
 */
#include "pm/dialogs/MessageBox.h"

#include <algorithm>
#include <mutex>

#include "pm/core/ThreadContext.h"
#include "pm/core/WindowStates.h"
#include "pm/dialogs/DialogBuilder.h"
#include "pm/dialogs/DialogPlacement.h"
#include "pm/dialogs/MessageBoxIcon.h"
#include "pm/dialogs/MessageText.h"
#include "pm/dialogs/ModalLoop.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"
#include "pm/pmframe.h"

namespace pm::dialogs {

namespace {

struct Observer {
    std::mutex mutex;
    std::function<void(const ShownMessageBox&)> call;
};

// The function-local static is made on first use, so the observer works whatever order other
// statics are initialised in.
Observer& observer() {
    static Observer instance;
    return instance;
}

// Leaves the error with the calling thread, since the return value alone can only say MBID_ERROR.
ULONG failWith(ERRORID error) {
    core::currentThread().lastError = error;
    return MBID_ERROR;
}

bool isRealWindow(HWND hwnd) {
    return hwnd && hwnd != HWND_DESKTOP && hwnd != HWND_OBJECT && WinIsWindow(0, hwnd);
}

}  // namespace

ULONG MessageBox::show(HWND parent, HWND owner, PCSZ text, PCSZ caption, ULONG id, ULONG style) {
    // The style is checked before the handles, so a call with both wrong reports
    // PMERR_INVALID_FLAG.
    auto buttons = MessageBoxLayout::buttonsFor(style);
    if (!buttons) return failWith(PMERR_INVALID_FLAG);
    if (!parent) parent = HWND_DESKTOP;
    // A null owner is allowed; only an owner that is given has to be a window.
    if (!WinIsWindow(0, parent) || (owner && !WinIsWindow(0, owner)))
        return failWith(PMERR_INVALID_HWND);
    // The constructor is private, so make_shared cannot reach it. The box must already be held by
    // a shared_ptr when WM_INITDLG calls shared_from_this.
    std::shared_ptr<MessageBox> box(
        new MessageBox(owner, text, caption, style, std::move(*buttons)));
    return box->run(parent, id);
}

// The returned pointer holds no share in the box, so it must not be kept beyond the window's life.
const MessageBox* MessageBox::of(HWND hwnd) {
    return core::WindowStates::find<MessageBox>(hwnd).get();
}

void MessageBox::setObserver(std::function<void(const ShownMessageBox&)> call) {
    Observer& o = observer();
    std::lock_guard lock(o.mutex);
    o.call = std::move(call);
}

// Without a caption the box is titled as the platform titles it.
MessageBox::MessageBox(HWND owner, PCSZ text, PCSZ caption, ULONG style,
                       std::vector<MessageBoxButton> buttons)
    : shown_{caption ? caption : "Error", text ? text : "", style, owner, 0},
      buttons_(std::move(buttons)) {}

ULONG MessageBox::run(HWND parent, ULONG id) {
    HWND hwnd = build(parent, id);
    // A box that could not be built is not reported to the observer.
    if (!hwnd) return MBID_ERROR;
    DialogPlacement::centre(hwnd, shown_.owner);
    // A WM_QUIT during the loop gives DID_CANCEL here even if the box has no Cancel button.
    shown_.answer = ModalLoop::run(hwnd);
    // The window may already have been destroyed while the loop dispatched messages.
    if (WinIsWindow(0, hwnd)) WinDestroyWindow(hwnd);
    std::function<void(const ShownMessageBox&)> call;
    {
        Observer& o = observer();
        std::lock_guard lock(o.mutex);
        // The function is copied under the lock and called after it is released, so an observer
        // may itself call setObserver or show another box without deadlock.
        call = o.call;
    }
    if (call) call(shown_);
    return shown_.answer;
}

HWND MessageBox::build(HWND parent, ULONG id) {
    MessageBoxLayout layout(shown_.text, shown_.caption, shown_.style, buttons_,
                            WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    // Set before the dialog is built, because WM_INITDLG uses it as an index into buttons_.
    defaultButton_ = layout.defaultButton();
    DialogPlan plan;
    plan.parent = parent;
    plan.owner = shown_.owner;
    plan.title = shown_.caption;
    plan.frameFlags =
        FCF_TITLEBAR | FCF_DLGBORDER | ((shown_.style & MB_MOVEABLE) ? FCF_SYSMENU : 0);
    plan.clientSize = layout.clientSize();
    plan.id = id;
    plan.procedure = procedure;
    plan.isMessageBox = true;
    if (auto icon = layout.iconRect()) {
        plan.items.push_back({MessageBoxIcon::kClassName, "",
                              WS_VISIBLE | MessageBoxLayout::iconOf(shown_.style), *icon, kIconId,
                              nullptr});
    }
    plan.items.push_back(
        {MessageText::kClassName, shown_.text, WS_VISIBLE, layout.textRect(), kTextId, nullptr});
    // Buttons and rectangles share one order, so index i fits both. WS_GROUP on the first button
    // alone puts the whole row in one group for the arrow keys.
    for (size_t i = 0; i < buttons_.size(); ++i) {
        ULONG style = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE | (i == 0 ? WS_GROUP : 0) |
                      (i == defaultButton_ ? BS_DEFAULT : 0);
        plan.items.push_back(
            {WC_BUTTON, buttons_[i].text, style, layout.buttonRects()[i], buttons_[i].id, nullptr});
    }
    return DialogBuilder::build(plan, this).hwnd;
}

MRESULT MessageBox::procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        auto* box = static_cast<MessageBox*>(mp2);
        // The window takes its own share of the box here. Earlier messages find no box and go to
        // the default procedure.
        core::WindowStates::attach(hwnd, box->shared_from_this());
        WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, box->buttons_[box->defaultButton_].id));
        // TRUE tells the dialog manager that the focus has been set and must be left where it is.
        return MRFROMLONG(TRUE);
    }
    const MessageBox* box = of(hwnd);
    // Commands stop here, since the default dialog procedure would dismiss the box for any of
    // them.
    if (box && msg == WM_COMMAND) {
        return box->command(hwnd, SHORT1FROMMP(mp1));
    } else if (box && box->refusesToMove(msg, mp1)) {
        return MRFROMLONG(FALSE);
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Esc and closing come as DID_CANCEL (which is MBID_CANCEL): a box with a Cancel button answers
// it, a box with one button answers that button, and any other box stays until the user picks.
MRESULT MessageBox::command(HWND hwnd, USHORT id) const {
    if (id == MBID_HELP && hasButton(MBID_HELP)) {
        // Help leaves the box open. The owner learns which box asked from the window identifier in
        // the message; without a real owner the press has no effect.
        if (isRealWindow(shown_.owner))
            WinPostMsg(shown_.owner, WM_HELP,
                       MPFROMSHORT(USHORT(WinQueryWindowUShort(hwnd, QWS_ID))),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        return nullptr;
    }
    if (hasButton(id)) {
        WinDismissDlg(hwnd, id);
    } else if (id == DID_CANCEL && buttons_.size() == 1) {
        WinDismissDlg(hwnd, buttons_.front().id);
    }
    return nullptr;
}

// Moves are stopped both as the system command and as the tracking of the frame.
bool MessageBox::refusesToMove(ULONG msg, MPARAM mp1) const {
    if (shown_.style & MB_MOVEABLE) return false;
    return msg == WM_TRACKFRAME || (msg == WM_SYSCOMMAND && SHORT1FROMMP(mp1) == SC_MOVE);
}

bool MessageBox::hasButton(USHORT id) const {
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [id](const MessageBoxButton& b) { return b.id == id; });
}

}  // namespace pm::dialogs

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle) {
    return pm::dialogs::MessageBox::show(hwndParent, hwndOwner, pszText, pszCaption, idWindow,
                                         flStyle);
}
