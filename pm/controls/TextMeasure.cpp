/*
 * Measures text by adding up character advances, which advance() asks for on first use and keeps
 * in a table by byte value. Metrics and advances belong to the font that was current when they
 * were read, so a change of font needs a new TextMeasure.
 */
#include "pm/controls/TextMeasure.h"

namespace pm::controls {

namespace {
constexpr LONG kUnmeasured = -1;
}

TextMeasure::TextMeasure(HPS hps) : hps_(hps) {
    valid_ = GpiQueryFontMetrics(hps, sizeof metrics_, &metrics_) != FALSE;
    advances_.fill(kUnmeasured);
}

LONG TextMeasure::advance(unsigned char byte) const {
    LONG& advance = advances_[byte];
    if (advance == kUnmeasured) {
        POINTL box[TXTBOX_COUNT]{};
        char character = static_cast<char>(byte);
        // A failed query is stored as 0, so it is not tried again.
        advance =
            GpiQueryTextBox(hps_, 1, &character, TXTBOX_COUNT, box) ? box[TXTBOX_CONCAT].x : 0;
    }
    return advance;
}

LONG TextMeasure::width(std::string_view text) const {
    LONG total = 0;
    for (char c : text) total += advance(static_cast<unsigned char>(c));
    return total;
}

size_t TextMeasure::fitting(std::string_view text, LONG width) const {
    LONG used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        used += advance(static_cast<unsigned char>(text[i]));
        if (used > width) return i;
    }
    return text.size();
}

size_t TextMeasure::nearestBoundary(std::string_view text, LONG x) const {
    LONG left = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        LONG step = advance(static_cast<unsigned char>(text[i]));
        // With advances of 8, x 3 gives boundary 0 and x 4 gives 1.
        if (x < left + step / 2) return i;
        left += step;
    }
    return text.size();
}

}  // namespace pm::controls
