// Graphics interface of the platform: presentation spaces, colours, lines, boxes and text.
// Coordinates are pixels of the window or bitmap the presentation space draws on, origin at its
// lower left corner, y upwards.
#pragma once

#include "pm/pmdef.h"

constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_ALTERROR = -1;

// Colour indices. The system colours answer what the platform's colour scheme says.
constexpr LONG CLR_ERROR = -255;
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -6;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;

constexpr LONG SYSCLR_SHADOWHILITEBGND = -50;
constexpr LONG SYSCLR_SHADOWHILITEFGND = -49;
constexpr LONG SYSCLR_SHADOWTEXT = -48;
constexpr LONG SYSCLR_ENTRYFIELD = -47;
constexpr LONG SYSCLR_MENUDISABLEDTEXT = -46;
constexpr LONG SYSCLR_MENUHILITE = -45;
constexpr LONG SYSCLR_MENUHILITEBGND = -44;
constexpr LONG SYSCLR_PAGEBACKGROUND = -43;
constexpr LONG SYSCLR_FIELDBACKGROUND = -42;
constexpr LONG SYSCLR_BUTTONLIGHT = -41;
constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
constexpr LONG SYSCLR_BUTTONDARK = -39;
constexpr LONG SYSCLR_BUTTONDEFAULT = -38;
constexpr LONG SYSCLR_TITLEBOTTOM = -37;
constexpr LONG SYSCLR_SHADOW = -36;
constexpr LONG SYSCLR_ICONTEXT = -35;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
constexpr LONG SYSCLR_HILITEFOREGROUND = -33;
constexpr LONG SYSCLR_HILITEBACKGROUND = -32;
constexpr LONG SYSCLR_INACTIVETITLETEXTBGND = -31;
constexpr LONG SYSCLR_ACTIVETITLETEXTBGND = -30;
constexpr LONG SYSCLR_INACTIVETITLETEXT = -29;
constexpr LONG SYSCLR_ACTIVETITLETEXT = -28;
constexpr LONG SYSCLR_OUTPUTTEXT = -27;
constexpr LONG SYSCLR_WINDOWSTATICTEXT = -26;
constexpr LONG SYSCLR_SCROLLBAR = -25;
constexpr LONG SYSCLR_BACKGROUND = -24;
constexpr LONG SYSCLR_ACTIVETITLE = -23;
constexpr LONG SYSCLR_INACTIVETITLE = -22;
constexpr LONG SYSCLR_MENU = -21;
constexpr LONG SYSCLR_WINDOW = -20;
constexpr LONG SYSCLR_WINDOWFRAME = -19;
constexpr LONG SYSCLR_MENUTEXT = -18;
constexpr LONG SYSCLR_WINDOWTEXT = -17;
constexpr LONG SYSCLR_TITLETEXT = -16;
constexpr LONG SYSCLR_ACTIVEBORDER = -15;
constexpr LONG SYSCLR_INACTIVEBORDER = -14;
constexpr LONG SYSCLR_APPWORKSPACE = -13;
constexpr LONG SYSCLR_HELPBACKGROUND = -12;
constexpr LONG SYSCLR_HELPTEXT = -11;
constexpr LONG SYSCLR_HELPHILITE = -10;

// Mixes.
constexpr LONG FM_DEFAULT = 0;
constexpr LONG FM_OR = 1;
constexpr LONG FM_OVERPAINT = 2;
constexpr LONG FM_XOR = 4;
constexpr LONG FM_LEAVEALONE = 5;
constexpr LONG FM_INVERT = 6;
constexpr LONG BM_DEFAULT = 0;
constexpr LONG BM_OVERPAINT = 2;
constexpr LONG BM_LEAVEALONE = 5;
constexpr LONG FM_ERROR = -1;
constexpr LONG BM_ERROR = -1;

// Box outline and fill.
constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;

// Attributes, colours and mixes.
BOOL GpiSetColor(HPS hps, LONG lColor);
LONG GpiQueryColor(HPS hps);
BOOL GpiSetBackColor(HPS hps, LONG lColor);
LONG GpiQueryBackColor(HPS hps);
BOOL GpiSetMix(HPS hps, LONG lMixMode);
BOOL GpiSetBackMix(HPS hps, LONG lMixMode);
LONG GpiQueryMix(HPS hps);
LONG GpiQueryBackMix(HPS hps);
// Answers the RGB value (0xRRGGBB) of a colour index, or -1 for an unknown index.
LONG GpiQueryRGBColor(HPS hps, ULONG flOptions, LONG lColorIndex);
// Answers the colour index or RGB value at a point, or CLR_ERROR outside the drawing surface.
LONG GpiQueryPel(HPS hps, const POINTL* pptl);

