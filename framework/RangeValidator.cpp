/*
 * Turns signed decimal text into a number and checks it against inclusive bounds. The constructor
 * hands the permitted characters to the base filter; isValid applies that filter, then convert,
 * then the bounds, and asks isLoneSign only about text that gave no number. transfer shares
 * convert but leaves the bounds to isValid, and error puts both bounds into the rejection message.
 */
#include "framework/RangeValidator.h"

#include <cstring>

#include "framework/FormatText.h"
#include "framework/StringTableMessage.h"
#include "framework/WindowObject.h"
#include "pm/pmdlg.h"

namespace {

constexpr ULONG rangeMessageId = 1103;
constexpr ULONG validatorCaptionId = 1100;
constexpr LONG formatCapacity = 51;
constexpr LONG messageCapacity = 104;
constexpr LONG captionCapacity = 51;

CharacterSet numberCharacters(LONG minimum) {
    CharacterSet characters;
    for (char digit = '0'; digit <= '9'; ++digit) characters.set(static_cast<unsigned char>(digit));
    characters.set('+');
    // With a range of 0 to 99, -5 already fails at the minus sign, while +5 passes the filter.
    if (minimum < 0) characters.set('-');
    return characters;
}

}  // namespace

std::unique_ptr<RangeValidator> RangeValidator::create(HWND owner, LONG minimum, LONG maximum) {
    if (minimum > maximum) return nullptr;
    return std::unique_ptr<RangeValidator>(makeObject<RangeValidator>(owner, minimum, maximum));
}

RangeValidator::RangeValidator(HWND owner, LONG minimum, LONG maximum)
    : FilterValidator(numberCharacters(minimum), owner), minimum_(minimum), maximum_(maximum) {}

void RangeValidator::error() {
    StringTableMessage({.textId = rangeMessageId,
                        .formatCapacity = formatCapacity,
                        .textCapacity = messageCapacity,
                        .captionId = validatorCaptionId,
                        .captionCapacity = captionCapacity},
                       {minimum_, maximum_})
        .show(owner(), MB_OK | MB_ICONHAND | MB_MOVEABLE);
}

bool RangeValidator::isValid(PCSZ text) {
    if (text == nullptr || !hasOnlyValidCharacters(text)) return false;
    if (const std::optional<LONG> value = convert(text))
        return minimum_ <= *value && *value <= maximum_;
    // Empty text is rejected here at the latest, since it neither converts nor holds a sign.
    return isLoneSign(text);
}

bool RangeValidator::isLoneSign(PCSZ text) const {
    if (std::strlen(text) != 1) return false;
    return text[0] == '+' || (text[0] == '-' && minimum_ < 0);
}

std::optional<LONG> RangeValidator::convert(PCSZ text) {
    bool negative = text[0] == '-';
    PCSZ digit = (text[0] == '-' || text[0] == '+') ? text + 1 : text;
    // A sign alone gives no number rather than 0, which is what leads isValid to isLoneSign.
    if (*digit == '\0') return std::nullopt;
    LONG magnitude = 0;
    for (; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9') return std::nullopt;
        const LONG next = *digit - '0';
        // Tested before multiplying, because signed overflow is undefined. With magnitude
        // 214748364, a next digit of 7 gives the limit 214748364 and passes; 8 gives 214748363 and
        // is refused.
        if (magnitude > (0x7FFFFFFF - next) / 10) return std::nullopt;
        magnitude = magnitude * 10 + next;
    }
    return negative ? -magnitude : magnitude;
}

// A text that does not convert reads as 0. Writing, the number replaces the text, cut to the
// field's buffer.
ULONG RangeValidator::transfer(std::span<char> text, BYTE* record, ULONG direction) {
    if ((options() & transferOption) == 0) return 0;
    LONG value = 0;
    if (direction == transferFromControls) {
        value = convert(text.data()).value_or(0);
        std::memcpy(record, &value, sizeof value);
    } else if (direction == transferToControls) {
        std::memcpy(&value, record, sizeof value);
        formatText(text, "%d", {value});
    }
    // Any other direction moves nothing but still answers the value's size.
    return sizeof value;
}
