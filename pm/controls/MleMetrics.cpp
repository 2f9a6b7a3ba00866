/*
 * Fills the advance table from the presentation space's font and converts between positions and x
 * values by walking a line's bytes. Both conversions start from the nearest point the long-line
 * cache knows, and their walks add new points to it.
 */
#include "pm/controls/MleMetrics.h"

#include <algorithm>

namespace pm::controls {

MleMetrics::MleMetrics() {
    advances_.fill(averageWidth_);
}

bool MleMetrics::measure(HPS hps) {
    FONTMETRICS font{};
    if (!GpiQueryFontMetrics(hps, sizeof font, &font)) return false;
    std::array<LONG, 256> advances{};
    for (int byte = 0; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        POINTL box[TXTBOX_COUNT];
        if (!GpiQueryTextBox(hps, 1, &character, TXTBOX_COUNT, box)) return false;
        advances[size_t(byte)] = std::max<LONG>(0, box[TXTBOX_CONCAT].x);
    }
    // Members are assigned only after the queries have succeeded, so a failure halfway through the
    // 256 bytes can't mix two fonts.
    advances_ = advances;
    ascent_ = std::max<LONG>(1, font.lMaxAscender);
    lineHeight_ = std::max(font.lMaxBaselineExt + font.lExternalLeading,
                           font.lMaxAscender + font.lMaxDescender);
    lineHeight_ = std::max<LONG>(1, lineHeight_);
    averageWidth_ = std::max<LONG>(1, font.lAveCharWidth);
    maxAdvance_ = std::max(averageWidth_, *std::max_element(advances_.begin(), advances_.end()));
    measured_ = true;
    // The cached x values were summed from the old advances.
    longLine_.clear();
    return true;
}

int64_t MleMetrics::xOf(const text::TextStore& store, int64_t position) const {
    return xOf(store, store.lineOfPosition(position), position);
}

int64_t MleMetrics::xOf(const text::TextStore& store, int64_t line, int64_t position) const {
    int64_t start = store.lineStart(line);
    return walkLine(store, start, longLine_.beforePosition(start, position), position,
                    [](int64_t, unsigned char, int64_t, LONG) { return true; });
}

int64_t MleMetrics::positionAtX(const text::TextStore& store, int64_t line, int64_t x) const {
    int64_t start = store.lineStart(line);
    int64_t end = store.lineEnd(line);
    if (start < 0) return store.length();
    int64_t found = end;
    walkLine(store, start, longLine_.beforeX(start, x), end,
             [&](int64_t position, unsigned char, int64_t left, LONG width) {
                 // The split is at half the advance: with left 70 and width 7, x 72 stops here
                 // while x 73 goes on to the next character. An x beyond the last one leaves
                 // `found` at the line's end.
                 if (x >= left + width / 2) return true;
                 found = position;
                 return false;
             });
    return found;
}

}  // namespace pm::controls
