// Menus: menu bars, pull-downs, the system menu, the min/max buttons and pop-up menus.
#pragma once

#include "pm/pmwin.h"

inline constexpr PCSZ WC_MENU = "#4";

constexpr ULONG MM_INSERTITEM = 0x0180;
constexpr ULONG MM_DELETEITEM = 0x0181;
constexpr ULONG MM_QUERYITEM = 0x0182;
constexpr ULONG MM_SETITEM = 0x0183;
constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
constexpr ULONG MM_STARTMENUMODE = 0x0185;
constexpr ULONG MM_ENDMENUMODE = 0x0186;
constexpr ULONG MM_REMOVEITEM = 0x0188;
constexpr ULONG MM_SELECTITEM = 0x0189;
constexpr ULONG MM_QUERYSELITEMID = 0x018A;
constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
constexpr ULONG MM_SETITEMHANDLE = 0x018D;
constexpr ULONG MM_SETITEMTEXT = 0x018E;
constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
constexpr ULONG MM_QUERYITEMATTR = 0x0191;
constexpr ULONG MM_SETITEMATTR = 0x0192;
constexpr ULONG MM_ISITEMVALID = 0x0193;
constexpr ULONG MM_QUERYITEMRECT = 0x0194;

// Menu styles.
constexpr ULONG MS_ACTIONBAR = 0x00000001;
constexpr ULONG MS_TITLEBUTTON = 0x00000002;
constexpr ULONG MS_VERTICALFLIP = 0x00000004;

// Item styles and attributes.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_OWNERDRAW = 0x0008;
constexpr USHORT MIS_SUBMENU = 0x0010;
constexpr USHORT MIS_MULTMENU = 0x0020;
constexpr USHORT MIS_SYSCOMMAND = 0x0040;
constexpr USHORT MIS_HELP = 0x0080;
constexpr USHORT MIS_STATIC = 0x0100;
constexpr USHORT MIS_BUTTONSEPARATOR = 0x0200;
constexpr USHORT MIS_BREAK = 0x0400;
constexpr USHORT MIS_BREAKSEPARATOR = 0x0800;

constexpr USHORT MIA_NODISMISS = 0x0020;
constexpr USHORT MIA_FRAMED = 0x1000;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
constexpr USHORT MIA_HILITED = 0x8000;

constexpr SHORT MIT_END = -1;
constexpr SHORT MIT_NONE = -1;
constexpr SHORT MIT_MEMERROR = -1;
constexpr SHORT MIT_ERROR = -1;
constexpr SHORT MIT_FIRST = -2;
constexpr SHORT MIT_LAST = -3;

// One item: position, style, attributes, identifier, the window of its submenu (or of the
// bitmap for MIS_BITMAP), and a word for the owner.
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    std::uintptr_t hItem;
};
using PMENUITEM = MENUITEM*;

// Pop-up menus.
constexpr ULONG PU_POSITIONONITEM = 0x0001;
constexpr ULONG PU_HCONSTRAIN = 0x0002;
constexpr ULONG PU_VCONSTRAIN = 0x0004;
constexpr ULONG PU_NONE = 0x0000;
constexpr ULONG PU_MOUSEBUTTON1DOWN = 0x0008;
constexpr ULONG PU_MOUSEBUTTON2DOWN = 0x0010;
constexpr ULONG PU_MOUSEBUTTON3DOWN = 0x0018;
constexpr ULONG PU_SELECTITEM = 0x0020;
constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;
constexpr ULONG PU_MOUSEBUTTON2 = 0x0080;
constexpr ULONG PU_MOUSEBUTTON3 = 0x0100;
constexpr ULONG PU_KEYBOARD = 0x0200;

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
HWND WinCreateMenu(HWND hwndParent, PVOID lpmt);
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs);

// The platform's own pictures, for bitmap menu items (the system menu, the minimize, maximize,
// restore and hide buttons). WinGetSysBitmap answers their handles, 0 for an unknown picture; a
// menu draws them itself, fitted to the item. Each is also a bitmap of its natural size (the
// title bar's height, and a button's width) with the picture as a menu shows it unpressed, which
// GpiQueryBitmapInfoHeader, GpiWCBitBlt and WinDrawBitmap take like any other. The system owns
// them: GpiDeleteBitmap refuses them (FALSE), and so does GpiSetBitmap (HBM_ERROR), since
// drawing into one would change it for every window.
constexpr LONG SBMP_SYSMENU = 1;
constexpr LONG SBMP_MINBUTTON = 4;
constexpr LONG SBMP_MAXBUTTON = 5;
constexpr LONG SBMP_RESTOREBUTTON = 6;
constexpr LONG SBMP_CHILDSYSMENU = 7;
constexpr LONG SBMP_HIDE = 16;
HBITMAP WinGetSysBitmap(HWND hwndDesktop, ULONG ibm);
