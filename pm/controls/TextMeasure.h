// Widths and heights of text in a presentation space's current font. A width is the sum of the
// characters' advances, so each character is measured once and a line of any length is a sum.
#pragma once

#include <array>
#include <string_view>

#include "pm/pmgpi.h"

namespace pm::controls {

class TextMeasure {
  public:
    explicit TextMeasure(HPS hps);

    // False when the presentation space has no font to measure with.
    bool valid() const { return valid_; }
    LONG advance(unsigned char byte) const;
    LONG width(std::string_view text) const;
    LONG ascent() const { return metrics_.lMaxAscender; }
    LONG descent() const { return metrics_.lMaxDescender; }
    LONG lineHeight() const { return metrics_.lMaxAscender + metrics_.lMaxDescender; }
    LONG externalLeading() const { return metrics_.lExternalLeading; }
    // How many leading characters of the text fit within the width.
    size_t fitting(std::string_view text, LONG width) const;
    // The character boundary nearest to x, measured from the start of the text.
    size_t nearestBoundary(std::string_view text, LONG x) const;

  private:
    HPS hps_;
    bool valid_ = false;
    FONTMETRICS metrics_{};
    mutable std::array<LONG, 256> advances_;
};

}  // namespace pm::controls
