/*
 * Copies a range of the editor's text to the clipboard with its line ends made uniform, and hands
 * pasted text back unconverted, telling a failed read from a clipboard that merely gave no text.
 */
#include "pm/controls/MleClipboard.h"

#include "pm/controls/Clipboard.h"

namespace pm::controls {

std::string MleClipboard::withCrLfBreaks(const text::TextStore& store, int64_t from, int64_t to) {
    std::string text;
    text.reserve(static_cast<size_t>(store.byteOfPosition(to) - store.byteOfPosition(from)));
    char previous = 0;
    store.visit(from, to, [&](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            // An existing CR LF stays as it is; only an LF without a CR gains one. The last byte
            // is remembered across chunks, so a pair split between two of them is not given a
            // second CR.
            if (data[i] == '\n' && previous != '\r') text.push_back('\r');
            text.push_back(data[i]);
            previous = data[i];
        }
        return true;
    });
    return text;
}

bool MleClipboard::put(HAB hab, const text::TextStore& store, int64_t from, int64_t to) {
    return Clipboard::copy(hab, withCrLfBreaks(store, from, to));
}

std::optional<std::string> MleClipboard::take(HAB hab, bool& failed) {
    std::optional<std::string> text = Clipboard::paste(hab);
    failed = !text && !Clipboard::instance().failure().empty();
    return text;
}

}  // namespace pm::controls
