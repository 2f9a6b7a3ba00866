#include "framework/FormatText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/FormatDirective.h"
#include "framework/FormatNumber.h"
#include "framework/FormatOutput.h"

namespace {

// Length of a text, looking no further than `limit` characters into it.
std::size_t boundedLength(PCSZ text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}

// A null text takes its value and writes nothing, not even padding. Both the precision and a
// non-zero width cap the length; a shorter text is padded with blanks to the width.
void writeText(FormatOutput& output, const FormatDirective& directive, PCSZ text) {
    if (text == nullptr) return;
    std::size_t limit = SIZE_MAX;
    if (directive.precision > 0) limit = static_cast<std::size_t>(directive.precision);
    if (directive.width > 0) limit = std::min(limit, static_cast<std::size_t>(directive.width));
    std::size_t length = boundedLength(text, limit);
    std::int64_t padding = std::int64_t{directive.width} - static_cast<std::int64_t>(length);
    if (!directive.leftJustify) output.fill(' ', padding);
    output.put(text, length);
    if (directive.leftJustify) output.fill(' ', padding);
}

// Zeros and fill go around the whole text, sign included: a precision that reaches the width
// pads with zeros only, a smaller one pads with zeros to the precision and with the fill
// character to the width, and without a width the precision alone pads with zeros.
void writeNumber(FormatOutput& output, const FormatDirective& directive, LONG value) {
    FormatNumber number = directive.hexadecimal
                              ? FormatNumber::hexadecimal(value, directive.capitals)
                              : FormatNumber::decimal(value);
    std::string_view text = number.view();
    std::int64_t length = static_cast<std::int64_t>(text.size());
    std::int64_t width = directive.width;
    std::int64_t precision = directive.precision;
    char fill = directive.zeroFill ? '0' : ' ';
    if (width > length && precision >= width) {
        output.fill('0', width - length);
    } else if (width > length) {
        std::int64_t zeroed = std::max(precision, length);
        if (directive.leftJustify) {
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

void copyVerbatim(FormatOutput& output, const char* percent, const FormatDirective& directive) {
    output.put(percent, static_cast<std::size_t>(directive.next - percent));
}

// Takes the next value off the front of `arguments`.
void convert(FormatOutput& output, const char* percent, const FormatDirective& directive,
             std::span<const FormatArg>& arguments) {
    if (arguments.empty()) return copyVerbatim(output, percent, directive);
    const FormatArg& argument = arguments.front();
    arguments = arguments.subspan(1);
    if (directive.conversion == FormatDirective::Conversion::text &&
        argument.kind() == FormatArg::Kind::text) {
        return writeText(output, directive, argument.text());
    }
    if (directive.conversion == FormatDirective::Conversion::number &&
        argument.kind() == FormatArg::Kind::number) {
        return writeNumber(output, directive, argument.number());
    }
    copyVerbatim(output, percent, directive);
}

const char* writeDirective(FormatOutput& output, const char* percent,
                           std::span<const FormatArg>& arguments) {
    FormatDirective directive = FormatDirective::parse(percent);
    switch (directive.outcome) {
        case FormatDirective::Outcome::percentSign:
            output.put('%');
            break;
        case FormatDirective::Outcome::conversion:
            convert(output, percent, directive, arguments);
            break;
        case FormatDirective::Outcome::verbatim:
            copyVerbatim(output, percent, directive);
            break;
    }
    return directive.next;
}

}  // namespace

LONG formatText(std::span<char> destination, PCSZ format, std::span<const FormatArg> arguments) {
    if (format == nullptr) return 0;
    FormatOutput output(destination.data(), destination.size());
    const char* position = format;
    while (*position != '\0' && !output.full()) {
        const char* percent = std::strchr(position, '%');
        if (percent == nullptr) percent = position + std::strlen(position);
        output.put(position, static_cast<std::size_t>(percent - position));
        position = *percent == '%' ? writeDirective(output, percent, arguments) : percent;
    }
    return output.finish();
}

LONG formatText(std::span<char> destination, PCSZ format,
                std::initializer_list<FormatArg> arguments) {
    return formatText(destination, format,
                      std::span<const FormatArg>(arguments.begin(), arguments.size()));
}
