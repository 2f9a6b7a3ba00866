// Frame windows, their frame controls, system commands and accelerator tables.
#pragma once

#include "pm/pmwin.h"

// Declares the interface for building a frame window and running what surrounds its client area.
// Creation flags (FCF_) choose the controls and reach the system either by address through
// WinCreateStdWindow or inside a FRAMECDATA record; the FID_ identifiers then name the parts of
// the frame. Tracking passes a TRACKINFO record whose TF_ flags say which edges move. Accelerator
// tables are loaded, set for a frame and consulted for key messages, while presentation parameters
// are stored per window.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_TITLEBAR = "#9";

// Frame creation flags.
constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
// Exactly FCF_MINBUTTON | FCF_MAXBUTTON (0x10 + 0x20). A nonzero AND with it means at least one of
// the buttons; compare with the whole value to require both.
constexpr ULONG FCF_MINMAX = 0x00000030;
constexpr ULONG FCF_VERTSCROLL = 0x00000040;
constexpr ULONG FCF_HORZSCROLL = 0x00000080;
constexpr ULONG FCF_DLGBORDER = 0x00000100;
constexpr ULONG FCF_BORDER = 0x00000200;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
constexpr ULONG FCF_NOMOVEWITHOWNER = 0x00002000;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;
constexpr ULONG FCF_SYSMODAL = 0x00010000;
constexpr ULONG FCF_SCREENALIGN = 0x00020000;
constexpr ULONG FCF_MOUSEALIGN = 0x00040000;
constexpr ULONG FCF_HIDEBUTTON = 0x01000000;
// Contains the FCF_MAXBUTTON bit: 0x01000000 + 0x20. A plain test for FCF_MAXBUTTON therefore also
// succeeds for this value.
constexpr ULONG FCF_HIDEMAX = 0x01000020;
constexpr ULONG FCF_CLOSEBUTTON = 0x04000000;
constexpr ULONG FCF_AUTOICON = 0x40000000;
// 0xCC00 is accelerator table, icon, task list and shell position; 0x3F is title bar, system menu,
// menu, size border and both buttons.
constexpr ULONG FCF_STANDARD = 0x0000CC3F;

// Frame styles.
constexpr ULONG FS_ICON = 0x00000001;
constexpr ULONG FS_ACCELTABLE = 0x00000002;
constexpr ULONG FS_SHELLPOSITION = 0x00000004;
constexpr ULONG FS_TASKLIST = 0x00000008;
constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
constexpr ULONG FS_SYSMODAL = 0x00000040;
constexpr ULONG FS_DLGBORDER = 0x00000080;
constexpr ULONG FS_BORDER = 0x00000100;
constexpr ULONG FS_SCREENALIGN = 0x00000200;
constexpr ULONG FS_MOUSEALIGN = 0x00000400;
constexpr ULONG FS_SIZEBORDER = 0x00000800;
constexpr ULONG FS_AUTOICON = 0x00001000;

// Frame control identifiers.
constexpr USHORT FID_SYSMENU = 0x8002;
constexpr USHORT FID_TITLEBAR = 0x8003;
constexpr USHORT FID_MINMAX = 0x8004;
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_VERTSCROLL = 0x8006;
constexpr USHORT FID_HORZSCROLL = 0x8007;
constexpr USHORT FID_CLIENT = 0x8008;

// System commands.
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_NEXT = 0x8005;
constexpr USHORT SC_APPMENU = 0x8006;
constexpr USHORT SC_SYSMENU = 0x8007;
constexpr USHORT SC_RESTORE = 0x8008;
constexpr USHORT SC_NEXTFRAME = 0x8009;
constexpr USHORT SC_NEXTWINDOW = 0x8010;
constexpr USHORT SC_TASKMANAGER = 0x8011;
constexpr USHORT SC_HELPKEYS = 0x8012;
constexpr USHORT SC_HELPINDEX = 0x8013;
constexpr USHORT SC_HELPEXTENDED = 0x8014;
constexpr USHORT SC_HIDE = 0x8017;

