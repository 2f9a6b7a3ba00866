// A small program that shows the window system at work until the editor takes its place: a
// window that paints itself and echoes the mouse and keyboard input it receives. With --log it
// also writes each input message to standard output (the end-to-end tests read it).
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "pm/display/SdlBackend.h"
#include "pm/pm.h"

namespace {

bool logInput = false;
std::deque<std::string> recent;

void remember(const std::string& line) {
    if (logInput) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    recent.push_front(line);
    if (recent.size() > 12) recent.pop_back();
}

void drawText(HPS hps, LONG x, LONG y, const std::string& text, LONG color) {
    GpiSetColor(hps, color);
    POINTL at{x, y};
    GpiCharStringAt(hps, &at, LONG(text.size()), text.c_str());
}

void paint(HWND hwnd) {
    RECTL update;
    HPS hps = WinBeginPaint(hwnd, 0, &update);
    RECTL all;
    WinQueryWindowRect(hwnd, &all);
    WinFillRect(hps, &all, SYSCLR_DIALOGBACKGROUND);
    RECTL title{0, all.yTop - 24, all.xRight, all.yTop};
    WinFillRect(hps, &title, SYSCLR_ACTIVETITLE);
    drawText(hps, 8, all.yTop - 17, "Quorvane - the platform at work", SYSCLR_ACTIVETITLETEXT);
    RECTL swatch{12, 12, 44, 44};
    for (LONG color : {CLR_RED, CLR_GREEN, CLR_BLUE, CLR_YELLOW, CLR_DARKGRAY}) {
        WinFillRect(hps, &swatch, color);
        WinOffsetRect(0, &swatch, 40, 0);
    }
    LONG y = all.yTop - 48;
    drawText(hps, 12, y, "Click, drag or type: the window echoes what it receives.", CLR_BLACK);
    for (const std::string& line : recent) {
        y -= 18;
        drawText(hps, 24, y, line, CLR_DARKBLUE);
    }
    WinEndPaint(hps);
}

std::string mouseLine(const char* name, MPARAM mp1) {
    return std::string(name) + " " + std::to_string(SHORT(SHORT1FROMMP(mp1))) + " " +
           std::to_string(SHORT(SHORT2FROMMP(mp1)));
}

std::string keyLine(MPARAM mp1, MPARAM mp2) {
    char line[64];
    std::snprintf(line, sizeof line, "WM_CHAR flags=0x%04x char=0x%02x vkey=0x%02x", SHORT1FROMMP(mp1),
                  SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    return line;
}

MRESULT demoProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT: paint(hwnd); return nullptr;
        case WM_BUTTON1DOWN: remember(mouseLine("WM_BUTTON1DOWN", mp1)); break;
        case WM_BUTTON1UP: remember(mouseLine("WM_BUTTON1UP", mp1)); break;
        case WM_BUTTON2DOWN: remember(mouseLine("WM_BUTTON2DOWN", mp1)); break;
        case WM_BUTTON1DBLCLK: remember(mouseLine("WM_BUTTON1DBLCLK", mp1)); break;
        case WM_CHAR:
            if (!(SHORT1FROMMP(mp1) & KC_KEYUP)) remember(keyLine(mp1, mp2));
            if ((SHORT1FROMMP(mp1) & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_ESC) {
                WinPostMsg(hwnd, WM_CLOSE, nullptr, nullptr);
            }
            break;
        default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) logInput |= std::strcmp(argv[i], "--log") == 0;
    std::string error;
    auto screen = pm::display::SdlBackend::open(error);
    if (!screen) {
        std::fprintf(stderr, "quorvane: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    pm::display::installBackend(std::move(screen));

    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Quorvane Demo", demoProcedure, CS_SIZEREDRAW, 0);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Quorvane Demo", "Quorvane", WS_VISIBLE, 100, 100, 640,
                                400, 0, HWND_TOP, 1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (logInput) {
        std::printf("READY\n");
        std::fflush(stdout);
    }
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(hwnd);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
