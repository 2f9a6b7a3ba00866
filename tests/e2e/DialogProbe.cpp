// A program with a main window, a modal dialog it owns and the clipboard on a real display, for
// the end-to-end test. The main window (screen rectangle (600, 318) to (900, 518) on the
// 1024 x 768 test screen) logs "WM_CHAR char=0xNN" for every character it gets. Commands arrive
// on standard input:
//   "dialog"     opens the dialog; once it shows, logs "ITEM id x y" with the centre of each
//                control it will be driven through, in X screen coordinates (top-down), then
//                "DIALOG SHOWN"; when it ends, logs "DIALOG ENDED result=N text=T checked=C"
//   "copy"       puts a code page 850 text with a CR LF break on the clipboard, logs "COPIED"
//   "paste"      logs "CLIPBOARD hex" with the clipboard's text as the program receives it
//   "mark N"     is answered with "MARK N" once all earlier commands are done
//   "quit"       ends the program.
#include <cstdio>
#include <map>
#include <string>

#include "ProbeSession.h"
#include "pm/core/ResourceRegistry.h"

namespace {

using e2e::log;
using e2e::WM_PROBE_MARK;
constexpr ULONG WM_PROBE_DIALOG = WM_USER + 2;
constexpr ULONG WM_PROBE_COPY = WM_USER + 3;
constexpr ULONG WM_PROBE_PASTE = WM_USER + 4;

constexpr ULONG kDialogId = 100;
constexpr USHORT kTextField = 10, kCheckBox = 20;

std::string hex(const char* text) {
    std::string out;
    char byte[3];
    for (const char* p = text; *p; ++p) {
        std::snprintf(byte, sizeof byte, "%02x", static_cast<unsigned char>(*p));
        out += byte;
    }
    return out;
}

pm::DialogTemplate dialogTemplate() {
    constexpr ULONG stop = WS_VISIBLE | WS_TABSTOP;
    pm::DialogTemplate dialog;
    dialog.title = "Probe";
    dialog.frameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
    dialog.x = 40, dialog.y = 40, dialog.cx = 180, dialog.cy = 70;
    dialog.items = {
        {WC_STATIC, "Text:", WS_VISIBLE | SS_TEXT | DT_LEFT, 5, 50, 30, 8, 0xFFFF},
        {WC_ENTRYFIELD, "", stop | WS_GROUP | ES_MARGIN | ES_AUTOSCROLL, 40, 50, 130, 8,
         kTextField},
        {WC_BUTTON, "~Checked", stop | WS_GROUP | BS_AUTOCHECKBOX, 5, 30, 80, 10, kCheckBox},
        {WC_BUTTON, "~Ok", stop | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT, 6, 4, 40, 14, DID_OK},
        {WC_BUTTON, "Cancel", stop | BS_PUSHBUTTON, 50, 4, 40, 14, DID_CANCEL},
    };
    return dialog;
}

// The centre of a dialog item on the X screen, whose y grows downwards.
void logItemCentre(HWND dialog, USHORT id) {
    HWND item = WinWindowFromID(dialog, id);
    SWP swp;
    WinQueryWindowPos(item, &swp);
    POINTL centre{swp.cx / 2, swp.cy / 2};
    WinMapWindowPoints(item, HWND_DESKTOP, &centre, 1);
    LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    log("ITEM " + std::to_string(id) + " " + std::to_string(centre.x) + " " +
        std::to_string(screenHeight - 1 - centre.y));
}

MRESULT dialogProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        MRESULT answer = WinDefDlgProc(hwnd, msg, mp1, mp2);
        for (USHORT id : {kTextField, kCheckBox, USHORT(DID_OK), USHORT(DID_CANCEL)}) {
            logItemCentre(hwnd, id);
        }
        log("DIALOG SHOWN");
        return answer;
    }
    if (msg == WM_COMMAND) {
        // What the dialog held when it ended, read while its controls still exist.
        char text[64] = "";
        WinQueryDlgItemText(hwnd, kTextField, sizeof text, text);
        USHORT checked =
            SHORT1FROMMR(WinSendDlgItemMsg(hwnd, kCheckBox, BM_QUERYCHECK, nullptr, nullptr));
        log("DIALOG CONTENT text=" + std::string(text) + " checked=" + std::to_string(checked));
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void copyToClipboard(HAB hab) {
    // "Grüße", a CR LF break and "zweite Zeile", in code page 850.
    static const char text[] =
        "Gr\x81\xe1"
        "e\r\nzweite Zeile";
    WinOpenClipbrd(hab);
    WinEmptyClipbrd(hab);
    WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(hab);
    log("COPIED");
}

void logClipboard(HAB hab) {
    WinOpenClipbrd(hab);
    auto text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    log("CLIPBOARD " + (text ? hex(text) : std::string("none")));
    WinCloseClipbrd(hab);
}

MRESULT probeProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HAB hab = WinQueryAnchorBlock(hwnd);
    switch (msg) {
        case WM_PROBE_DIALOG: {
            ULONG result = WinDlgBox(HWND_DESKTOP, hwnd, dialogProcedure, 0, kDialogId, nullptr);
            log("DIALOG ENDED result=" + std::to_string(result));
            return nullptr;
        }
        case WM_PROBE_COPY:
            copyToClipboard(hab);
            return nullptr;
        case WM_PROBE_PASTE:
            logClipboard(hab);
            return nullptr;
        case WM_PROBE_MARK:
            log("MARK " + std::to_string(LONGFROMMP(mp1)));
            return nullptr;
        case WM_CHAR:
            if (!(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_CHAR)) {
                char line[32];
                std::snprintf(line, sizeof line, "WM_CHAR char=0x%02x", SHORT1FROMMP(mp2));
                log(line);
            }
            return MRFROMLONG(TRUE);
        case WM_PAINT: {
            RECTL all;
            HPS hps = WinBeginPaint(hwnd, 0, &all);
            WinFillRect(hps, &all, CLR_PALEGRAY);
            WinEndPaint(hps);
            return nullptr;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

int main() {
    e2e::ProbeSession session;
    if (!session.open()) return 1;
    pm::core::ResourceRegistry::instance().add(0, kDialogId, dialogTemplate());
    WinRegisterClass(session.anchorBlock(), "Dialog Probe", probeProcedure, 0, 0);
    HWND hwnd = WinCreateWindow(HWND_DESKTOP, "Dialog Probe", "", WS_VISIBLE, 600, 250, 300, 200, 0,
                                HWND_TOP, 1, nullptr, nullptr);
    WinSetFocus(HWND_DESKTOP, hwnd);
    static const std::map<std::string, ULONG> commands{
        {"dialog", WM_PROBE_DIALOG}, {"copy", WM_PROBE_COPY}, {"paste", WM_PROBE_PASTE}};
    return session.run(hwnd, [](HWND window, const std::string& line) {
        if (auto command = commands.find(line); command != commands.end()) {
            WinPostMsg(window, command->second, nullptr, nullptr);
        }
    });
}
