/*
 * A lent space wins over the window, and only a space obtained here is released at the end.
 */
#include "framework/WindowPresentationSpace.h"

WindowPresentationSpace::WindowPresentationSpace(HWND window, HPS lent) {
    if (lent != 0) {
        hps_ = lent;
    } else if (window != 0) {
        hps_ = WinGetPS(window);
        owned_ = true;
    }
}

WindowPresentationSpace::~WindowPresentationSpace() {
    if (owned_ && hps_ != 0) WinReleasePS(hps_);
}
