// A top-level window of the window system on a real display, for the end-to-end test: it sits at
// a known place, paints known colours and logs the input messages it receives, with the
// coordinates the window system gives them (bottom-up, relative to the window). Commands arrive
// on standard input: "mark N" is answered with "MARK N" once all earlier input is logged, "quit"
// ends the program.
#include <cstdio>
#include <string>

#include "ProbeSession.h"

namespace {

using e2e::log;
using e2e::WM_PROBE_MARK;

void logMouse(const char* name, MPARAM mp1) {
    log(std::string(name) + " " + std::to_string(SHORT(SHORT1FROMMP(mp1))) + " " +
        std::to_string(SHORT(SHORT2FROMMP(mp1))));
}

// Red lower half, blue upper half, a white 10 x 10 square at the lower left corner.
void paint(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    RECTL lower{0, 0, all.xRight, all.yTop / 2}, upper{0, all.yTop / 2, all.xRight, all.yTop};
    RECTL corner{0, 0, 10, 10};
    WinFillRect(hps, &lower, CLR_RED);
    WinFillRect(hps, &upper, CLR_BLUE);
    WinFillRect(hps, &corner, CLR_WHITE);
    WinEndPaint(hps);
}

MRESULT probeProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint(hwnd);
            return nullptr;
        case WM_BUTTON1DOWN:
            logMouse("WM_BUTTON1DOWN", mp1);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1UP:
            logMouse("WM_BUTTON1UP", mp1);
            return MRFROMLONG(TRUE);
        case WM_BUTTON1CLICK:
            logMouse("WM_BUTTON1CLICK", mp1);
            return MRFROMLONG(TRUE);
        case WM_BUTTON2DOWN:
            logMouse("WM_BUTTON2DOWN", mp1);
            return MRFROMLONG(TRUE);
        case WM_CHAR:
            if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) {
                char line[64];
                std::snprintf(line, sizeof line, "WM_CHAR char=0x%02x vkey=0x%02x",
                              SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
                log(line);
            }
            return MRFROMLONG(TRUE);
        case WM_PROBE_MARK:
            log("MARK " + std::to_string(LONGFROMMP(mp1)));
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    e2e::ProbeSession session;
    if (!session.open()) return 1;
    WinRegisterClass(session.anchorBlock(), "Window Probe", probeProcedure, 0, 0);
    // On the 1024 x 768 test screen this is the screen rectangle (100, 268) to (500, 568).
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Window Probe", "", WS_VISIBLE, 100, 200, 400, 300, 0,
                                HWND_TOP, 1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, hwnd);
    return session.run(hwnd, [](HWND, const std::string&) {});
}
