// Device contexts: the screen's memory contexts that bitmaps are drawn in, and printers, whose
// documents are drawn page by page into a PDF that goes to a CUPS queue or into a file. A
// presentation space made with GpiCreatePS on a device context draws on it (pm/pmgpi.h).
//
// Printers are named as the system profile names them: the driver "PDF" writes a PDF file into
// the output folder (the one chosen in the job properties, else $QUORVANE_PDF_DIR, else $HOME);
// the driver "CUPS" prints to the CUPS destination named by the logical address. Pages are of
// 0.1 mm: a printer's resolution is 254 pels to the inch.
#pragma once

#include "pm/pmdef.h"

using PLONG = LONG*;
using PBYTE = BYTE*;

// ---- Opening and closing ---------------------------------------------------------------------
constexpr LONG OD_QUEUED = 2;
constexpr LONG OD_MEMORY = 8;

constexpr LONG DEV_ERROR = 0;
constexpr LONG DEV_OK = 1;

// The job properties of a printer: the size of the whole block first, then the version of the
// driver's data, the device name, and the driver's own bytes.
struct DRIVDATA {
    LONG cb;
    LONG lVersion;
    CHAR szDeviceName[32];
    CHAR abGeneralData[1];
};
using PDRIVDATA = DRIVDATA*;

// What DevOpenDC is told about the device, as an array of its first lCount entries.
struct DEVOPENSTRUC {
    PSZ pszLogAddress;  // the printer's port: for CUPS the destination
    PSZ pszDriverName;  // "PDF", "CUPS"; "DISPLAY" for a memory context
    PDRIVDATA pdriv;    // job properties from DevPostDeviceModes, or none for the defaults
    PSZ pszDataType;
    PSZ pszComment;
    PSZ pszQueueProcName;
    PSZ pszQueueProcParams;
    PSZ pszSpoolerParams;
    PSZ pszNetworkParams;
};
using PDEVOPENSTRUC = DEVOPENSTRUC*;
using PDEVOPENDATA = PSZ*;

// OD_MEMORY: a context compatible with the screen ("DISPLAY", or no entries; hdcComp 0 or
// another memory context). OD_QUEUED with the token "*": a printer by its driver and logical
// address. Answers DEV_ERROR (no handle) for anything else, and for job properties that are not
// the driver's or are malformed.
HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC hdcComp);
// Discards a document still open, frees the presentation space's association, and answers
// DEV_OK, or DEV_ERROR for an unknown handle.
LONG DevCloseDC(HDC hdc);

// ---- Capabilities ----------------------------------------------------------------------------
// Sizes in pels; resolutions in pels per metre; font resolutions in dots per inch. A printer
// answers for the page of its job properties (paper and orientation), the screen for itself.
constexpr LONG CAPS_FAMILY = 0;
constexpr LONG CAPS_WIDTH = 4;
constexpr LONG CAPS_HEIGHT = 5;
constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8;
constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;
constexpr LONG CAPS_CHAR_WIDTH = 10;
constexpr LONG CAPS_CHAR_HEIGHT = 11;
constexpr LONG CAPS_HORIZONTAL_FONT_RES = 37;
constexpr LONG CAPS_VERTICAL_FONT_RES = 38;
// Fills alArray with the capabilities lStart ... lStart + lCount - 1 (0 for those this system
// does not keep); FALSE for an unknown handle or a range beyond CAPS_VERTICAL_FONT_RES.
BOOL DevQueryCaps(HDC hdc, LONG lStart, LONG lCount, PLONG alArray);

// ---- Documents -------------------------------------------------------------------------------
constexpr LONG DEVESC_ERROR = -1;
constexpr LONG DEVESC_NOTIMPLEMENTED = 0;
constexpr LONG DEVESC_STARTDOC = 8150;  // in: the document name (bytes, NUL optional)
constexpr LONG DEVESC_ENDDOC = 8151;    // the document goes to its printer
constexpr LONG DEVESC_ABORTDOC = 8153;  // the document is discarded
constexpr LONG DEVESC_NEWFRAME = 16300;
// DEV_OK; DEVESC_ERROR when the escape comes out of order or the device fails (the file cannot
// be written, CUPS refuses or fails the job); DEVESC_NOTIMPLEMENTED for an unknown code or a
// memory context.
LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, PBYTE pbInData, PLONG plOutCount,
               PBYTE pbOutData);

// ---- Job properties --------------------------------------------------------------------------
constexpr ULONG DPDM_POSTJOBPROP = 0;   // show the job properties dialog
constexpr ULONG DPDM_QUERYJOBPROP = 2;  // fill the block with the defaults, no dialog
constexpr LONG DPDM_ERROR = -1;
constexpr LONG DPDM_NONE = 0;
constexpr LONG DPDM_CANCEL = 2;  // the user closed the dialog without confirming
// Without a block: the size of the driver's job properties. With one: DEV_OK once the user
// confirmed the dialog (the block then holds the choices and the device name), DPDM_CANCEL with
// the block unchanged, DPDM_ERROR for an unknown driver, a block smaller than the size or one
// holding malformed properties of this driver, or a thread without a message queue. A block of
// the right size whose version is not the driver's (a block just allocated) starts from the
// printer's defaults.
LONG DevPostDeviceModes(HAB hab, PDRIVDATA pdrivBuf, PCSZ pszDriverName, PCSZ pszDeviceName,
                        PCSZ pszName, ULONG flOptions);
