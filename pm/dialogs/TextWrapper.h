// Breaks a text into the lines that fit a width: at its own line ends (CR LF, LF or CR), after
// the last whole word that fits, and inside a word only when the word alone is wider than the
// width.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/pmdef.h"

namespace pm::dialogs {

class TextWrapper {
  public:
    using Measure = std::function<LONG(std::string_view)>;

    // Measures with the dialog font.
    TextWrapper();
    explicit TextWrapper(Measure measure) : measure_(std::move(measure)) {}

    std::vector<std::string> wrap(std::string_view text, LONG width) const;
    LONG width(std::string_view text) const { return measure_(text); }

  private:
    void wrapParagraph(std::string_view paragraph, LONG width,
                       std::vector<std::string>& lines) const;
    size_t fitting(std::string_view text, LONG width) const;

    Measure measure_;
};

}  // namespace pm::dialogs
