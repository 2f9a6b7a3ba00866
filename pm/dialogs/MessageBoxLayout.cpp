/*
 * Turns a message box's style and texts into a list of buttons and pixel rectangles. The caller
 * gets the buttons from buttonsFor and passes them to the constructor, which does all the
 * measuring at once; the getters then only return results. Sizes are settled first, from the
 * wrapped text, the icon, the button row and the caption. Positions follow from them, with icon
 * and text hung from the top and the buttons standing on the bottom margin.
 */
#include "pm/dialogs/MessageBoxLayout.h"

#include <algorithm>

#include "pm/controls/MnemonicText.h"
#include "pm/dialogs/DialogUnits.h"
#include "pm/gpi/FontCache.h"
#include "pm/pmdlg.h"

namespace pm::dialogs {

namespace {

constexpr LONG kMargin = 12;
constexpr LONG kIconGap = 12;
constexpr LONG kButtonGap = 8;
constexpr LONG kButtonPadding = 12;
// A push button of the dialog templates: 40 by 14 dialog units.
constexpr LONG kButtonWidthUnits = 40;
constexpr LONG kButtonHeightUnits = 14;
// Room in the title bar beside the caption: the system menu and some air.
constexpr LONG kTitleExtra = 64;
constexpr LONG kMaxTextWidth = 440;

constexpr MessageBoxButton kOk{MBID_OK, "~OK"};
constexpr MessageBoxButton kCancel{MBID_CANCEL, "~Cancel"};
constexpr MessageBoxButton kYes{MBID_YES, "~Yes"};
constexpr MessageBoxButton kNo{MBID_NO, "~No"};
constexpr MessageBoxButton kRetry{MBID_RETRY, "~Retry"};
constexpr MessageBoxButton kAbort{MBID_ABORT, "~Abort"};
constexpr MessageBoxButton kIgnore{MBID_IGNORE, "~Ignore"};
constexpr MessageBoxButton kEnter{MBID_ENTER, "~Enter"};
constexpr MessageBoxButton kHelp{MBID_HELP, "~Help"};

// The style packs three independent choices into one hex digit each; MB_HELP is tested separately.
constexpr ULONG kButtonSetMask = 0x000F;
constexpr ULONG kIconMask = 0x00F0;
constexpr ULONG kDefaultButtonMask = 0x0F00;

std::vector<MessageBoxButton> buttonSet(ULONG set) {
    switch (set) {
        case MB_OK:
            return {kOk};
        case MB_OKCANCEL:
            return {kOk, kCancel};
        case MB_RETRYCANCEL:
            return {kRetry, kCancel};
        case MB_ABORTRETRYIGNORE:
            return {kAbort, kRetry, kIgnore};
        case MB_YESNO:
            return {kYes, kNo};
        case MB_YESNOCANCEL:
            return {kYes, kNo, kCancel};
        case MB_CANCEL:
            return {kCancel};
        case MB_ENTER:
            return {kEnter};
        case MB_ENTERCANCEL:
            return {kEnter, kCancel};
        default:
            // The empty list marks an unknown set, which buttonsFor turns into nullopt.
            return {};
    }
}

LONG widest(const TextWrapper& wrapper, const std::vector<std::string>& lines) {
    LONG width = 0;
    for (const std::string& line : lines) width = std::max(width, wrapper.width(line));
    return width;
}

}  // namespace

std::optional<std::vector<MessageBoxButton>> MessageBoxLayout::buttonsFor(ULONG style) {
    std::vector<MessageBoxButton> buttons = buttonSet(style & kButtonSetMask);
    if (buttons.empty()) return std::nullopt;
    // Help goes last, so it does not shift the indexes by which the style names its default
    // button.
    if (style & MB_HELP) buttons.push_back(kHelp);
    return buttons;
}

ULONG MessageBoxLayout::iconOf(ULONG style) {
    ULONG icon = style & kIconMask;
    // Larger values in the icon digit name no icon and count as none, so no room is reserved for
    // them.
    return icon <= MB_ICONHAND ? icon : 0;
}

// Three fifths of the screen, held between 120 and 440: a width of 640 gives 384, 1024 gives 440
// and 150 gives 120.
LONG MessageBoxLayout::textWidthLimit(LONG screenWidth) {
    return std::max<LONG>(120, std::min<LONG>(kMaxTextWidth, screenWidth * 3 / 5));
}

// MessageText steps its lines by this same height, so the reserved rectangle and the painted lines
// agree.
LONG MessageBoxLayout::lineHeight() {
    auto font = gpi::FontCache::defaultProportional();
    return font ? font->ascent() + font->descent() : 16;
}

MessageBoxLayout::MessageBoxLayout(std::string_view text, std::string_view caption, ULONG style,
                                   const std::vector<MessageBoxButton>& buttons, LONG screenWidth) {
    std::vector<std::string> lines = wrapper_.wrap(text, textWidthLimit(screenWidth));
    SIZEL textSize{widest(wrapper_, lines), LONG(lines.size()) * lineHeight()};
    bool hasIcon = iconOf(style) != 0;
    // 56 with an icon (margin 12, icon 32, gap 12), otherwise 12.
    LONG textLeft = kMargin + (hasIcon ? kIconSize + kIconGap : 0);

    DialogUnits units = DialogUnits::ofDialogFont();
    LONG buttonHeight = units.toPixelsY(kButtonHeightUnits);
    std::vector<LONG> widths;
    LONG rowWidth = 0;
    for (const MessageBoxButton& button : buttons) {
        widths.push_back(std::max(units.toPixelsX(kButtonWidthUnits), buttonWidth(button.text)));
        // The gap is counted before each button but the first: three buttons of 80 make 80 * 3 + 8
        // * 2 = 256.
        rowWidth += widths.back() + (widths.size() > 1 ? kButtonGap : 0);
    }

    LONG contentHeight = std::max(textSize.cy, hasIcon ? kIconSize : 0);
    // The widest of three claims wins. With an icon, a text 300 wide needs 44 + 300 = 344, so a
    // narrower button row and caption give a client width of 344 + 24 = 368.
    LONG inner = std::max(
        {textLeft - kMargin + textSize.cx, rowWidth, wrapper_.width(caption) + kTitleExtra});
    // The three margins in the height lie above the content, between content and buttons, and
    // below the buttons.
    clientSize_ = {std::min(inner + 2 * kMargin, std::max<LONG>(screenWidth, 1)),
                   3 * kMargin + contentHeight + buttonHeight};

    // The origin is at the lower left, so the top edge is the height less a margin.
    LONG contentTop = clientSize_.cy - kMargin;
    if (hasIcon)
        iconRect_ = RECTL{kMargin, contentTop - kIconSize, kMargin + kIconSize, contentTop};
    // A text shorter than the icon sits level with its middle. The text keeps the width of its
    // widest line, so that breaking it again at that width gives the same lines.
    LONG textTop = contentTop - (contentHeight - textSize.cy) / 2;
    textRect_ = {textLeft, textTop - textSize.cy, textLeft + textSize.cx, textTop};

    LONG x = (clientSize_.cx - rowWidth) / 2;
    for (LONG width : widths) {
        buttonRects_.push_back({x, kMargin, x + width, kMargin + buttonHeight});
        x += width + kButtonGap;
    }
    // The digit is a zero-based index: 0x0100 picks the second button. An index past the end, such
    // as 0x0200 with two buttons, falls back to the first.
    size_t wanted = (style & kDefaultButtonMask) >> 8;
    defaultButton_ = wanted < buttons.size() ? wanted : 0;
}

// Measures the label as MnemonicText shows it, not the raw string with its mnemonic mark.
LONG MessageBoxLayout::buttonWidth(const char* text) const {
    return wrapper_.width(controls::MnemonicText(text).shown()) + 2 * kButtonPadding;
}

}  // namespace pm::dialogs