// Lines and boxes.
BOOL GpiMove(HPS hps, const POINTL* pptl);
BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptl);
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl);
LONG GpiLine(HPS hps, const POINTL* pptl);
LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptl);
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound);
LONG GpiSetPel(HPS hps, const POINTL* pptl);

// Text with the presentation space's current font; the default is the system's outline font.
constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;
LONG GpiCharStringAt(HPS hps, const POINTL* pptlStart, LONG lCount, PCCH pchString);
LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString);
BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints);

struct FONTMETRICS {
    CHAR szFamilyname[32];
    CHAR szFacename[32];
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lLowerCaseAscent;
    LONG lLowerCaseDescent;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lEmInc;
    LONG lMaxBaselineExt;
    SHORT sNominalPointSize;  // decipoints
    USHORT usWeightClass;     // 1 (thin) ... 5 (normal) ... 9 (heavy)
    SHORT sXDeviceRes;        // dots per inch the sizes are measured for
    SHORT sYDeviceRes;
    USHORT fsType;       // FM_TYPE_
    USHORT fsDefn;       // FM_DEFN_
    USHORT fsSelection;  // FM_SEL_: the face's, and the logical font's underscore and strikeout
    LONG lMatch;
};
using PFONTMETRICS = FONTMETRICS*;
BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics);
// The metrics' type, definition and selection bits.
constexpr USHORT FM_TYPE_FIXED = 0x0001;
constexpr USHORT FM_DEFN_OUTLINE = 0x0001;
constexpr USHORT FM_SEL_ITALIC = 0x0001;
constexpr USHORT FM_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FM_SEL_OUTLINE = 0x0008;
constexpr USHORT FM_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FM_SEL_BOLD = 0x0020;

// ---- Logical fonts ---------------------------------------------------------------------------
// A logical font is made from a FATTRS record under a local identifier (1 ... 254) of one
// presentation space and selected with GpiSetCharSet; identifier 0 is the default font. Face
// names are the platform's ("Helvetica", "Courier", "System VIO", ...) or any installed family;
// a name that nothing matches still gives a usable font. A font's size is, in this order: the
// character box when one was set and the font has FATTR_FONTUSE_OUTLINE; the font's own
// lMaxBaselineExt (pixels of a 96 dpi screen); the character box (by default the default font's
// size, 10 points). FATTR_SEL_BOLD and FATTR_SEL_ITALIC choose the face, FATTR_SEL_UNDERSCORE and
// FATTR_SEL_STRIKEOUT add lines; lAveCharWidth, lMatch, idRegistry, usCodePage, fsType and
// FATTR_SEL_OUTLINE do not change the font (texts are code page 850 throughout).
constexpr LONG FACESIZE = 32;
using FIXED = LONG;  // 16.16 fixed point
constexpr FIXED MAKEFIXED(SHORT intPart, USHORT fractPart) {
    return FIXED((ULONG(USHORT(intPart)) << 16) | fractPart);
}
constexpr SHORT FIXEDINT(FIXED value) {
    return SHORT(value >> 16);
}
constexpr USHORT FIXEDFRAC(FIXED value) {
    return USHORT(value & 0xFFFF);
}

struct SIZEF {
    FIXED cx;
    FIXED cy;
};
using PSIZEF = SIZEF*;

struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    CHAR szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
using PFATTRS = FATTRS*;
static_assert(sizeof(FATTRS) == 56);

constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_OUTLINE = 0x0008;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_TYPE_KERNING = 0x0004;
constexpr USHORT FATTR_TYPE_MBCS = 0x0008;
constexpr USHORT FATTR_TYPE_DBCS = 0x0010;
constexpr USHORT FATTR_TYPE_ANTIALIASED = 0x0020;
constexpr USHORT FATTR_FONTUSE_NOMIX = 0x0002;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0004;
constexpr USHORT FATTR_FONTUSE_TRANSFORMABLE = 0x0008;

constexpr LONG LCID_DEFAULT = 0;
constexpr LONG LCID_ALL = -1;
constexpr LONG LCID_ERROR = -1;
constexpr LONG FONT_DEFAULT = 1;  // a font was made, but not of the face asked for
constexpr LONG FONT_MATCH = 2;

// GpiCreateLogFont answers FONT_MATCH, FONT_DEFAULT or GPI_ERROR (identifier out of range or in
// use, no attributes, a record length other than sizeof(FATTRS)). The name is not used.
LONG GpiCreateLogFont(HPS hps, const char* pName, LONG lLcid, const FATTRS* pfatAttrs);
BOOL GpiSetCharSet(HPS hps, LONG llcid);
LONG GpiQueryCharSet(HPS hps);
// Fails for the selected font; LCID_ALL deletes every font but the selected one.
BOOL GpiDeleteSetId(HPS hps, LONG lLcid);
// The attributes a local identifier was made with; FALSE for an identifier not in use.
BOOL GpiQueryLogicalFont(HPS hps, LONG lcid, const char* pName, PFATTRS pfat, LONG cbAttrs);
// The character box sizes outline fonts: cy is the em height and cx the em width, in pixels.
// Zero or negative sizes draw at one pixel.
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);
BOOL GpiQueryCharBox(HPS hps, PSIZEF psizfxSize);

