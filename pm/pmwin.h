// Window manager interface of the platform: windows, classes, messages, queues, painting,
// focus, input and resources.
#pragma once

#include <string>

#include "pm/pmdef.h"

// ---- Special window handles ------------------------------------------------------------------
constexpr HWND HWND_DESKTOP = 1;
// Special handles run from 1 to 5 and share the HWND type with real windows, so code that stores
// or compares handles must not treat every nonzero value as a created window. Zero stays free to
// mean no window.
constexpr HWND HWND_OBJECT = 2;
constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;
constexpr HWND HWND_THREADCAPTURE = 5;

// ---- Window messages -------------------------------------------------------------------------
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_ENABLE = 0x0004;
constexpr ULONG WM_SHOW = 0x0005;
constexpr ULONG WM_MOVE = 0x0006;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0008;
// This message and the query after it carry a WNDPARAMS record; its fsStatus flags tell the window
// procedure which fields are being set or asked for.
constexpr ULONG WM_SETWINDOWPARAMS = 0x000A;
constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000B;
constexpr ULONG WM_HITTEST = 0x000C;
constexpr ULONG WM_ACTIVATE = 0x000D;
constexpr ULONG WM_SETFOCUS = 0x000F;
constexpr ULONG WM_SETSELECTION = 0x0010;
// A chosen menu item or accelerator arrives as one of these three neighbours: WM_COMMAND normally,
// WM_SYSCOMMAND for items marked MIS_SYSCOMMAND, and WM_HELP for items marked MIS_HELP. A
// procedure that handles only WM_COMMAND misses the other two.
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_SYSCOLORCHANGE = 0x002B;
constexpr ULONG WM_PRESPARAMCHANGED = 0x002F;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_VSCROLL = 0x0031;
constexpr ULONG WM_HSCROLL = 0x0032;
constexpr ULONG WM_INITMENU = 0x0033;
constexpr ULONG WM_MENUSELECT = 0x0034;
constexpr ULONG WM_MENUEND = 0x0035;
constexpr ULONG WM_DRAWITEM = 0x0036;
constexpr ULONG WM_MEASUREITEM = 0x0037;
constexpr ULONG WM_CONTROLPOINTER = 0x0038;
constexpr ULONG WM_QUERYDLGCODE = 0x003A;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_SUBSTITUTESTRING = 0x003C;
constexpr ULONG WM_MATCHMNEMONIC = 0x003D;
constexpr ULONG WM_SAVEAPPLICATION = 0x003E;
constexpr ULONG WM_FORMATFRAME = 0x0041;
constexpr ULONG WM_UPDATEFRAME = 0x0042;
constexpr ULONG WM_FOCUSCHANGE = 0x0043;
constexpr ULONG WM_TRACKFRAME = 0x0045;
constexpr ULONG WM_MINMAXFRAME = 0x0046;
constexpr ULONG WM_SETICON = 0x0047;
constexpr ULONG WM_QUERYICON = 0x0048;
constexpr ULONG WM_SETACCELTABLE = 0x0049;
constexpr ULONG WM_QUERYACCELTABLE = 0x004A;
constexpr ULONG WM_TRANSLATEACCEL = 0x004B;
constexpr ULONG WM_QUERYTRACKINFO = 0x004C;
constexpr ULONG WM_QUERYBORDERSIZE = 0x004D;
constexpr ULONG WM_NEXTMENU = 0x004E;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
constexpr ULONG WM_QUERYFRAMEINFO = 0x0050;
constexpr ULONG WM_QUERYFOCUSCHAIN = 0x0051;
constexpr ULONG WM_CALCFRAMERECT = 0x0053;
constexpr ULONG WM_WINDOWPOSCHANGED = 0x0055;
constexpr ULONG WM_ADJUSTFRAMEPOS = 0x0056;
constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;
constexpr ULONG WM_MOUSEMOVE = 0x0070;
// Button messages come in threes, down, up and double click, so button n starts at 0x0071 + 3 * (n
// - 1). Button 2 up is 0x0071 + 3 + 1 = 0x0075. Code may rely on this spacing, so keep it when
// adding messages.
constexpr ULONG WM_BUTTON1DOWN = 0x0071;
constexpr ULONG WM_BUTTON1UP = 0x0072;
constexpr ULONG WM_BUTTON1DBLCLK = 0x0073;
constexpr ULONG WM_BUTTON2DOWN = 0x0074;
constexpr ULONG WM_BUTTON2UP = 0x0075;
constexpr ULONG WM_BUTTON2DBLCLK = 0x0076;
constexpr ULONG WM_BUTTON3DOWN = 0x0077;
constexpr ULONG WM_BUTTON3UP = 0x0078;
constexpr ULONG WM_BUTTON3DBLCLK = 0x0079;
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_CHORD = 0x0410;
// The later button messages repeat the pattern of three with motion start, motion end and click:
// button 3 click is 0x0411 + 6 + 2 = 0x0419. They are not contiguous with the block at 0x0071, so
// a range test for mouse messages needs both ranges.
constexpr ULONG WM_BUTTON1MOTIONSTART = 0x0411;
constexpr ULONG WM_BUTTON1MOTIONEND = 0x0412;
constexpr ULONG WM_BUTTON1CLICK = 0x0413;
constexpr ULONG WM_BUTTON2MOTIONSTART = 0x0414;
constexpr ULONG WM_BUTTON2MOTIONEND = 0x0415;
constexpr ULONG WM_BUTTON2CLICK = 0x0416;
constexpr ULONG WM_BUTTON3MOTIONSTART = 0x0417;
constexpr ULONG WM_BUTTON3MOTIONEND = 0x0418;
constexpr ULONG WM_BUTTON3CLICK = 0x0419;
constexpr ULONG WM_MOUSEENTER = 0x041E;
constexpr ULONG WM_MOUSELEAVE = 0x041F;
constexpr ULONG WM_CONTEXTMENU = 0x0424;
constexpr ULONG WM_BEGINSELECT = 0x0427;
constexpr ULONG WM_ENDSELECT = 0x0428;
// Programs number their own messages from here upward. The platform messages above stay below it,
// as do the menu messages at 0x0180 and the help messages at 0x0220, so a private message cannot
// be taken for one of them.
constexpr ULONG WM_USER = 0x1000;

