/*
 * Carries text between a TextStore and the clipboard. Both directions close the clipboard again on
 * every path that opened it.
 */
#include "pm/controls/MleClipboard.h"

#include "pm/controls/Clipboard.h"
#include "pm/pmdlg.h"

namespace pm::controls {

std::string MleClipboard::withCrLfBreaks(const text::TextStore& store, int64_t from, int64_t to) {
    std::string text;
    text.reserve(static_cast<size_t>(store.byteOfPosition(to) - store.byteOfPosition(from)));
    char previous = 0;
    store.visit(from, to, [&](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // `previous` outlives each call of the visitor, so a CR LF pair split between two
            // pieces gets no second CR; "a\nb" becomes "a\r\nb".
            if (data[i] == '\n' && previous != '\r') text.push_back('\r');
            text.push_back(data[i]);
            previous = data[i];
        }
        return true;
    });
    return text;
}

bool MleClipboard::put(HAB hab, const text::TextStore& store, int64_t from, int64_t to) {
    std::string text = withCrLfBreaks(store, from, to);
    if (!WinOpenClipbrd(hab)) return false;
    WinEmptyClipbrd(hab);
    BOOL stored = WinSetClipbrdData(hab, reinterpret_cast<std::uintptr_t>(text.c_str()), CF_TEXT,
                                    CFI_POINTER);
    WinCloseClipbrd(hab);
    return stored != FALSE;
}

std::optional<std::string> MleClipboard::take(HAB hab, bool& failed) {
    failed = !WinOpenClipbrd(hab);
    if (failed) return std::nullopt;
    std::optional<std::string> text;
    if (std::uintptr_t data = WinQueryClipbrdData(hab, CF_TEXT)) {
        // Copied while the clipboard is still open; the text ends at the first NUL.
        text = std::string(reinterpret_cast<const char*>(data));
    } else {
        // Missing text counts as failed only when Clipboard has recorded a failure.
        failed = !Clipboard::instance().failure().empty();
    }
    WinCloseClipbrd(hab);
    return text;
}

}  // namespace pm::controls
