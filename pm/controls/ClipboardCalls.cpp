// The platform's clipboard calls. Only text (CF_TEXT) is kept; it is passed by address, as a C
// string. The platform's own controls hand the clipboard their text with its length instead
// (Clipboard::copy and paste), so that a NUL inside a text survives their cut and paste.
#include <cstring>

#include "pm/controls/Clipboard.h"
#include "pm/core/ThreadContext.h"
#include "pm/pmdlg.h"

using pm::controls::Clipboard;
using pm::core::currentThread;
using pm::core::fail;

namespace {

// The explicit zero test matters on a thread whose own hab is 0, where the comparison alone would
// accept a zero handle.
bool isCallersAnchorBlock(HAB hab) {
    return hab != 0 && currentThread().hab == hab;
}

}  // namespace

BOOL WinOpenClipbrd(HAB hab) {
    if (!isCallersAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    return Clipboard::instance().open(hab) ? TRUE : FALSE;
}

BOOL WinCloseClipbrd(HAB hab) {
    if (!isCallersAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    return Clipboard::instance().close(hab) ? TRUE : FALSE;
}

BOOL WinEmptyClipbrd(HAB hab) {
    if (!isCallersAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    return Clipboard::instance().empty(hab) ? TRUE : FALSE;
}

// Checks run in order: caller's handle, then format, address and flags. A refused call never
// reaches the clipboard, so the text already there is untouched.
BOOL WinSetClipbrdData(HAB hab, std::uintptr_t ulData, ULONG fmt, ULONG rgfFmtInfo) {
    if (!isCallersAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    // Text is passed by address; there is no rendering of data on demand.
    if (fmt != CF_TEXT || ulData == 0 || (rgfFmtInfo & CFI_HANDLE)) {
        return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    }
    // The text ends at its first NUL, so the caller must pass a terminated string.
    const char* text = reinterpret_cast<const char*>(ulData);
    return Clipboard::instance().setText(hab, std::string_view(text, std::strlen(text))) ? TRUE
                                                                                         : FALSE;
}

std::uintptr_t WinQueryClipbrdData(HAB hab, ULONG fmt) {
    if (!isCallersAnchorBlock(hab)) return fail<std::uintptr_t>(PMERR_INVALID_HAB);
    if (fmt != CF_TEXT) return 0;
    std::optional<std::string_view> text = Clipboard::instance().text(hab);
    return text ? reinterpret_cast<std::uintptr_t>(text->data()) : 0;
}

// hasText takes no anchor block, so this query does not depend on who has the clipboard open.
BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo) {
    if (!isCallersAnchorBlock(hab)) return fail(PMERR_INVALID_HAB);
    if (fmt != CF_TEXT || !Clipboard::instance().hasText()) return FALSE;
    // The caller may pass null to learn only whether the format is there.
    if (prgfFmtInfo) *prgfFmtInfo = CFI_POINTER;
    return TRUE;
}