// ---- Window styles and class styles ----------------------------------------------------------
constexpr ULONG WS_VISIBLE = 0x80000000;
// The general window styles keep to the upper 16 bits and leave the lower 16 to each window class.
// A visible menu bar is WS_VISIBLE | MS_ACTIONBAR = 0x80000001, with no clash between the two
// sets.
constexpr ULONG WS_DISABLED = 0x40000000;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000;
constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG WS_PARENTCLIP = 0x08000000;
constexpr ULONG WS_SAVEBITS = 0x04000000;
constexpr ULONG WS_SYNCPAINT = 0x02000000;
constexpr ULONG WS_MINIMIZED = 0x01000000;
constexpr ULONG WS_MAXIMIZED = 0x00800000;
constexpr ULONG WS_ANIMATE = 0x00400000;
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;
constexpr ULONG WS_MULTISELECT = 0x00040000;

constexpr ULONG CS_MOVENOTIFY = 0x00000001;
constexpr ULONG CS_SIZEREDRAW = 0x00000004;
constexpr ULONG CS_HITTEST = 0x00000008;
constexpr ULONG CS_PUBLIC = 0x00000010;
constexpr ULONG CS_FRAME = 0x00000020;
// From here on the class styles have the same bits as the WS_ styles of the same names, so they
// can be combined with a window's style without translation. The low CS_ bits cannot:
// CS_MOVENOTIFY is 0x1, which in a menu's window style means MS_ACTIONBAR.
constexpr ULONG CS_CLIPCHILDREN = 0x20000000;
constexpr ULONG CS_CLIPSIBLINGS = 0x10000000;
constexpr ULONG CS_PARENTCLIP = 0x08000000;
constexpr ULONG CS_SAVEBITS = 0x04000000;
constexpr ULONG CS_SYNCPAINT = 0x02000000;

