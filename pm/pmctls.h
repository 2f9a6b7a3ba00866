// The platform's control classes: static texts, buttons, entry fields, list boxes, scroll bars
// and the multi-line editor.
#pragma once

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

// Class names in the "#number" notation for integer atoms. They are ordinary strings here, so
// compare their characters and not their addresses.
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_LISTBOX = "#7";
inline constexpr PCSZ WC_SCROLLBAR = "#8";
inline constexpr PCSZ WC_MLE = "#10";

// ---- Static texts ----------------------------------------------------------------------------
constexpr ULONG SS_TEXT = 0x0001;
// The kinds up to SS_SYSICON are consecutive numbers, not bits: 3 is SS_ICON, not SS_TEXT with
// SS_GROUPBOX. Mask the low bits and compare for equality.
constexpr ULONG SS_GROUPBOX = 0x0002;
constexpr ULONG SS_ICON = 0x0003;
constexpr ULONG SS_BITMAP = 0x0004;
constexpr ULONG SS_FGNDRECT = 0x0005;
constexpr ULONG SS_HALFTONERECT = 0x0006;
constexpr ULONG SS_BKGNDRECT = 0x0007;
constexpr ULONG SS_FGNDFRAME = 0x0008;
constexpr ULONG SS_HALFTONEFRAME = 0x0009;
constexpr ULONG SS_BKGNDFRAME = 0x000A;
constexpr ULONG SS_SYSICON = 0x000B;
// Unlike the kinds above, this is a separate bit that can be combined with one of them.
constexpr ULONG SS_AUTOSIZE = 0x0040;

// Text drawing flags, also the alignment of static texts (in their style's low bits).
constexpr ULONG DT_LEFT = 0x0000;
// The low drawing flags share values with static styles: this one equals SS_GROUPBOX, and
// DT_TEXTATTRS equals SS_AUTOSIZE. Pass only the alignment bits of a static's style to
// WinDrawText.
constexpr ULONG DT_QUERYEXTENT = 0x0002;
constexpr ULONG DT_UNDERSCORE = 0x0010;
constexpr ULONG DT_STRIKEOUT = 0x0020;
constexpr ULONG DT_TEXTATTRS = 0x0040;
constexpr ULONG DT_EXTERNALLEADING = 0x0080;
// DT_LEFT is 0 and cannot be tested with a mask: text is left-aligned when neither this bit nor
// DT_RIGHT is set. DT_TOP works the same way against DT_VCENTER and DT_BOTTOM.
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_BOTTOM = 0x0800;
constexpr ULONG DT_HALFTONE = 0x1000;
constexpr ULONG DT_MNEMONIC = 0x2000;
constexpr ULONG DT_WORDBREAK = 0x4000;
constexpr ULONG DT_ERASERECT = 0x8000;
// The rectangle is passed by writable pointer because DT_QUERYEXTENT returns the text's extent in
// it.
LONG WinDrawText(HPS hps, LONG cchText, PCCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack,
                 ULONG flCmd);

// ---- Buttons ---------------------------------------------------------------------------------
constexpr ULONG BS_PUSHBUTTON = 0;
// Button kinds are numbers from 0 to 7 in the low bits, so BS_RADIOBUTTON (3) must not be read as
// BS_CHECKBOX with BS_AUTOCHECKBOX.
constexpr ULONG BS_CHECKBOX = 1;
constexpr ULONG BS_AUTOCHECKBOX = 2;
constexpr ULONG BS_RADIOBUTTON = 3;
constexpr ULONG BS_AUTORADIOBUTTON = 4;
constexpr ULONG BS_3STATE = 5;
constexpr ULONG BS_AUTO3STATE = 6;
constexpr ULONG BS_USERBUTTON = 7;
// Extracts the kind from a full style: 0x0402 & 0x000F is 2, BS_AUTOCHECKBOX, and the remaining
// 0x0400 is BS_DEFAULT.
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr ULONG BS_BITMAP = 0x0040;
constexpr ULONG BS_ICON = 0x0080;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_SYSCOMMAND = 0x0200;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
constexpr ULONG BS_NOBORDER = 0x1000;
constexpr ULONG BS_NOCURSORSELECT = 0x2000;
constexpr ULONG BS_AUTOSIZE = 0x4000;

