#include "framework/FormatText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/FormatOutput.h"
#include "framework/FormatSpec.h"

namespace {

// The longest text of one number: a sign and ten decimal digits.
constexpr std::size_t longestNumberText = 11;

class NumberText {
  public:
    static NumberText decimal(LONG value);
    static NumberText hexadecimal(LONG value, bool capitals);

    std::string_view view() const { return {digits_ + start_, longestNumberText - start_}; }

  private:
    void prepend(char character) { digits_[--start_] = character; }

    char digits_[longestNumberText] = {};
    std::size_t start_ = longestNumberText;
};

NumberText NumberText::decimal(LONG value) {
    NumberText text;
    // Widened first, because the magnitude of the smallest 32-bit number does not fit 32 bits.
    std::int64_t magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
    do {
        text.prepend(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text.prepend('-');
    return text;
}

// Eight digits of the 32-bit pattern with the leading zero pairs dropped, so that the text always
// shows whole bytes.
NumberText NumberText::hexadecimal(LONG value, bool capitals) {
    const char* table = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    NumberText text;
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    while (bits != 0) {
        text.prepend(table[bits & 0xF]);
        text.prepend(table[(bits >> 4) & 0xF]);
        bits >>= 8;
    }
    return text;
}

// Length of a text, looking no further than `limit` characters into it.
std::size_t boundedLength(PCSZ text, std::size_t limit) {
    const void* terminator = std::memchr(text, '\0', limit);
    return terminator != nullptr ? static_cast<std::size_t>(static_cast<PCSZ>(terminator) - text)
                                 : limit;
}

// A null text takes its value and writes nothing, not even padding. Both the precision and a
// non-zero width cap the length; a shorter text is padded with blanks to the width.
void writeText(FormatOutput& output, const FormatSpec& spec, PCSZ text) {
    if (text == nullptr) return;
    std::size_t limit = SIZE_MAX;
    if (spec.precision > 0) limit = static_cast<std::size_t>(spec.precision);
    if (spec.width > 0) limit = std::min(limit, static_cast<std::size_t>(spec.width));
    std::size_t length = limit == SIZE_MAX ? std::strlen(text) : boundedLength(text, limit);
    std::int64_t padding = std::int64_t{spec.width} - static_cast<std::int64_t>(length);
    if (!spec.leftJustify) output.fill(' ', padding);
    output.put(text, length);
    if (spec.leftJustify) output.fill(' ', padding);
}

// Zeros and fill go around the whole text, sign included: a precision that reaches the width
// pads with zeros only, a smaller one pads with zeros to the precision and with the fill
// character to the width, and without a width the precision alone pads with zeros.
void writeNumber(FormatOutput& output, const FormatSpec& spec, LONG value) {
    NumberText number = spec.hexadecimal ? NumberText::hexadecimal(value, spec.capitals)
                                         : NumberText::decimal(value);
    std::string_view text = number.view();
    std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t width = spec.width;
    std::int64_t precision = spec.precision;
    char fill = spec.zeroFill ? '0' : ' ';
    if (width > length && precision >= width) {
        output.fill('0', width - length);
    } else if (width > length) {
        std::int64_t zeroed = std::max(precision, length);
        if (spec.leftJustify) {
            output.fill('0', zeroed - length);
            output.put(text.data(), text.size());
            output.fill(fill, width - zeroed);
            return;
        }
        output.fill(fill, width - zeroed);
        output.fill('0', zeroed - length);
    } else if (width == 0) {
        output.fill('0', precision - length);
    }
    output.put(text.data(), text.size());
}

class ArgumentList {
  public:
    explicit ArgumentList(std::span<const FormatArg> arguments) : arguments_(arguments) {}

    bool empty() const { return next_ == arguments_.size(); }
    const FormatArg& take() { return arguments_[next_++]; }

  private:
    std::span<const FormatArg> arguments_;
    std::size_t next_ = 0;
};

void copyVerbatim(FormatOutput& output, const char* percent, const FormatSpec& spec) {
    output.put(percent, static_cast<std::size_t>(spec.next - percent));
}

void convert(FormatOutput& output, const char* percent, const FormatSpec& spec,
             ArgumentList& arguments) {
    if (arguments.empty()) return copyVerbatim(output, percent, spec);
    const FormatArg& argument = arguments.take();
    if (spec.conversion == FormatSpec::Conversion::text &&
        argument.kind() == FormatArg::Kind::text) {
        return writeText(output, spec, argument.text());
    }
    if (spec.conversion == FormatSpec::Conversion::number &&
        argument.kind() == FormatArg::Kind::number) {
        return writeNumber(output, spec, argument.number());
    }
    copyVerbatim(output, percent, spec);
}

const char* writeSpecification(FormatOutput& output, const char* percent, ArgumentList& arguments) {
    FormatSpec spec = FormatSpec::parse(percent);
    switch (spec.outcome) {
        case FormatSpec::Outcome::percentSign:
            output.put('%');
            break;
        case FormatSpec::Outcome::conversion:
            convert(output, percent, spec, arguments);
            break;
        case FormatSpec::Outcome::verbatim:
            copyVerbatim(output, percent, spec);
            break;
    }
    return spec.next;
}

}  // namespace

LONG formatText(std::span<char> destination, PCSZ format, std::span<const FormatArg> arguments) {
    FormatOutput output(destination.data(), destination.size());
    if (format == nullptr) return output.finish();
    ArgumentList list(arguments);
    const char* position = format;
    while (*position != '\0' && !output.full()) {
        const char* percent = std::strchr(position, '%');
        if (percent == nullptr) percent = position + std::strlen(position);
        output.put(position, static_cast<std::size_t>(percent - position));
        position = *percent == '%' ? writeSpecification(output, percent, list) : percent;
    }
    return output.finish();
}

LONG formatText(std::span<char> destination, PCSZ format,
                std::initializer_list<FormatArg> arguments) {
    return formatText(destination, format,
                      std::span<const FormatArg>(arguments.begin(), arguments.size()));
}