// ---- Window positions ------------------------------------------------------------------------
constexpr ULONG SWP_SIZE = 0x0001;
// Each flag is one bit, and together the sixteen fill 0x0001 to 0x8000, so there is no room for
// another in 16 bits. Flags select which arguments of WinSetWindowPos count: SWP_SIZE | SWP_MOVE |
// SWP_SHOW = 0x000B leaves the z-order alone, whatever hwndInsertBehind holds.
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_NOREDRAW = 0x0020;
constexpr ULONG SWP_NOADJUST = 0x0040;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_DEACTIVATE = 0x0100;
constexpr ULONG SWP_EXTSTATECHANGE = 0x0200;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_RESTORE = 0x1000;
constexpr ULONG SWP_FOCUSACTIVATE = 0x2000;
constexpr ULONG SWP_FOCUSDEACTIVATE = 0x4000;
constexpr ULONG SWP_NOAUTOCLOSE = 0x8000;

// ---- Window words and relations --------------------------------------------------------------
constexpr LONG QWL_USER = 0;
// Both user words start at offset 0 of the bytes reserved by cbWindowData, so they overlap:
// writing one changes the other. The index only gives the place; the accessor called decides how
// many bytes are read or written.
constexpr LONG QWS_USER = 0;
// Negative indices name words the system keeps for every window, not reserved bytes. The prefix
// tells which accessor pair fits: QWS_ for UShort, QWL_ for ULong and QWP_ for Ptr.
constexpr LONG QWS_ID = -1;
constexpr LONG QWL_STYLE = -2;
constexpr LONG QWP_PFNWP = -3;
constexpr LONG QWL_HMQ = -4;
// These six hold positions and sizes but are read as USHORT, so a negative coordinate must be cast
// to SHORT before arithmetic: 0xFFF6 then gives -10 instead of 65526.
constexpr LONG QWS_XRESTORE = -5;
constexpr LONG QWS_YRESTORE = -6;
constexpr LONG QWS_CXRESTORE = -7;
constexpr LONG QWS_CYRESTORE = -8;
constexpr LONG QWS_XMINIMIZE = -9;
constexpr LONG QWS_YMINIMIZE = -10;

constexpr LONG QW_NEXT = 0;
constexpr LONG QW_PREV = 1;
constexpr LONG QW_TOP = 2;
constexpr LONG QW_BOTTOM = 3;
constexpr LONG QW_OWNER = 4;
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_NEXTTOP = 6;
constexpr LONG QW_PREVTOP = 7;
constexpr LONG QW_FRAMEOWNER = 8;

// ---- Command sources, keyboard ---------------------------------------------------------------
constexpr USHORT CMDSRC_OTHER = 0;
// Command sources are consecutive numbers, not flags, so compare them with ==. Masking with
// CMDSRC_PUSHBUTTON (1) would also match CMDSRC_ACCELERATOR (3) and CMDSRC_FILEDLG (5).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_FONTDLG = 4;
constexpr USHORT CMDSRC_FILEDLG = 5;

constexpr USHORT KC_NONE = 0x0000;
// Key flags are combined, so test single bits rather than the whole word: Ctrl and Shift held
// gives 0x0018 plus bits such as KC_VIRTUALKEY. A release carries KC_KEYUP, and a handler that
// does not check it acts twice for one keystroke. KC_NONE is 0 and cannot be found by masking.
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;
constexpr USHORT KC_LONEKEY = 0x0100;
constexpr USHORT KC_DEADKEY = 0x0200;
constexpr USHORT KC_COMPOSITE = 0x0400;
constexpr USHORT KC_INVALIDCOMP = 0x0800;
constexpr USHORT KC_TOGGLE = 0x1000;
constexpr USHORT KC_INVALIDCHAR = 0x2000;

