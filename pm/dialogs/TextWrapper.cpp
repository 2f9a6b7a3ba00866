#include "pm/dialogs/TextWrapper.h"

#include <algorithm>

#include "pm/gpi/FontCache.h"

namespace pm::dialogs {

namespace {

// The platform's system font cell, for a machine without fonts.
constexpr LONG kFallbackCharWidth = 8;

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

TextWrapper::TextWrapper() {
    auto font = gpi::FontCache::defaultProportional();
    if (font) {
        measure_ = [font](std::string_view text) { return font->width(text); };
    } else {
        measure_ = [](std::string_view text) { return LONG(text.size()) * kFallbackCharWidth; };
    }
}

std::vector<std::string> TextWrapper::wrap(std::string_view text, LONG width) const {
    std::vector<std::string> lines;
    while (true) {
        size_t end = text.find_first_of("\r\n");
        wrapParagraph(text.substr(0, end), width, lines);
        if (end == std::string_view::npos) break;
        size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

void TextWrapper::wrapParagraph(std::string_view paragraph, LONG width,
                                std::vector<std::string>& lines) const {
    if (trimmedEnd(paragraph).empty()) {
        lines.emplace_back();
        return;
    }
    while (!paragraph.empty()) {
        size_t fits = fitting(paragraph, width);
        size_t take = fits;
        if (fits < paragraph.size()) {
            // Break after the last blank that fits; a word wider than the line is cut.
            size_t blank = paragraph.substr(0, fits + 1).find_last_of(' ');
            if (blank != std::string_view::npos && blank > 0) take = blank;
        }
        take = std::max<size_t>(take, 1);
        lines.emplace_back(trimmedEnd(paragraph.substr(0, take)));
        paragraph.remove_prefix(take);
        while (!paragraph.empty() && paragraph.front() == ' ') paragraph.remove_prefix(1);
    }
}

// The longest start of the text no wider than the width. The search doubles its reach from the
// start before it halves, so that a line costs measurements of about its own length, however
// much text follows it.
size_t TextWrapper::fitting(std::string_view text, LONG width) const {
    size_t low = 0, reach = 1;
    while (reach <= text.size() && measure_(text.substr(0, reach)) <= width) {
        low = reach;
        reach *= 2;
    }
    size_t high = std::min(reach - 1, text.size());
    while (low < high) {
        size_t middle = (low + high + 1) / 2;
        if (measure_(text.substr(0, middle)) <= width) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

}  // namespace pm::dialogs
