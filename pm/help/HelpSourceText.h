// The help source as its author writes it, UTF-8, turned into the code page 850 text that the
// system holds. A character the code page lacks, or bytes that are not UTF-8, stop the
// conversion with the line where they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pm/help/HelpSourceParser.h"

namespace pm::help {

struct HelpSourceTextResult {
    std::optional<std::string> text;
    HelpSourceError error;  // when there is no text
};

class HelpSourceText {
  public:
    static HelpSourceTextResult fromUtf8(std::string_view utf8);

  private:
    // The character that starts the text and how many bytes it took; none when the bytes there
    // are not UTF-8.
    static std::optional<std::pair<char32_t, size_t>> decode(std::string_view utf8);
};

}  // namespace pm::help
