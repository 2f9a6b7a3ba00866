/*
 * Builds a message box's text and caption in fixed buffers inside the object. The constructor does
 * all loading and formatting, so show only passes the finished texts on. Every load goes through
 * loadText, which copes with a missing application.
 */
#include "framework/StringTableMessage.h"

#include <algorithm>
#include <span>

#include "app/Application.h"
#include "framework/FormatText.h"
#include "pm/pmdlg.h"

namespace {

template <std::size_t room>
std::span<char> within(std::array<char, room>& buffer, LONG capacity) {
    // For a room of 128, a capacity of 51 stays 51, 200 becomes 128 and a negative one becomes 0.
    return std::span(buffer).first(std::size_t(std::clamp<LONG>(capacity, 0, LONG(room))));
}

LONG loadInto(ULONG identifier, std::span<char> buffer) {
    return loadText(identifier, buffer.data(), LONG(buffer.size()));
}

}  // namespace

LONG loadText(ULONG identifier, PSZ buffer, LONG capacity) {
    if (capacity > 0 && buffer != nullptr) buffer[0] = '\0';
    if (theApplication == nullptr) return 0;
    return theApplication->loadString(identifier, buffer, capacity);
}

StringTableMessage::StringTableMessage(const Source& source,
                                       std::initializer_list<FormatArg> values) {
    const std::span<char> text = within(text_, source.textCapacity);
    // Without values the text skips formatText, so a percent sign in it stays as it is.
    if (values.size() == 0) {
        loadInto(source.textId, text);
    } else {
        std::array<char, shortTextRoom> format{};
        loadInto(source.textId, within(format, source.formatCapacity));
        formatText(text, format.data(), values);
    }
    loadInto(source.captionId, within(caption_, source.captionCapacity));
}

ULONG StringTableMessage::show(HWND owner, ULONG style) const {
    return WinMessageBox(HWND_DESKTOP, owner, text(), caption(), 0, style);
}
