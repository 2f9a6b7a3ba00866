// Dialogs from templates, the message box and the clipboard.
#pragma once

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

constexpr ULONG DID_OK = 1;
constexpr ULONG DID_CANCEL = 2;
constexpr ULONG DID_ERROR = 0xFFFF;

// Dialog codes answered to WM_QUERYDLGCODE.
constexpr ULONG DLGC_ENTRYFIELD = 0x0001;
constexpr ULONG DLGC_BUTTON = 0x0002;
constexpr ULONG DLGC_RADIOBUTTON = 0x0004;
constexpr ULONG DLGC_STATIC = 0x0008;
constexpr ULONG DLGC_DEFAULT = 0x0010;
constexpr ULONG DLGC_PUSHBUTTON = 0x0020;
constexpr ULONG DLGC_CHECKBOX = 0x0040;
constexpr ULONG DLGC_SCROLLBAR = 0x0080;
constexpr ULONG DLGC_MENU = 0x0100;
constexpr ULONG DLGC_TABONCLICK = 0x0200;
constexpr ULONG DLGC_MLE = 0x0400;

// A dialog is a frame window (WC_FRAME) whose procedure is the dialog procedure, with the
// template's items as its children, each made with its template style (WS_VISIBLE to show) and
// placed in dialog units from the lower left corner of the client area. The first item is at
// the top of the z-order, which is the order of tab stops and groups. The dialog stays hidden
// unless its template style has WS_VISIBLE.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
// Runs the dialog modally on the thread that owns it, its owner disabled meanwhile.
ULONG WinProcessDlg(HWND hwndDlg);
// Any thread may dismiss a dialog; the dismissal is carried out by the dialog's own thread.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG lMaxText, PSZ pszText);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);

constexpr ULONG EDI_FIRSTTABITEM = 0;
constexpr ULONG EDI_LASTTABITEM = 1;
constexpr ULONG EDI_NEXTTABITEM = 2;
constexpr ULONG EDI_PREVTABITEM = 3;
constexpr ULONG EDI_FIRSTGROUPITEM = 4;
constexpr ULONG EDI_LASTGROUPITEM = 5;
constexpr ULONG EDI_NEXTGROUPITEM = 6;
constexpr ULONG EDI_PREVGROUPITEM = 7;

// ---- Message box -----------------------------------------------------------------------------
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_RETRYCANCEL = 0x0002;
constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_YESNOCANCEL = 0x0005;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_ENTER = 0x0007;
constexpr ULONG MB_ENTERCANCEL = 0x0008;
constexpr ULONG MB_NOICON = 0x0000;
constexpr ULONG MB_CUANOTIFICATION = 0x0000;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
constexpr ULONG MB_CUAWARNING = 0x0020;
constexpr ULONG MB_ICONASTERISK = 0x0030;
constexpr ULONG MB_ICONHAND = 0x0040;
constexpr ULONG MB_CUACRITICAL = 0x0040;
constexpr ULONG MB_QUERY = MB_ICONQUESTION;
constexpr ULONG MB_WARNING = MB_CUAWARNING;
constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
constexpr ULONG MB_CRITICAL = MB_CUACRITICAL;
constexpr ULONG MB_ERROR = MB_CRITICAL;
constexpr ULONG MB_DEFBUTTON1 = 0x0000;
constexpr ULONG MB_DEFBUTTON2 = 0x0100;
constexpr ULONG MB_DEFBUTTON3 = 0x0200;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MB_SYSTEMMODAL = 0x1000;
constexpr ULONG MB_HELP = 0x2000;
constexpr ULONG MB_MOVEABLE = 0x4000;

constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_ABORT = 3;
constexpr ULONG MBID_RETRY = 4;
constexpr ULONG MBID_IGNORE = 5;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_HELP = 8;
constexpr ULONG MBID_ENTER = 9;
constexpr ULONG MBID_ERROR = 0xFFFF;

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);

// ---- Clipboard -------------------------------------------------------------------------------
constexpr ULONG CF_TEXT = 1;
constexpr ULONG CF_BITMAP = 2;
constexpr ULONG CF_DSPTEXT = 3;
constexpr ULONG CFI_OWNERFREE = 0x0001;
constexpr ULONG CFI_OWNERDISPLAY = 0x0002;
constexpr ULONG CFI_POINTER = 0x0400;
constexpr ULONG CFI_HANDLE = 0x0200;

BOOL WinOpenClipbrd(HAB hab);
BOOL WinCloseClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
// CF_TEXT data is the address of a zero-terminated code page 850 text (with CR LF line ends)
// that the clipboard copies; queried data stays valid until the clipboard is closed.
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo);
std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo);

// ---- File dialog -----------------------------------------------------------------------------
constexpr ULONG CCHMAXPATH = 260;

constexpr ULONG FDS_CENTER = 0x00000001;
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;

