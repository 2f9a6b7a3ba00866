#include "editor/WaitPointer.h"

WaitPointer::WaitPointer() : before_(WinQueryPointer(HWND_DESKTOP)) {
    WinSetPointer(HWND_DESKTOP, wait());
}

WaitPointer::~WaitPointer() {
    if (WinQueryPointer(HWND_DESKTOP) != wait()) return;
    WinSetPointer(HWND_DESKTOP, before_);
    // A mouse move where the pointer is lets the window there choose its own pointer.
    POINTL at{};
    if (WinQueryPointerPos(HWND_DESKTOP, &at)) WinSetPointerPos(HWND_DESKTOP, at.x, at.y);
}