// Each control class below has its own block of message numbers, and the blocks do not overlap:
// buttons from 0x0120, entry fields from 0x0140, list boxes from 0x0160, scroll bars from 0x01A0
// and the editor from 0x01B0.
constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
constexpr ULONG BM_QUERYHILITE = 0x0122;
constexpr ULONG BM_SETHILITE = 0x0123;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BM_SETDEFAULT = 0x0126;
constexpr ULONG BM_AUTOSIZE = 0x0128;

// Notification codes reach the owner in the second half of WM_CONTROL's mp1, with the control's id
// in the first half. They are numbered per class, so the same code means different things from
// different controls.
constexpr USHORT BN_CLICKED = 1;
constexpr USHORT BN_DBLCLICKED = 2;
constexpr USHORT BN_PAINT = 3;

// Button draw states, for BN_PAINT.
constexpr ULONG BDS_HILITED = 0x0100;
// Draw states are not style bits although the values coincide: this one equals BS_SYSCOMMAND.
constexpr ULONG BDS_DISABLED = 0x0200;
constexpr ULONG BDS_DEFAULT = 0x0400;

// What the owner of a user button receives with BN_PAINT.
struct USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    // The state before the change. An exclusive or with fsState gives what changed: 0x0500 against
    // 0x0100 leaves 0x0400, the default emphasis.
    ULONG fsStateOld;
};
using PUSERBUTTON = USERBUTTON*;

// ---- Entry fields ----------------------------------------------------------------------------
constexpr ULONG ES_LEFT = 0x00000000;
// The alignment occupies the two lowest bits, and ES_LEFT is their zero value; the other styles
// are independent bits.
constexpr ULONG ES_CENTER = 0x00000001;
constexpr ULONG ES_RIGHT = 0x00000002;
constexpr ULONG ES_AUTOSCROLL = 0x00000004;
constexpr ULONG ES_MARGIN = 0x00000008;
constexpr ULONG ES_AUTOTAB = 0x00000010;
constexpr ULONG ES_READONLY = 0x00000020;
constexpr ULONG ES_COMMAND = 0x00000040;
constexpr ULONG ES_UNREADABLE = 0x00000080;
constexpr ULONG ES_AUTOSIZE = 0x00000200;

constexpr ULONG EM_QUERYCHANGED = 0x0140;
// The two ends of the selection come back packed as 16-bit halves of one result; EM_SETSEL takes
// them packed the same way.
constexpr ULONG EM_QUERYSEL = 0x0141;
constexpr ULONG EM_SETSEL = 0x0142;
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
constexpr ULONG EM_CUT = 0x0144;
constexpr ULONG EM_COPY = 0x0145;
constexpr ULONG EM_CLEAR = 0x0146;
constexpr ULONG EM_PASTE = 0x0147;
constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148;
constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
constexpr ULONG EM_QUERYREADONLY = 0x014A;
constexpr ULONG EM_SETREADONLY = 0x014B;
constexpr ULONG EM_SETINSERTMODE = 0x014C;

// The focus codes differ between classes: gaining the focus is 1 here, 2 for a list box
// (LN_SETFOCUS) and 8 for the editor (MLN_SETFOCUS). Check which control sent the code first.
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;
constexpr USHORT EN_SCROLL = 0x0008;
constexpr USHORT EN_MEMERROR = 0x0010;
constexpr USHORT EN_OVERFLOW = 0x0020;
constexpr USHORT EN_INSERTMODETOGGLE = 0x0040;

// Creation data for an entry field. The limit and the selection are 16-bit, so none can exceed
// 65535.
struct ENTRYFDATA {
    // Size of the record in bytes, to be set by whoever fills it in.
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};

// ---- List boxes ------------------------------------------------------------------------------
constexpr ULONG LS_MULTIPLESEL = 0x00000001;
constexpr ULONG LS_OWNERDRAW = 0x00000002;
constexpr ULONG LS_NOADJUSTPOS = 0x00000004;
constexpr ULONG LS_HORZSCROLL = 0x00000008;
constexpr ULONG LS_EXTENDEDSEL = 0x00000010;

// Item indexes are zero-based and travel as 16-bit halves of the parameters and results.
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;
constexpr ULONG LM_SETTOPINDEX = 0x0162;
constexpr ULONG LM_DELETEITEM = 0x0163;
constexpr ULONG LM_SELECTITEM = 0x0164;
constexpr ULONG LM_QUERYSELECTION = 0x0165;
constexpr ULONG LM_SETITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
constexpr ULONG LM_SETITEMHANDLE = 0x0169;
constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
constexpr ULONG LM_SEARCHSTRING = 0x016B;
constexpr ULONG LM_SETITEMHEIGHT = 0x016C;
constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
constexpr ULONG LM_DELETEALL = 0x016E;