// ---- Text alignment and positioned strings ---------------------------------------------------
constexpr LONG TA_NORMAL_HORIZ = 1;  // left, for the left-to-right texts of the system
constexpr LONG TA_LEFT = 2;
constexpr LONG TA_CENTER = 3;
constexpr LONG TA_RIGHT = 4;
constexpr LONG TA_STANDARD_HORIZ = 5;  // left
constexpr LONG TA_NORMAL_VERT = 1;     // the baseline
constexpr LONG TA_TOP = 2;
constexpr LONG TA_HALF = 3;
constexpr LONG TA_BASE = 4;
constexpr LONG TA_BOTTOM = 5;
constexpr LONG TA_STANDARD_VERT = 6;  // the bottom
// The start point of a string is its alignment point. Text boxes are given relative to it;
// TXTBOX_CONCAT is where the text ends on the start point's line, and drawing leaves the current
// position there.
BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert);
BOOL GpiQueryTextAlignment(HPS hps, LONG* plHoriz, LONG* plVert);

constexpr ULONG CHS_OPAQUE = 0x0001;    // fill the rectangle with the background colour first
constexpr ULONG CHS_VECTOR = 0x0002;    // the characters advance by the given increments
constexpr ULONG CHS_LEAVEPOS = 0x0008;  // the current position stays where it was
constexpr ULONG CHS_CLIP = 0x0010;      // nothing is drawn outside the rectangle
constexpr ULONG CHS_UNDERSCORE = 0x0200;
constexpr ULONG CHS_STRIKEOUT = 0x0400;
// The rectangle (exclusive right and top edges, as every RECTL here) is needed with CHS_OPAQUE
// or CHS_CLIP; the increments with CHS_VECTOR, one per character.
LONG GpiCharStringPos(HPS hps, const RECTL* prclRect, ULONG flOptions, LONG lCount, PCCH pchString,
                      const LONG* alAdx);
LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions,
                        LONG lCount, PCCH pchString, const LONG* alAdx);

// ---- Bitmaps ---------------------------------------------------------------------------------
// A bitmap is a picture of 24-bit colour pixels with its origin at the lower left corner, like
// every other drawing surface here. Bitmaps are loaded from BitmapTemplate resources (pm/pmres.h;
// the template's first row is the bitmap's top row, and a transparent colour in a template
// reads as white) or made blank with GpiCreateBitmap.
struct BITMAPINFOHEADER {
    ULONG cbFix;
    USHORT cx;
    USHORT cy;
    USHORT cPlanes;
    USHORT cBitCount;
};
using PBITMAPINFOHEADER = BITMAPINFOHEADER*;

struct BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
    ULONG ulCompression;
    ULONG cbImage;
    ULONG cxResolution;
    ULONG cyResolution;
    ULONG cclrUsed;
    ULONG cclrImportant;
    USHORT usUnits;
    USHORT usReserved;
    USHORT usRecording;
    USHORT usRendering;
    ULONG cSize1;
    ULONG cSize2;
    ULONG ulColorEncoding;
    ULONG ulIdentifier;
};
using PBITMAPINFOHEADER2 = BITMAPINFOHEADER2*;
static_assert(sizeof(BITMAPINFOHEADER2) == 64);

constexpr HBITMAP HBM_ERROR = HBITMAP(-1);

// cx and cy 0 load the picture at its own size; otherwise it is scaled to cx by cy pixels.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight);
// A blank (black) bitmap of the header's size; flOptions must be 0 (no initial bits).
HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                        const BYTE* pbInitData, const void* pbmiInfoTable);
// Fails while the bitmap is selected in a presentation space.
BOOL GpiDeleteBitmap(HBITMAP hbm);
BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData);
// Fills as much of the header as its cbFix asks for (16 to 64 bytes).
BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData);
// Selects a bitmap into a memory presentation space (0 deselects); answers the bitmap selected
// before, or HBM_ERROR for a window's presentation space or a bitmap selected elsewhere.
HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm);

