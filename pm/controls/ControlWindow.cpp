/*
 * Routes messages to the state object bound to a window and gives controls their shared queries
 * and owner messages. Once WM_DESTROY has been handled, later messages go to the default
 * procedure.
 */
#include "pm/controls/ControlWindow.h"

namespace pm::controls {

RECTL ControlWindow::rect() const {
    RECTL rect{0, 0, 0, 0};
    WinQueryWindowRect(hwnd_, &rect);
    return rect;
}

std::string ControlWindow::windowText() const {
    LONG length = WinQueryWindowTextLength(hwnd_);
    // One byte more than the length leaves room for the terminating NUL, which the resize to the
    // copied count then drops.
    std::string text(size_t(length) + 1, '\0');
    text.resize(size_t(WinQueryWindowText(hwnd_, length + 1, text.data())));
    return text;
}

MRESULT ControlWindow::notifyOwner(USHORT code, MPARAM mp2) const {
    HWND to = owner();
    if (!to) return nullptr;
    // The identifier goes in the low half of mp1 and the code in the high half.
    return WinSendMsg(to, WM_CONTROL, MPFROM2SHORT(id(), code), mp2);
}

void ControlWindow::showPointer(LONG systemPointer) const {
    const HPOINTER proposed = WinQuerySysPointer(HWND_DESKTOP, systemPointer, FALSE);
    HPOINTER chosen = proposed;
    if (HWND to = owner())
        chosen = HPOINTER(LONGFROMMR(
            WinSendMsg(to, WM_CONTROLPOINTER, MPFROMSHORT(id()), MPFROMLONG(LONG(proposed)))));
    WinSetPointer(HWND_DESKTOP, chosen ? chosen : proposed);
}

// The share held here keeps the control whole while an owner destroys it during a
// notification, even when a program calls the procedure directly.
MRESULT ControlWindow::dispatch(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    std::shared_ptr<ControlWindow> control = core::WindowStates::find<ControlWindow>(hwnd);
    if (!control || control->destroyed_) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    MRESULT result = control->handle(msg, mp1, mp2);
    // Set after handling, so the control can still clean up and notify its owner as a living
    // window.
    if (msg == WM_DESTROY) control->destroyed_ = true;
    return result;
}

}  // namespace pm::controls