// Special indexes are negative. Cast the extracted half to SHORT before comparing, since LIT_NONE
// arrives as 0xFFFF and otherwise reads as 65535.
constexpr SHORT LIT_CURSOR = -4;
constexpr SHORT LIT_ERROR = -3;
constexpr SHORT LIT_MEMERROR = -2;
constexpr SHORT LIT_NONE = -1;
// LIT_NONE, LIT_FIRST and LIT_END are all -1, and the sort positions share -2 and -3 with the
// error results. The message, and whether the value is a parameter or a result, decides the
// meaning.
constexpr SHORT LIT_FIRST = -1;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;

// LM_SEARCHSTRING: without LSS_SUBSTRING or LSS_PREFIX the whole item text must match.
constexpr USHORT LSS_SUBSTRING = 0x0001;
// Combines with LSS_CASESENSITIVE: a case-sensitive prefix search is 0x0006.
constexpr USHORT LSS_PREFIX = 0x0002;
constexpr USHORT LSS_CASESENSITIVE = 0x0004;

constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_SCROLL = 4;
constexpr USHORT LN_ENTER = 5;

// ---- Scroll bars -----------------------------------------------------------------------------
constexpr ULONG SBS_HORZ = 0;
// Horizontal is the zero value, so this bit alone decides the direction.
constexpr ULONG SBS_VERT = 1;
constexpr ULONG SBS_THUMBSIZE = 2;
constexpr ULONG SBS_AUTOTRACK = 4;
constexpr ULONG SBS_AUTOSIZE = 0x2000;

constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
constexpr ULONG SBM_SETPOS = 0x01A1;
constexpr ULONG SBM_QUERYPOS = 0x01A2;
// The first and last positions come back as the two halves of the result; they are signed, as in
// SBCDATA.
constexpr ULONG SBM_QUERYRANGE = 0x01A3;
constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// Creation data for a scroll bar: its range, the thumb position, and the visible and total amounts
// that give the thumb its size.
struct SBCDATA {
    USHORT cb;
    USHORT sHilite;
    SHORT posFirst;
    SHORT posLast;
    SHORT posThumb;
    SHORT cVisible;
    SHORT cTotal;
};

// ---- Multi-line editor -----------------------------------------------------------------------
using IPT = LONG;  // insertion point
using PIPT = IPT*;

constexpr ULONG MLS_WORDWRAP = 0x00000001;
constexpr ULONG MLS_BORDER = 0x00000002;
constexpr ULONG MLS_VSCROLL = 0x00000004;
constexpr ULONG MLS_HSCROLL = 0x00000008;
constexpr ULONG MLS_READONLY = 0x00000010;
constexpr ULONG MLS_IGNORETAB = 0x00000020;
constexpr ULONG MLS_DISABLEUNDO = 0x00000040;