// Frame formatting: WM_UPDATEFRAME flags are the FCF_ flags of the controls that changed.
// Tracking (WM_QUERYTRACKINFO, WinTrackRect).
constexpr ULONG TF_LEFT = 0x0001;
constexpr ULONG TF_TOP = 0x0002;
constexpr ULONG TF_RIGHT = 0x0004;
constexpr ULONG TF_BOTTOM = 0x0008;
// All four edge bits together (1 + 2 + 4 + 8), so the rectangle keeps its size while it moves.
// Compare for equality to tell a move from sizing, since one edge bit already gives a nonzero AND.
constexpr ULONG TF_MOVE = 0x000F;
constexpr ULONG TF_SETPOINTERPOS = 0x0010;
constexpr ULONG TF_GRID = 0x0020;
constexpr ULONG TF_STANDARD = 0x0040;
constexpr ULONG TF_ALLINBOUNDARY = 0x0080;
constexpr ULONG TF_VALIDATETRACKRECT = 0x0100;
constexpr ULONG TF_PARTINBOUNDARY = 0x0200;

struct TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    // Holds the TF_ flags, combined with OR.
    ULONG fs;
};
using PTRACKINFO = TRACKINFO*;

// Creation data of a frame made with WinCreateWindow.
struct FRAMECDATA {
    // The record's size; use sizeof(FRAMECDATA). Aligning flCreateFlags puts two padding bytes
    // after this field, so the size is 12, not the 10 its members add up to.
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    // Only 16 bits wide, whereas WinCreateStdWindow takes a ULONG: 65537 stored here becomes 1.
    USHORT idResources;
};

// The creation flags go by address, so a constant such as FCF_STANDARD must first be put in a
// variable. The frame is the return value and the client window comes back through phwndClient.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient);
BOOL WinCreateFrameControls(HWND hwndFrame, const FRAMECDATA* pfcdata, PCSZ pszTitle);
// One rectangle serves as input and result, with fClient choosing the direction of the conversion;
// keep a copy if the original is still needed.
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient);
BOOL WinTrackRect(HWND hwnd, HPS hps, PTRACKINFO pti);
BOOL WinFlashWindow(HWND hwndFrame, BOOL fFlash);

// Accelerator tables.
constexpr USHORT AF_CHAR = 0x0001;
constexpr USHORT AF_VIRTUALKEY = 0x0002;
constexpr USHORT AF_SCANCODE = 0x0004;
constexpr USHORT AF_SHIFT = 0x0008;
constexpr USHORT AF_CONTROL = 0x0010;
constexpr USHORT AF_ALT = 0x0020;
constexpr USHORT AF_LONEKEY = 0x0040;
constexpr USHORT AF_SYSCOMMAND = 0x0100;
constexpr USHORT AF_HELP = 0x0200;

// fs combines AF_ bits: a character with Ctrl is AF_CHAR | AF_CONTROL = 0x0011, a virtual key with
// Shift is AF_VIRTUALKEY | AF_SHIFT = 0x000A.
struct ACCEL {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};

HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// Belongs before the message is dispatched, because a matching key message is rewritten in place
// through pqmsg into the command it stands for.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);

// Pointers and icons.
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
constexpr ULONG DP_NORMAL = 0x0000;

// Presentation parameters: per-window appearance values such as the font of a menu bar
// ("10.Helv": point size, a dot, the face name).
constexpr ULONG PP_FOREGROUNDCOLOR = 1;
constexpr ULONG PP_BACKGROUNDCOLOR = 3;
constexpr ULONG PP_FONTNAMESIZE = 15;
constexpr ULONG QPF_NOINHERIT = 0x0001;
// cbAttrValue counts bytes; "10.Helv" with its terminating zero takes 8.
BOOL WinSetPresParam(HWND hwnd, ULONG idAttrType, ULONG cbAttrValue, PVOID pAttrValue);
// Copies the value into the buffer and answers its length in bytes, 0 when the window has none.
ULONG WinQueryPresParam(HWND hwnd, ULONG idAttrType1, ULONG idAttrType2, PULONG pidAttrTypeFound,
                        ULONG cbAttrValue, PVOID pAttrValue, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG idAttrType);

// Title bar messages: the frame highlights its title bar while it is active.
constexpr ULONG TBM_SETHILITE = 0x01E3;
constexpr ULONG TBM_QUERYHILITE = 0x01E4;