// Virtual keys are a numbering of their own, not character codes. Character 0x09 is a tab, but
// 0x09 here is VK_SHIFT and VK_TAB is 0x06; character 0x20 is a space, but here it is VK_F1. Check
// KC_VIRTUALKEY or KC_CHAR first to know which field to read.
constexpr USHORT VK_BUTTON1 = 0x01;
constexpr USHORT VK_BUTTON2 = 0x02;
constexpr USHORT VK_BUTTON3 = 0x03;
constexpr USHORT VK_BREAK = 0x04;
constexpr USHORT VK_BACKSPACE = 0x05;
constexpr USHORT VK_TAB = 0x06;
constexpr USHORT VK_BACKTAB = 0x07;
constexpr USHORT VK_NEWLINE = 0x08;
constexpr USHORT VK_SHIFT = 0x09;
constexpr USHORT VK_CTRL = 0x0A;
constexpr USHORT VK_ALT = 0x0B;
constexpr USHORT VK_ALTGRAF = 0x0C;
constexpr USHORT VK_PAUSE = 0x0D;
constexpr USHORT VK_CAPSLOCK = 0x0E;
constexpr USHORT VK_ESC = 0x0F;
constexpr USHORT VK_SPACE = 0x10;
constexpr USHORT VK_PAGEUP = 0x11;
constexpr USHORT VK_PAGEDOWN = 0x12;
constexpr USHORT VK_END = 0x13;
constexpr USHORT VK_HOME = 0x14;
constexpr USHORT VK_LEFT = 0x15;
constexpr USHORT VK_UP = 0x16;
constexpr USHORT VK_RIGHT = 0x17;
constexpr USHORT VK_DOWN = 0x18;
constexpr USHORT VK_PRINTSCRN = 0x19;
constexpr USHORT VK_INSERT = 0x1A;
constexpr USHORT VK_DELETE = 0x1B;
constexpr USHORT VK_SCRLLOCK = 0x1C;
constexpr USHORT VK_NUMLOCK = 0x1D;
constexpr USHORT VK_ENTER = 0x1E;
constexpr USHORT VK_SYSRQ = 0x1F;
constexpr USHORT VK_F1 = 0x20;  // VK_F1 + n - 1 is function key n, up to F24
constexpr USHORT VK_F2 = 0x21;
constexpr USHORT VK_F3 = 0x22;
constexpr USHORT VK_F4 = 0x23;
constexpr USHORT VK_F5 = 0x24;
constexpr USHORT VK_F6 = 0x25;
constexpr USHORT VK_F7 = 0x26;
constexpr USHORT VK_F8 = 0x27;
constexpr USHORT VK_F9 = 0x28;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F11 = 0x2A;
// F13 to F24 have no names here; by the rule at VK_F1 they are 0x2C to 0x37, so those values are
// taken.
constexpr USHORT VK_F12 = 0x2B;

// ---- System values, alarms, colours ----------------------------------------------------------
constexpr LONG SV_SWAPBUTTON = 0;
// These indices have gaps (7, 8, 10 to 19 and 42 are not defined here), so do not loop over the
// range as if each number were a value.
constexpr LONG SV_DBLCLKTIME = 1;
constexpr LONG SV_CXDBLCLK = 2;
constexpr LONG SV_CYDBLCLK = 3;
constexpr LONG SV_CXSIZEBORDER = 4;
constexpr LONG SV_CYSIZEBORDER = 5;
constexpr LONG SV_ALARM = 6;
constexpr LONG SV_CURSORRATE = 9;
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
constexpr LONG SV_CXVSCROLL = 22;
constexpr LONG SV_CYHSCROLL = 23;
constexpr LONG SV_CYVSCROLLARROW = 24;
constexpr LONG SV_CXHSCROLLARROW = 25;
constexpr LONG SV_CXBORDER = 26;
constexpr LONG SV_CYBORDER = 27;
constexpr LONG SV_CXDLGFRAME = 28;
constexpr LONG SV_CYDLGFRAME = 29;
constexpr LONG SV_CYTITLEBAR = 30;
constexpr LONG SV_CYVSLIDER = 31;
constexpr LONG SV_CXHSLIDER = 32;
constexpr LONG SV_CXMINMAXBUTTON = 33;
constexpr LONG SV_CYMINMAXBUTTON = 34;
constexpr LONG SV_CYMENU = 35;
constexpr LONG SV_CXFULLSCREEN = 36;
constexpr LONG SV_CYFULLSCREEN = 37;
constexpr LONG SV_CXICON = 38;
constexpr LONG SV_CYICON = 39;
constexpr LONG SV_CXPOINTER = 40;
constexpr LONG SV_CYPOINTER = 41;
constexpr LONG SV_CMOUSEBUTTONS = 43;
constexpr LONG SV_CXDRAG = 44;  // pointer travel before a press becomes a drag
constexpr LONG SV_CYDRAG = 45;

