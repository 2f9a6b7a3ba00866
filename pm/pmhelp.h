// The help manager: help instances that show the panels of a help library in a help window, for
// the windows they are associated with.
#pragma once

#include "pm/pmwin.h"

// A help table maps windows to their help panels. The help manager accepts the field and
// shows every associated window's general help panel of the library for it.
struct HELPTABLE;
using PHELPTABLE = HELPTABLE*;

// Names help table resource `id` of hmodHelpTableModule instead of an address.
inline PHELPTABLE HELPTABLE_RESOURCE(USHORT id) {
    return reinterpret_cast<PHELPTABLE>(std::uintptr_t(0xFFFF0000u | id));
}

struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;  // set by WinCreateHelpInstance when it answers 0
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;  // the help window's title; "Help" when none
    ULONG fShowPanelId;      // CMIC_SHOW_PANEL_ID: the title shows each panel's number
    PSZ pszHelpLibraryName;  // a path, or a file name looked up beside the program and on HELP
};
using PHELPINIT = HELPINIT*;

constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
constexpr ULONG CMIC_SHOW_PANEL_ID = 1;

// ---- Messages to a help instance --------------------------------------------------------------
// Each request answers 0 when the help window shows what was asked, otherwise the HMERR_ code,
// which the associated window also receives in HM_ERROR.
constexpr ULONG HM_MSG_BASE = 0x0220;
constexpr ULONG HM_DISMISS_WINDOW = 0x0221;  // closes the help window
// mp1 0: the panel on using help. Otherwise mp2 says what mp1 is: HM_RESOURCEID, a panel
// number in the low half; HM_PANELNAME, a panel name (PSZ).
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_EXT_HELP = 0x0223;    // the general help panel
constexpr ULONG HM_HELP_INDEX = 0x022A;  // the index of the library's panels
constexpr ULONG HM_KEYS_HELP = 0x022C;   // the keys help panel
// Sent by the help manager to the associated window when a request fails; mp1 is the HMERR_
// code. The answer is not used.
constexpr ULONG HM_ERROR = 0x022E;

constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HM_PANELNAME = 1;

// ---- Error codes (HELPINIT.ulReturnCode and HM_ERROR) -----------------------------------------
constexpr ULONG HMERR_NO_LIBRARY_NAME = 0x00002001;     // no library name in the HELPINIT
constexpr ULONG HMERR_LIBRARY_NOT_FOUND = 0x00002002;   // no such file where libraries are sought
constexpr ULONG HMERR_LIBRARY_UNREADABLE = 0x00002003;  // found, but it could not be read
constexpr ULONG HMERR_LIBRARY_MALFORMED = 0x00002004;   // not a valid help library, or truncated
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x00002005;     // a request named no panel of the library
constexpr ULONG HMERR_NO_HELP_WINDOW = 0x00002006;      // the help window could not be made
constexpr ULONG HMERR_INVALID_INIT = 0x00002007;        // no HELPINIT record

// Answers the help instance, or 0 with phinit->ulReturnCode saying why.
HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit);
// Binds the help instance to a window (usually a frame): F1 and WM_HELP there and in the
// windows inside it show help, and failed requests are reported to it. hwndHelp 0 unbinds.
BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndApp);
// Closes the help window and ends the instance.
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
