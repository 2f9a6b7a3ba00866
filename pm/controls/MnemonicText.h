// A control text in which "~" marks the mnemonic: the letter after it is underlined and typing
// it with Alt (or alone, in a dialog) chooses the control. "~~" shows one tilde.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

class MnemonicText {
  public:
    // Without marks every tilde is an ordinary character.
    explicit MnemonicText(std::string_view marked, bool hasMarks = true);

    // The text as shown, without marks.
    const std::string& shown() const { return shown_; }
    // Where in the shown text the mnemonic letter is.
    std::optional<size_t> underlined() const { return underlined_; }
    // The number of marked characters that make up the first n shown characters.
    size_t markedLength(size_t shownCount) const;

    // Whether the key is the text's mnemonic letter, ignoring case.
    static bool matches(std::string_view marked, unsigned char key);

  private:
    std::string shown_;
    std::vector<size_t> sourceEnd_;  // for each shown character, the marked index after it
    std::optional<size_t> underlined_;
};

}  // namespace pm::controls