constexpr ULONG WA_WARNING = 0;
constexpr ULONG WA_NOTE = 1;
constexpr ULONG WA_ERROR = 2;

// ---- Errors ----------------------------------------------------------------------------------
constexpr ERRORID PMERR_INVALID_HWND = 0x1001;
constexpr ERRORID PMERR_INVALID_HMQ = 0x1002;
constexpr ERRORID PMERR_PARAMETER_OUT_OF_RANGE = 0x1003;
constexpr ERRORID PMERR_WINDOW_LOCK_UNDERFLOW = 0x1004;
constexpr ERRORID PMERR_INVALID_FLAG = 0x1019;
constexpr ERRORID PMERR_INVALID_HAB = 0x1020;
constexpr ERRORID PMERR_NOT_IN_A_PM_SESSION = 0x1021;
constexpr ERRORID PMERR_MSG_QUEUE_ALREADY_EXISTS = 0x1022;
constexpr ERRORID PMERR_NO_MSG_QUEUE = 0x1023;
constexpr ERRORID PMERR_INVALID_CLASS_NAME = 0x1024;
// The error list is not sorted by value: this code and the next lie below the 0x1019 to 0x1025
// group. Search the whole list before giving a number to a new error.
constexpr ERRORID PMERR_RESOURCE_NOT_FOUND = 0x100A;
constexpr ERRORID PMERR_INVALID_STRING_PARM = 0x100B;
constexpr ERRORID PMERR_NOT_CURRENT_THREAD = 0x1025;

// ---- Anchor blocks and queues ----------------------------------------------------------------
HAB WinInitialize(ULONG flOptions);
// Calls nest: initialize, create the queue, create windows and run the message loop, then destroy
// the windows, the queue and finally the anchor block. Later steps need the handles of earlier
// ones, so the teardown runs in reverse.
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
// Takes the calling thread's queue out of system shutdown (fCancelAlways TRUE): such a queue gets
// no WM_QUIT when the system shuts down. FALSE would refuse only a shutdown in progress.
BOOL WinCancelShutdown(HMQ hmq, BOOL fCancelAlways);
// Gives code that holds only a window, such as a window procedure, the anchor block that
// WinGetLastError and other calls require.
HAB WinQueryAnchorBlock(HWND hwnd);
ERRORID WinGetLastError(HAB hab);

// ---- Classes and windows ---------------------------------------------------------------------
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData);

struct CLASSINFO {
    ULONG flClassStyle;
    PFNWP pfnWindowProc;
    // A class built on another must reserve at least this many bytes and put its own data after
    // them, since the base procedure still uses the first ones. If the base reports 8, register 8
    // plus your own size and start your indices at 8.
    ULONG cbWindowData;
};
using PCLASSINFO = CLASSINFO*;
BOOL WinQueryClassInfo(HAB hab, PCSZ pszClassName, PCLASSINFO pClassInfo);
LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch);

HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
// Answers the procedure that was in place before. Keep it and pass on each message the new
// procedure does not handle, or the window loses its class's behaviour.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
// Store addresses with this pair and not with the ULong one, which would cut them wherever a
// pointer is wider than a ULONG.
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);

HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
HWND WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren);
BOOL WinIsChild(HWND hwnd, HWND hwndParent);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
HWND WinQueryDesktopWindow(HAB hab, HDC hdc);
HWND WinQueryObjectWindow(HWND hwndDesktop);

// Enumeration of a window's children, top of the z-order first.
using HENUM = LHANDLE;
// Call WinGetNextWindow until it answers 0, then WinEndEnumWindows, also when the loop is left
// early, because the enumeration handle stays in use until it is ended.
HENUM WinBeginEnumWindows(HWND hwnd);
HWND WinGetNextWindow(HENUM henum);
BOOL WinEndEnumWindows(HENUM henum);

// ---- Positions and states --------------------------------------------------------------------
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinSetMultWindowPos(HAB hab, PSWP pswp, ULONG cswp);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl);
// Converts the points in place, so copy them first if the old values are still needed. cwpt counts
// points, not bytes; a RECTL is passed as 2 points, its lower left and upper right corners.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable);
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer);
// The length leaves out the terminator while cchBufferMax includes it, so a buffer needs one byte
// more: the title "Help" gives 4 and needs 5.
LONG WinQueryWindowTextLength(HWND hwnd);

// ---- Messages --------------------------------------------------------------------------------
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posting only queues the message and answers whether that worked, whereas WinSendMsg returns
// after the procedure has run, with its result. A pointer to a local buffer, such as a panel name
// for HM_DISPLAY_HELP, may therefore be sent but not posted, as the buffer may be gone when the
// message is handled.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Answers FALSE when it takes WM_QUIT, which ends the usual loop of WinGetMsg and WinDispatchMsg.
// Zero for the window and both filter limits lets every message through.
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);

constexpr ULONG PM_REMOVE = 0x0001;
// This is 0, the absence of PM_REMOVE. A loop that peeks this way leaves the message in the queue
// and meets it again on the next pass until something removes it.
constexpr ULONG PM_NOREMOVE = 0x0000;
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinInSendMsg(HAB hab);
ULONG WinQueryMsgTime(HAB hab);
BOOL WinQueryMsgPos(HAB hab, PPOINTL pptl);

constexpr ULONG TID_USERMAX = 0x7FFF;
// A timer is known by its window and number together, so WinStopTimer needs the same pair. Program
// numbers stay within TID_USERMAX.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// ---- Focus, activation, capture, pointer -----------------------------------------------------
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
HWND WinQueryActiveWindow(HWND hwndDesktop);
BOOL WinSetActiveWindow(HWND hwndDesktop, HWND hwnd);
// Passing 0 as hwnd releases the mouse. Code that captures on a button press must release on every
// way out of the drag, or other windows get no mouse input.
BOOL WinSetCapture(HWND hwndDesktop, HWND hwnd);
HWND WinQueryCapture(HWND hwndDesktop);
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);
BOOL WinSetPointerPos(HWND hwndDesktop, LONG x, LONG y);

// The system's pointers. A window shows the pointer it sets while handling WM_MOUSEMOVE (a
// control asks its owner with WM_CONTROLPOINTER first); one that sets none shows the arrow.
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_TEXT = 2;
constexpr LONG SPTR_WAIT = 3;
constexpr LONG SPTR_SIZE = 4;
constexpr LONG SPTR_MOVE = 5;
constexpr LONG SPTR_SIZENWSE = 6;
constexpr LONG SPTR_SIZENESW = 7;
constexpr LONG SPTR_SIZEWE = 8;
constexpr LONG SPTR_SIZENS = 9;
// Without fCopy the handle is the system's own, shared and never destroyed; with it, a copy the
// caller destroys with WinDestroyPointer.
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
// A null pointer hides the pointer.
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew);
HPOINTER WinQueryPointer(HWND hwndDesktop);

