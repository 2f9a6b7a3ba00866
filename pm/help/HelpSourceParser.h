// Reads the text of a help library (code page 850) into its panels, and checks it: every link
// leads to a panel, numbers and names are unique, and the four well-known panels are there. The
// first fault found is answered with its line.
//
// The format, line by line (a line ends with LF or CR LF):
//   # ...                     a comment, when '#' is the first character
//   :panel <number> [<name>]  starts a panel; the number is 1-65535, the name letters, digits,
//                             '-' and '_', starting with a letter
//   :title <text>             the panel's title (one per panel, required)
//   (blank line)              ends a paragraph
//   - <text>                  starts a list item
//   <text>                    continues the open paragraph or list item, or starts a paragraph
// A text line that should start with '#', ':' or "- " starts with a backslash, which is dropped.
// Inside text, [[<text>|<target>]] links to a panel by name or number and [[<target>]] links
// with the target panel's title as its text; a backslash shows the next character as it is
// ("\[", "\\"). A link ends on the line where it starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/help/HelpLibrary.h"

namespace pm::help {

struct HelpSourceError {
    int line = 0;
    std::string message;
};

struct HelpSourceResult {
    std::optional<HelpLibrary> library;
    HelpSourceError error;  // when there is no library
};

class HelpSourceParser {
  public:
    static HelpSourceResult parse(std::string_view text);

  private:
    // A link whose target is checked once every panel is known.
    struct PendingLink {
        size_t panel;
        size_t paragraph;
        size_t span;
        std::string target;
        int line;
    };

    bool readLine(std::string_view line);
    bool directive(std::string_view line);
    bool startPanel(std::string_view arguments);
    bool setTitle(std::string_view text);
    bool textLine(std::string_view line);
    bool appendSpans(std::string_view text);
    bool appendLink(std::string_view body);
    bool finishPanel();
    bool resolveLinks();
    bool checkRequiredPanels();
    void appendText(std::string_view text);
    bool fail(std::string message);
    bool failAt(int line, std::string message);

    std::vector<HelpPanel> panels_;
    std::vector<int> panelLines_;
    std::vector<PendingLink> links_;
    bool paragraphOpen_ = false;
    bool lastSpanIsLink_ = false;
    int line_ = 0;
    std::optional<HelpSourceError> error_;
};

}  // namespace pm::help
