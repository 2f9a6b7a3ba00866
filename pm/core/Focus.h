// The input focus, the active top-level window and the pointer capture, which the whole desktop
// shares.
#pragma once

#include "pm/pmwin.h"

namespace pm::core {

class Focus {
  public:
    static HWND focus();
    static HWND active();
    static HWND capture();

    // Moves the focus with WM_FOCUSCHANGE, WM_SETFOCUS and, for every frame the focus leaves
    // or enters, WM_ACTIVATE.
    static bool setFocus(HWND hwnd);
    // Activates the window's top-level window: raises it and gives the focus back to where it
    // was inside it.
    static void activate(HWND hwnd);
    static void deactivate(HWND hwnd);
    // A press anywhere in a window, before the window hears of it: the top-level window around
    // it becomes active, and so does the innermost frame around it, whatever part of the frame
    // was pressed (a control that takes presses itself included).
    static void pressed(HWND hwnd);
    static void setCapture(HWND hwnd);

    // The focus and capture leave windows that go away, hide or are disabled.
    static void windowDying(HWND hwnd);
    static void windowHidden(HWND hwnd);
    static void windowDisabled(HWND hwnd);
};

}  // namespace pm::core
