// The text of one number conversion of formatText, built in a few characters of scratch.
#pragma once

#include <cstddef>
#include <string_view>

#include "pm/pmdef.h"

class FormatNumber {
  public:
    static FormatNumber decimal(LONG value);
    static FormatNumber hexadecimal(LONG value, bool capitals);

    std::string_view view() const { return {digits_ + start_, longestText - start_}; }

  private:
    // A sign and ten decimal digits; eight hexadecimal digits need less.
    static constexpr std::size_t longestText = 11;

    void prepend(char character) { digits_[--start_] = character; }

    char digits_[longestText] = {};
    std::size_t start_ = longestText;
};
