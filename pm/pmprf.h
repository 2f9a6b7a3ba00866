// The system profile: named entries ("keys") grouped in applications, read by programs. The
// system reads the printers from it: application "PM_SPOOLER", key "PRINTER" holds the default
// printer's name followed by ";", and application "PM_SPOOLER_PRINTER" holds, for each printer
// name, "port;driver.device;queue;;".
//
// The printers come from the print scheduler (CUPS) when one answers, with a built-in printer
// "PDF" that writes PDF files; the environment variable QUORVANE_PROFILE may name a profile file
// that is read in place of both.
#pragma once

#include "pm/pmdef.h"

using HINI = LHANDLE;

// The system's profiles; all three read the same entries.
constexpr HINI HINI_PROFILE = 0;
constexpr HINI HINI_USERPROFILE = 0xFFFFFFFF;
constexpr HINI HINI_SYSTEMPROFILE = 0xFFFFFFFE;

constexpr ERRORID PMERR_INVALID_INI_FILE_HANDLE = 0x1301;
constexpr ERRORID PMERR_NOT_IN_IDX = 0x1304;

// Copies the key's text, zero-terminated, into the buffer (at most cchBufferMax bytes, a text
// that does not fit cut and still zero-terminated) and answers the bytes written, terminator
// included. A missing key gives pszDefault instead (0 without one). With no key, the buffer gets
// the application's key names, each zero-terminated and the list ended by an empty name; with no
// application, the names of the applications in the same form.
ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax);

// The bytes PrfQueryProfileString needs for the same entry or list, terminators included. FALSE
// (PMERR_NOT_IN_IDX) when the application or key does not exist.
BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen);