// Insertion points in these messages are 32-bit, so unlike entry field offsets they need a whole
// parameter each.
constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;
constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
constexpr ULONG MLM_SETFORMATRECT = 0x01B2;
constexpr ULONG MLM_QUERYFORMATRECT = 0x01B3;
constexpr ULONG MLM_SETWRAP = 0x01B4;
constexpr ULONG MLM_QUERYWRAP = 0x01B5;
constexpr ULONG MLM_SETTABSTOP = 0x01B6;
constexpr ULONG MLM_QUERYTABSTOP = 0x01B7;
constexpr ULONG MLM_SETREADONLY = 0x01B8;
constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
constexpr ULONG MLM_SETCHANGED = 0x01BB;
constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
constexpr ULONG MLM_CHARFROMLINE = 0x01BD;
constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;
constexpr ULONG MLM_QUERYLINELENGTH = 0x01BF;
constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
constexpr ULONG MLM_FORMAT = 0x01C1;
// Sets the buffer that MLM_IMPORT and MLM_EXPORT work with, so it has to come before them.
constexpr ULONG MLM_SETIMPORTEXPORT = 0x01C2;
constexpr ULONG MLM_IMPORT = 0x01C3;
constexpr ULONG MLM_EXPORT = 0x01C4;
constexpr ULONG MLM_DELETE = 0x01C6;
constexpr ULONG MLM_QUERYFORMATLINELENGTH = 0x01C7;
constexpr ULONG MLM_QUERYFORMATTEXTLENGTH = 0x01C8;
constexpr ULONG MLM_INSERT = 0x01C9;
// The anchor and the cursor are passed in separate parameters, not packed as for EM_SETSEL.
constexpr ULONG MLM_SETSEL = 0x01CA;
constexpr ULONG MLM_QUERYSEL = 0x01CB;
constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;
constexpr ULONG MLM_QUERYUNDO = 0x01CD;
constexpr ULONG MLM_UNDO = 0x01CE;
constexpr ULONG MLM_RESETUNDO = 0x01CF;
constexpr ULONG MLM_QUERYFONT = 0x01D0;
constexpr ULONG MLM_SETFONT = 0x01D1;
constexpr ULONG MLM_SETTEXTCOLOR = 0x01D2;
constexpr ULONG MLM_QUERYTEXTCOLOR = 0x01D3;
constexpr ULONG MLM_SETBACKCOLOR = 0x01D4;
constexpr ULONG MLM_QUERYBACKCOLOR = 0x01D5;
constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01D6;
constexpr ULONG MLM_SETFIRSTCHAR = 0x01D7;
constexpr ULONG MLM_CUT = 0x01D8;
constexpr ULONG MLM_COPY = 0x01D9;
constexpr ULONG MLM_PASTE = 0x01DA;
constexpr ULONG MLM_CLEAR = 0x01DB;
constexpr ULONG MLM_ENABLEREFRESH = 0x01DC;
// Holds back repainting during a series of changes; MLM_ENABLEREFRESH must follow to show them.
constexpr ULONG MLM_DISABLEREFRESH = 0x01DD;
constexpr ULONG MLM_SEARCH = 0x01DE;
constexpr ULONG MLM_QUERYIMPORTEXPORT = 0x01DF;

constexpr USHORT MLN_OVERFLOW = 0x0001;
constexpr USHORT MLN_PIXHORZOVERFLOW = 0x0002;
constexpr USHORT MLN_PIXVERTOVERFLOW = 0x0003;
constexpr USHORT MLN_TEXTOVERFLOW = 0x0004;
constexpr USHORT MLN_VSCROLL = 0x0005;
constexpr USHORT MLN_HSCROLL = 0x0006;
constexpr USHORT MLN_CHANGE = 0x0007;
constexpr USHORT MLN_SETFOCUS = 0x0008;
constexpr USHORT MLN_KILLFOCUS = 0x0009;
constexpr USHORT MLN_MARGIN = 0x000A;
constexpr USHORT MLN_SEARCHPAUSE = 0x000B;
constexpr USHORT MLN_MEMERROR = 0x000C;
constexpr USHORT MLN_UNDOOVERFLOW = 0x000D;
constexpr USHORT MLN_CLPBDFAIL = 0x000F;

// Text formats for import and export are alternatives, not bits to combine.
constexpr ULONG MLFIE_CFTEXT = 0;
constexpr ULONG MLFIE_NOTRANS = 1;
constexpr ULONG MLFIE_WINFMT = 2;

// Both ends are packed into 16-bit halves, which cannot express points beyond 65535. The other
// selectors return one point in full width.
constexpr ULONG MLFQS_MINMAXSEL = 0;
constexpr ULONG MLFQS_MINSEL = 1;
constexpr ULONG MLFQS_MAXSEL = 2;
constexpr ULONG MLFQS_ANCHORSEL = 3;
constexpr ULONG MLFQS_CURSORSEL = 4;

// These options are bits and may be combined: 0x00000003 searches case-sensitively and selects the
// match.
constexpr ULONG MLFSEARCH_CASESENSITIVE = 0x00000001;
constexpr ULONG MLFSEARCH_SELECTMATCH = 0x00000002;
constexpr ULONG MLFSEARCH_CHANGEALL = 0x00000004;

struct MLE_SEARCHDATA {
    // Size of the record. Set it with sizeof, because padding before the pointers makes it larger
    // than the sum of the fields.
    USHORT cb;
    PCHAR pchFind;
    PCHAR pchReplace;
    SHORT cchFind;
    SHORT cchReplace;
    // Where the search starts; after a match it holds the place of the match, so advance it before
    // looking for the next one.
    IPT iptStart;
    IPT iptStop;
    // Filled in by the search with the length of the match.
    USHORT cchFound;
};
using PMLE_SEARCHDATA = MLE_SEARCHDATA*;

namespace pm::controls {
// Registers WC_MLE; the controls area calls it once when the platform's classes are registered.
void registerMleClass();
}  // namespace pm::controls