// ---- Painting --------------------------------------------------------------------------------
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl);
BOOL WinUpdateWindow(HWND hwnd);
// Pair each call with WinEndPaint. Beginning to paint also clears the update region, so a WM_PAINT
// handler that neither calls this nor passes the message to WinDefWindowProc would be asked to
// paint again and again.
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
// For drawing outside WM_PAINT. It does not clear the update region, and the space goes back
// through WinReleasePS, not WinEndPaint.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
// Inverting the same rectangle a second time restores the pixels, which suits tracking outlines,
// provided nothing has been drawn there in between.
BOOL WinInvertRect(HPS hps, const RECTL* prcl);

// ---- Rectangles ------------------------------------------------------------------------------
BOOL WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
// The left and bottom edges are inside, the right and top edges outside: for (0, 0, 10, 10) the
// point (0, 0) is in and (10, 10) is not. Rectangles that share an edge thus never both claim a
// point.
BOOL WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);
BOOL WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2);
BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2);
BOOL WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
// Moves every edge outward, so the size grows by twice the amount: (10, 10, 20, 20) with 2 and 2
// becomes (8, 8, 22, 22), 14 wide instead of 10. Negative amounts shrink it.
BOOL WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);

// ---- System values and signals ---------------------------------------------------------------
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType);

// ---- Resources -------------------------------------------------------------------------------
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);

// ---- Creation record, window parameters, hit testing, scrolling ------------------------------
struct CREATESTRUCT {
    // The fields are the arguments of WinCreateWindow in exactly reverse order, so cy comes before
    // cx and y before x. Fill them by name, as a positional initializer written in call order
    // would mix them up.
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};
using PCREATESTRUCT = CREATESTRUCT*;

constexpr ULONG WPM_TEXT = 0x0001;
constexpr ULONG WPM_CTLDATA = 0x0002;
constexpr ULONG WPM_PRESPARAMS = 0x0004;
// The length flags are separate from the data flags so that a caller can ask for cchText,
// cbCtlData or cbPresParams first, provide buffers of that size and then ask for the contents.
constexpr ULONG WPM_CCHTEXT = 0x0008;
constexpr ULONG WPM_CBCTLDATA = 0x0010;
constexpr ULONG WPM_CBPRESPARAMS = 0x0020;

struct WNDPARAMS {
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
using PWNDPARAMS = WNDPARAMS*;

constexpr LONG HT_NORMAL = 0;
// The special answers to WM_HITTEST are negative, so treat the result as signed. HT_TRANSPARENT
// lets the search go on to the window beneath.
constexpr LONG HT_TRANSPARENT = -1;
constexpr LONG HT_DISCARD = -2;
constexpr LONG HT_ERROR = -3;

constexpr USHORT SB_LINEUP = 1;
constexpr USHORT SB_LINEDOWN = 2;
// Horizontal names repeat the vertical values; only WM_HSCROLL or WM_VSCROLL tells the direction.
// One switch cannot list both SB_LINEUP and SB_LINELEFT, since equal case labels do not compile.
constexpr USHORT SB_LINELEFT = 1;
constexpr USHORT SB_LINERIGHT = 2;
constexpr USHORT SB_PAGEUP = 3;
constexpr USHORT SB_PAGEDOWN = 4;
constexpr USHORT SB_PAGELEFT = 3;
constexpr USHORT SB_PAGERIGHT = 4;
// Sent repeatedly while the slider is dragged, with SB_SLIDERPOSITION giving the final place. A
// window that is slow to redraw can ignore the tracking and scroll once at the end.
constexpr USHORT SB_SLIDERTRACK = 5;
constexpr USHORT SB_SLIDERPOSITION = 6;
constexpr USHORT SB_ENDSCROLL = 7;

// ---- The screen ------------------------------------------------------------------------------
namespace pm {
// Opens the user's display (X11 or Wayland) and shows the calling thread's windows there instead
// of on the headless screen the platform otherwise uses; false, with the reason in `error`, when
// there is none to open. A program calls it once before its first window.
bool openSystemDisplay(std::string& error);
}  // namespace pm
