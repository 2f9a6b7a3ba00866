// The default processing that every window procedure falls back on: one switch, each message
// handed to a small helper.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "pm/core/Delivery.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowTable.h"

using namespace pm::core;

namespace {

WindowTable& table() {
    return WindowTable::instance();
}

// Beginning and ending a paint without drawing marks the window's invalid area as valid; otherwise
// WM_PAINT would keep coming back.
MRESULT validate(HWND hwnd) {
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    if (hps) WinEndPaint(hps);
    return nullptr;
}

MRESULT closeEndsLoop(HWND /*hwnd*/) {
    WinPostMsg(0, WM_QUIT, nullptr, nullptr);
    return nullptr;
}

// Only the text can be set here; parameters without WPM_TEXT are refused. A null text pointer
// empties the text.
MRESULT setWindowParams(HWND hwnd, const WNDPARAMS* params) {
    if (!params || !(params->fsStatus & WPM_TEXT)) return MRFROMLONG(FALSE);
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r) return MRFROMLONG(FALSE);
    size_t length = params->pszText ? std::strlen(params->pszText) : 0;
    // The count can shorten the text but not reach past its end: "Hello" with a count of 3 is
    // stored as "Hel", with 10 as "Hello".
    if (params->fsStatus & WPM_CCHTEXT) length = std::min<size_t>(length, params->cchText);
    r->text.assign(params->pszText ? params->pszText : "", length);
    return MRFROMLONG(TRUE);
}

MRESULT queryWindowParams(HWND hwnd, WNDPARAMS* params) {
    if (!params) return MRFROMLONG(FALSE);
    // Held from the lookup to the last use of the record, so the text cannot change during the
    // copy under anyone who takes the same lock.
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r) return MRFROMLONG(FALSE);
    if (params->fsStatus & WPM_TEXT) {
        if (params->pszText && params->cchText > 0) {
            // One place is kept for the closing zero: a buffer of 4 gets "Hel" from "Hello", with
            // the zero at index 3. The test for a count above 0 keeps this subtraction from
            // wrapping around.
            size_t n = std::min<size_t>(r->text.size(), params->cchText - 1);
            std::memcpy(params->pszText, r->text.data(), n);
            params->pszText[n] = 0;
        }
    } else if (params->fsStatus & WPM_CCHTEXT) {
        // The length leaves out the closing zero, so a caller needs a buffer one larger. It is
        // given only when the text itself is not asked for.
        params->cchText = ULONG(r->text.size());
    }
    return MRFROMLONG(TRUE);
}

// Keys and accelerator requests that a window leaves alone go up to its parent, so that the
// frame that holds it can act on them.
MRESULT passToParent(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Each call climbs one level; a parent that also falls back on default processing passes the
    // message further, until the desktop or object window ends the climb with FALSE.
    HWND parent = table().parentOf(hwnd);
    if (!parent || parent == HWND_DESKTOP || parent == HWND_OBJECT) return MRFROMLONG(FALSE);
    return sendMessage(parent, msg, mp1, mp2);
}

MRESULT hitTest(HWND hwnd) {
    return MRFROMLONG(ULONG(WinIsWindowEnabled(hwnd) ? HT_NORMAL : HT_ERROR));
}

}  // namespace

// A message without a case of its own answers null, which a caller reads as 0 or FALSE.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!table().find(hwnd)) return fail<MRESULT>(PMERR_INVALID_HWND);
    DefaultProcedureScope scope;
    switch (msg) {
        case WM_PAINT:
            return validate(hwnd);
        case WM_CLOSE:
            return closeEndsLoop(hwnd);
        case WM_SETWINDOWPARAMS:
            return setWindowParams(hwnd, static_cast<const WNDPARAMS*>(mp1));
        case WM_QUERYWINDOWPARAMS:
            return queryWindowParams(hwnd, static_cast<WNDPARAMS*>(mp1));
        case WM_CHAR:
        case WM_TRANSLATEACCEL:
            return passToParent(hwnd, msg, mp1, mp2);
        case WM_HITTEST:
            return hitTest(hwnd);
        case WM_CONTROLPOINTER:
            return MRESULT(mp2);  // the control keeps the pointer it proposed
        default:
            return nullptr;
    }
}
