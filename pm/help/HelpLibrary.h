// The panels of a help library, as the help window shows them: each has a number, an optional
// name, a title and paragraphs of text in which spans link to other panels. Four panels have
// well-known names because the help manager's requests ask for them: the index, general help,
// using help and keys help. Every text is code page 850.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/pmdef.h"

namespace pm::help {

struct HelpSpan {
    std::string text;
    USHORT target = 0;  // the panel the span links to; 0 for plain text
};

struct HelpParagraph {
    bool listItem = false;  // shown with a bullet and a hanging indent
    std::vector<HelpSpan> spans;
};

struct HelpPanel {
    USHORT id = 0;
    std::string name;
    std::string title;
    std::vector<HelpParagraph> paragraphs;
};

class HelpLibrary {
  public:
    static constexpr std::string_view kIndexName = "index";
    static constexpr std::string_view kGeneralName = "general";
    static constexpr std::string_view kUsingHelpName = "using-help";
    static constexpr std::string_view kKeysName = "keys";
    static constexpr std::string_view kRequiredNames[] = {kIndexName, kGeneralName, kUsingHelpName,
                                                          kKeysName};

    explicit HelpLibrary(std::vector<HelpPanel> panels) : panels_(std::move(panels)) {}

    const std::vector<HelpPanel>& panels() const { return panels_; }
    const HelpPanel* find(USHORT id) const;
    const HelpPanel* find(std::string_view name) const;
    // The panel of a well-known name; a checked library has all four.
    USHORT idOf(std::string_view name) const;

    // What the window shows of a panel: its own paragraphs and, for the index, a link to every
    // other panel in the order of their titles.
    std::vector<HelpParagraph> shownParagraphs(const HelpPanel& panel) const;

  private:
    std::vector<HelpPanel> panels_;
};

}  // namespace pm::help
