// What every control of the platform keeps about its own window: the state object bound to the
// window, its style, owner and identifier, and the notifications it sends to its owner.
#pragma once

#include <memory>
#include <string>

#include "pm/core/WindowStates.h"
#include "pm/pmwin.h"

namespace pm::controls {

class ControlWindow {
  public:
    // The control classes keep their state with the window, so their only window word is
    // QWL_USER, for programs.
    static constexpr ULONG kWindowBytes = 4;

    explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    // The window procedure of a control class: makes the state object on WM_CREATE and hands
    // every message to it.
    template <typename Control>
    static MRESULT procedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_CREATE && mp2 && !core::WindowStates::find<ControlWindow>(hwnd)) {
            core::WindowStates::attach<ControlWindow>(
                hwnd, std::make_shared<Control>(hwnd, *static_cast<const CREATESTRUCT*>(mp2)));
        }
        return dispatch(hwnd, msg, mp1, mp2);
    }

    HWND hwnd() const { return hwnd_; }
    USHORT id() const { return WinQueryWindowUShort(hwnd_, QWS_ID); }
    ULONG style() const { return WinQueryWindowULong(hwnd_, QWL_STYLE); }
    HWND owner() const { return WinQueryWindow(hwnd_, QW_OWNER); }
    HAB anchorBlock() const { return WinQueryAnchorBlock(hwnd_); }
    bool enabled() const { return WinIsWindowEnabled(hwnd_) != FALSE; }
    bool focused() const { return WinQueryFocus(HWND_DESKTOP) == hwnd_; }
    // False once the window has been destroyed, which an owner may do while it handles a
    // notification.
    bool alive() const { return !destroyed_; }
    RECTL rect() const;
    std::string windowText() const;

  protected:
    virtual MRESULT handle(ULONG msg, MPARAM mp1, MPARAM mp2) = 0;

    MRESULT defaultProcessing(ULONG msg, MPARAM mp1, MPARAM mp2) {
        return WinDefWindowProc(hwnd_, msg, mp1, mp2);
    }
    // WM_CONTROL to the owner with the control's identifier and the code; 0 without an owner.
    MRESULT notifyOwner(USHORT code, MPARAM mp2) const;
    MRESULT notifyOwner(USHORT code) const { return notifyOwner(code, MPFROMHWND(hwnd_)); }
    // Shows the system pointer (SPTR_*) unless the owner answers WM_CONTROLPOINTER with another;
    // an owner that answers none leaves the proposed one.
    void showPointer(LONG systemPointer) const;
    void redraw() const { WinInvalidateRect(hwnd_, nullptr, FALSE); }
    void redraw(const RECTL& area) const { WinInvalidateRect(hwnd_, &area, FALSE); }

  private:
    static MRESULT dispatch(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

    HWND hwnd_;
    bool destroyed_ = false;
};

}  // namespace pm::controls
