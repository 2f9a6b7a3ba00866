// Basic types, records and parameter packing of the windowing platform.
//
// Integers keep the platform's widths (LONG and ULONG are 32 bits). Message parameters, message
// results and window words that carry addresses are pointer-sized; their 16-bit halves are taken
// from the low 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::uint32_t;
using PVOID = void*;
using PSZ = char*;
using PCSZ = const char*;
using PCH = char*;
using PCCH = const char*;
using PCHAR = char*;
using PULONG = ULONG*;
using ERRORID = ULONG;
using APIRET = ULONG;

// BOOL is a 32-bit integer, so a true result may be some other nonzero value; test against FALSE
// rather than for equality with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using LHANDLE = std::uint32_t;
using HAB = LHANDLE;
using HMQ = LHANDLE;
using HWND = LHANDLE;
using HPS = LHANDLE;
using HDC = LHANDLE;
using HMODULE = LHANDLE;
using HPOINTER = LHANDLE;
using HBITMAP = LHANDLE;
using HACCEL = LHANDLE;
using HRGN = LHANDLE;
using HWND16 = USHORT;
using COLOR = LONG;

using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

constexpr MPARAM MPVOID = nullptr;

// Parameter packing. All take the low 32 bits of a pointer-sized parameter as the 32-bit value.
inline ULONG lowLong(const void* mp) {
    // Goes through uintptr_t because a pointer wider than 32 bits cannot be cast directly to
    // ULONG. The upper half is dropped: 0x1122334455667788 gives 0x55667788.
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}

inline MPARAM MPFROMP(const void* p) {
    // Only the type loses const; a receiver must still not write through the pointer if the object
    // itself is const.
    return const_cast<void*>(p);
}
inline MPARAM MPFROMHWND(HWND h) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(h));
}
inline MPARAM MPFROMCHAR(UCHAR c) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(c));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    // A negative short is not sign-extended: -1 is stored as 0x0000FFFF.
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(s));
}
inline MPARAM MPFROM2SHORT(USHORT s1, USHORT s2) {
    // The widening to ULONG comes before the shift; a USHORT would be promoted to int, where
    // 0x8000 shifted by 16 does not fit. The values 16 and 32 give 0x00200010.
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>((ULONG(s2) << 16) | s1));
}
inline MPARAM MPFROMSH2CH(USHORT s, UCHAR c1, UCHAR c2) {
    // From the low end: the short, then c1, then c2. 0x1234, 0x56 and 0x78 give 0x78561234.
    return reinterpret_cast<MPARAM>(
        static_cast<std::uintptr_t>((ULONG(c2) << 24) | (ULONG(c1) << 16) | s));
}
inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}

inline PVOID PVOIDFROMMP(MPARAM mp) {
    // Keeps the full width. An address must be read this way, since the other extractors see only
    // its low 32 bits.
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return lowLong(mp);
}
inline UCHAR CHAR1FROMMP(MPARAM mp) {
    // Bytes are numbered from the low end: 0x78561234 gives 0x34 here and 0x78 from CHAR4FROMMP.
    return UCHAR(lowLong(mp));
}
inline UCHAR CHAR2FROMMP(MPARAM mp) {
    return UCHAR(lowLong(mp) >> 8);
}
inline UCHAR CHAR3FROMMP(MPARAM mp) {
    return UCHAR(lowLong(mp) >> 16);
}
inline UCHAR CHAR4FROMMP(MPARAM mp) {
    return UCHAR(lowLong(mp) >> 24);
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    // The result is unsigned; cast it to SHORT where it may be negative, as with pointer
    // coordinates.
    return USHORT(lowLong(mp));
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return USHORT(lowLong(mp) >> 16);
}
inline ULONG LONGFROMMP(MPARAM mp) {
    return lowLong(mp);
}

inline MRESULT MRFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(s));
}
inline MRESULT MRFROM2SHORT(USHORT s1, USHORT s2) {
    return MPFROM2SHORT(s1, s2);
}
inline MRESULT MRFROMLONG(ULONG l) {
    return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l));
}
inline PVOID PVOIDFROMMR(MRESULT mr) {
    return mr;
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return USHORT(lowLong(mr));
}
inline USHORT SHORT2FROMMR(MRESULT mr) {
    return USHORT(lowLong(mr) >> 16);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return lowLong(mr);
}

constexpr USHORT MAKEUSHORT(UCHAR lo, UCHAR hi) {
    // The low byte comes first in the arguments: 0x34 and 0x12 give 0x1234.
    return USHORT(lo | (hi << 8));
}
constexpr ULONG MAKEULONG(USHORT lo, USHORT hi) {
    return ULONG(lo) | (ULONG(hi) << 16);
}
constexpr LONG MAKELONG(USHORT lo, USHORT hi) {
    // Same bits read as signed: a high half of 0x8000 or more makes the result negative, and two
    // halves of 0xFFFF give -1.
    return LONG(MAKEULONG(lo, hi));
}

struct POINTL {
    LONG x;
    LONG y;
};
using PPOINTL = POINTL*;

// The origin is at the lower left, so yTop is the larger y of a normal rectangle. Initialisers
// rely on this field order: left, bottom, right, top.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};
using PRECTL = RECTL*;

struct SIZEL {
    LONG cx;
    LONG cy;
};

// Position record: flags, size, position, insert-behind window, window, two reserved words.
struct SWP {
    ULONG fl;
    // Height precedes width, and y precedes x below, so take care with positional initialisers.
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
using PSWP = SWP*;

struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    // The pointer's position when the message was queued, in desktop coordinates.
    POINTL ptl;
    ULONG reserved;
};
using PQMSG = QMSG*;
