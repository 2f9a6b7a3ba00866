// Which files the file dialog lists: one or more name patterns separated by ';', where '*'
// stands for any run of characters and '?' for one, compared without regard to case as the
// platform's file names are. "*.*" is the platform's "every file", names without a dot too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm::dialogs {

class FileDialogPattern {
  public:
    // Whether the text holds a wildcard, which makes a typed name a pattern.
    static bool isPattern(std::string_view text);

    explicit FileDialogPattern(std::string_view text = "*.*");

    const std::string& text() const { return text_; }
    bool matches(std::string_view name) const;

  private:
    static bool matchesOne(std::string_view pattern, std::string_view name);

    std::string text_;
    std::vector<std::string> alternatives_;  // already folded to lower case
};

}  // namespace pm::dialogs
