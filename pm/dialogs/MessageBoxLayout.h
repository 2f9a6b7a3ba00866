// Where everything of a message box goes: the buttons its style asks for, the icon at the left,
// the text broken into lines beside it, the buttons in a row centred below, and the size of
// the box's client area that holds them. Pixels, origin at the lower left of the client area.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/dialogs/TextWrapper.h"
#include "pm/pmwin.h"

namespace pm::dialogs {

struct MessageBoxButton {
    USHORT id;         // the MBID_ value the button answers
    const char* text;  // "~" before the mnemonic
};

class MessageBoxLayout {
  public:
    static constexpr LONG kIconSize = 32;

    // The buttons of the style's button set (and Help with MB_HELP), or none for an unknown set.
    static std::optional<std::vector<MessageBoxButton>> buttonsFor(ULONG style);
    // The MB_ICON value of the style, 0 for none.
    static ULONG iconOf(ULONG style);

    MessageBoxLayout(std::string_view text, std::string_view caption, ULONG style,
                     const std::vector<MessageBoxButton>& buttons, LONG screenWidth);

    SIZEL clientSize() const { return clientSize_; }
    std::optional<RECTL> iconRect() const { return iconRect_; }
    RECTL textRect() const { return textRect_; }
    const std::vector<RECTL>& buttonRects() const { return buttonRects_; }
    size_t defaultButton() const { return defaultButton_; }

    // The width within which the text of a message box is broken into lines.
    static LONG textWidthLimit(LONG screenWidth);
    static LONG lineHeight();

  private:
    LONG buttonWidth(const char* text) const;

    TextWrapper wrapper_;
    SIZEL clientSize_{0, 0};
    std::optional<RECTL> iconRect_;
    RECTL textRect_{};
    std::vector<RECTL> buttonRects_;
    size_t defaultButton_ = 0;
};

}  // namespace pm::dialogs