// The record of the standard file dialog. The caller sets cbSize, fl and szFullFile (a file
// name, a full path or a pattern such as "*.*", which the dialog starts from) and may set a
// title, an OK button text and, without FDS_CENTER, the position (x, y); every other field must
// be zero. The dialog answers lReturn and, on DID_OK, the chosen full path in szFullFile.
struct FILEDLG {
    ULONG cbSize;
    ULONG fl;
    ULONG ulUser;
    LONG lReturn;
    LONG lSRC;
    PSZ pszTitle;
    PSZ pszOKButton;
    PFNWP pfnDlgProc;
    PSZ pszIType;
    PSZ* papszITypeList;
    PSZ pszIDrive;
    PSZ* papszIDriveList;
    HMODULE hMod;
    CHAR szFullFile[CCHMAXPATH];
    PSZ* papszFQFilename;
    ULONG ulFQFCount;
    USHORT usDlgId;
    SHORT x;
    SHORT y;
    SHORT sEAType;
};
using PFILEDLG = FILEDLG*;

// The size programs written for the platform's 32-bit record state in cbSize; the dialog takes
// it as well as sizeof(FILEDLG), since the fields it reads are the same.
constexpr ULONG FILEDLG_PLATFORM_SIZE = 328;

// Runs the file dialog modally (FDS_OPEN_DIALOG, the default, or FDS_SAVEAS_DIALOG, which asks
// before a file is replaced). Answers the dialog's window, which is gone by then, or 0 when
// the record is missing or wrong (its size, an unknown or contradictory flag, a dialog
// procedure) or a window handle is not valid; Cancel leaves szFullFile as it was. File names
// are code page 850 texts; names the code page cannot hold are not offered.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, PFILEDLG pfild);

// ---- Font dialog -----------------------------------------------------------------------------
// WinFontDlg shows the modal font dialog: the installed families, their styles, a list of
// common point sizes with a field for any size, and a sample of the text in the chosen font.
// The caller fills a FONTDLG (all it leaves at zero takes its default) and reads the user's
// choice back from it when lReturn is DID_OK; after DID_CANCEL nothing but lReturn has changed.
constexpr ULONG FNTS_CENTER = 0x00000001;          // centred over the owner (else at x, y)
constexpr ULONG FNTS_INITFROMFATTRS = 0x00000080;  // start from fAttrs, not the family and size

// flType of the answer.
constexpr ULONG FTYPE_ITALIC = 0x0001;
constexpr ULONG FTYPE_BOLD = 0x0002;
// usWeight and usWidth of the answer, in the classes of FONTMETRICS (1 ... 9).
constexpr USHORT FWEIGHT_NORMAL = 5;
constexpr USHORT FWEIGHT_BOLD = 7;
constexpr USHORT FWIDTH_NORMAL = 5;

struct FONTDLG {
    ULONG cbSize;       // sizeof(FONTDLG); 168, the size of the platform's own record, is taken too
    HPS hpsScreen;      // the space the font is for: fAttrs is sized for its resolution (0: screen)
    HPS hpsPrinter;     // printers draw with the same outline fonts, so it changes nothing
    PSZ pszTitle;       // the dialog's title (null: "Font")
    PSZ pszPreview;     // the sample text (null: "abcdABCD")
    PSZ pszPtSizeList;  // the sizes offered, as numbers between spaces (null: the common ones)
    PSZ pszFamilyname;  // in: the family to start from; out: the family chosen
    FIXED fxPointSize;  // in: the size to start from (0: 10 points); out: the size chosen
    ULONG fl;           // FNTS_ flags
    ULONG flType;       // out: FTYPE_ bits
    ULONG flStyle;      // out: the FATTR_SEL_ bits of fAttrs
    LONG clrFore;       // the sample's colours (0: CLR_BLACK on SYSCLR_WINDOW)
    LONG clrBack;
    ULONG ulUser;    // the caller's own
    LONG lReturn;    // out: DID_OK, DID_CANCEL, or DID_ERROR when refused (unless cbSize was bad)
    LONG lEmHeight;  // out: the chosen font's measures in pixels of hpsScreen
    LONG lXHeight;
    LONG lExternalLeading;
    FATTRS fAttrs;            // in with FNTS_INITFROMFATTRS; out: the font chosen
    SHORT sNominalPointSize;  // out: decipoints
    USHORT usWeight;          // out: FWEIGHT_
    USHORT usWidth;           // out: FWIDTH_
    SHORT x;                  // where the dialog goes without FNTS_CENTER, in the parent
    SHORT y;
    USHORT usFamilyBufLen;  // the size of pszFamilyname's buffer: at least FACESIZE
};
using PFONTDLG = FONTDLG*;
constexpr ULONG FONTDLG_PLATFORMSIZE = 168;

// Answers a handle that is not 0 when the dialog ran (the dialog is gone by then), or 0 when the
// call was refused: no record, a cbSize that is neither size above, unknown FNTS_ flags, a
// family buffer smaller than FACESIZE, a parent, owner or hpsScreen that does not exist.
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntdlg);