// Patterns for the P of the raster operations: pattern bits take the current colour, the others
// the background colour.
constexpr LONG PATSYM_DEFAULT = 0;
constexpr LONG PATSYM_DENSE1 = 1;
constexpr LONG PATSYM_DENSE2 = 2;
constexpr LONG PATSYM_DENSE3 = 3;
constexpr LONG PATSYM_DENSE4 = 4;
constexpr LONG PATSYM_DENSE5 = 5;
constexpr LONG PATSYM_DENSE6 = 6;
constexpr LONG PATSYM_DENSE7 = 7;
constexpr LONG PATSYM_DENSE8 = 8;
constexpr LONG PATSYM_VERT = 9;
constexpr LONG PATSYM_HORIZ = 10;
constexpr LONG PATSYM_DIAG1 = 11;
constexpr LONG PATSYM_DIAG2 = 12;
constexpr LONG PATSYM_DIAG3 = 13;
constexpr LONG PATSYM_DIAG4 = 14;
constexpr LONG PATSYM_NOSHADE = 15;
constexpr LONG PATSYM_SOLID = 16;
constexpr LONG PATSYM_HALFTONE = 17;
constexpr LONG PATSYM_HATCH = 18;
constexpr LONG PATSYM_DIAGHATCH = 19;
constexpr LONG PATSYM_BLANK = 64;
BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol);
LONG GpiQueryPattern(HPS hps);

// Raster operations: any of the 256 combinations of pattern, source and destination bits, by the
// usual truth-table numbering; these are the named ones.
constexpr LONG ROP_SRCCOPY = 0xCC;
constexpr LONG ROP_SRCPAINT = 0xEE;
constexpr LONG ROP_SRCAND = 0x88;
constexpr LONG ROP_SRCINVERT = 0x66;
constexpr LONG ROP_SRCERASE = 0x44;
constexpr LONG ROP_NOTSRCCOPY = 0x33;
constexpr LONG ROP_NOTSRCERASE = 0x11;
constexpr LONG ROP_MERGECOPY = 0xC0;
constexpr LONG ROP_MERGEPAINT = 0xBB;
constexpr LONG ROP_PATCOPY = 0xF0;
constexpr LONG ROP_PATPAINT = 0xFB;
constexpr LONG ROP_PATINVERT = 0x5A;
constexpr LONG ROP_DSTINVERT = 0x55;
constexpr LONG ROP_ZERO = 0x00;
constexpr LONG ROP_ONE = 0xFF;
// How rows and columns are merged when a blit shrinks the source.
constexpr ULONG BBO_OR = 0;
constexpr ULONG BBO_AND = 1;
constexpr ULONG BBO_IGNORE = 2;

// The points are the target's lower left and upper right corners (exclusive), then the source's
// lower left corner, and with a fourth point the source's upper right corner (exclusive): the
// source rectangle is then stretched or shrunk to the target's. Swapped corners mirror the
// picture. The source of GpiBitBlt is a presentation space (a memory space with a bitmap, or a
// window's), that of GpiWCBitBlt a bitmap. Answers GPI_OK or GPI_ERROR.
LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
               ULONG flOptions);
LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
                 ULONG flOptions);

// WinDrawBitmap draws the part pwrcSrc of a bitmap (null: all of it) with its lower left corner
// at the point, or with DBM_STRETCH into the rectangle that pptlDst then points to. The two
// colours are for monochrome bitmaps; bitmaps here are in colour and do not use them.
constexpr ULONG DBM_NORMAL = 0x0000;
constexpr ULONG DBM_INVERT = 0x0001;    // each pixel's colour inverted
constexpr ULONG DBM_HALFTONE = 0x0002;  // every other pixel left out, in a checkerboard
constexpr ULONG DBM_STRETCH = 0x0004;
constexpr ULONG DBM_IMAGEATTRS = 0x0008;
BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst,
                   LONG clrFore, LONG clrBack, ULONG fl);

// ---- Presentation spaces on device contexts --------------------------------------------------
// A presentation space made with GpiCreatePS draws on the device context it is associated with:
// a memory context's selected bitmap (GpiSetBitmap) or a printer's current page. Its units are
// the device's pels (PU_PELS) or 0.1 mm (PU_LOMETRIC) on any device; fonts keep their point
// sizes in either. A device context has one presentation space at a time and the other way round.
constexpr ULONG PU_PELS = 0x0008;
constexpr ULONG PU_LOMETRIC = 0x000C;
constexpr ULONG GPIF_DEFAULT = 0x0000;
constexpr ULONG GPIT_NORMAL = 0x0000;
constexpr ULONG GPIT_MICRO = 0x1000;
constexpr ULONG GPIA_NOASSOC = 0x0000;
constexpr ULONG GPIA_ASSOC = 0x4000;
// The size (in the units, 0 by 0 for the device's) is the page's; answers 0 for other units, an
// unknown or already associated device context with GPIA_ASSOC, or a negative size.
HPS GpiCreatePS(HAB hab, HDC hdc, const SIZEL* psizlSize, ULONG flOptions);
// Associates the space with a device context of the kind it was made for, or with none (hdc 0),
// after which it draws nowhere. FALSE when either is associated elsewhere.
BOOL GpiAssociate(HPS hps, HDC hdc);
// Only for spaces made with GpiCreatePS; the association ends with it.
BOOL GpiDestroyPS(HPS hps);
