#include "framework/FormatText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/FormatNumber.h"
#include "framework/FormatOutput.h"
#include "framework/FormatSpec.h"

namespace {

// Length of a text, looking no further than `limit` characters into it.
std::size_t boundedLength(PCSZ text, std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[length] != '\0') ++length;
    return length;
}

// A null text takes its value and writes nothing, not even padding. Both the precision and a
// non-zero width cap the length; a shorter text is padded with blanks to the width.
void writeText(FormatOutput& output, const FormatSpec& spec, PCSZ text) {
    if (text == nullptr) return;
    std::size_t limit = SIZE_MAX;
    if (spec.precision > 0) limit = static_cast<std::size_t>(spec.precision);
    if (spec.width > 0) limit = std::min(limit, static_cast<std::size_t>(spec.width));
    std::size_t length = boundedLength(text, limit);
    std::int64_t padding = std::int64_t{spec.width} - static_cast<std::int64_t>(length);
    if (!spec.leftJustify) output.fill(' ', padding);
    output.put(text, length);
    if (spec.leftJustify) output.fill(' ', padding);
}

// Zeros and fill go around the whole text, sign included: a precision that reaches the width
// pads with zeros only, a smaller one pads with zeros to the precision and with the fill
// character to the width, and without a width the precision alone pads with zeros.
void writeNumber(FormatOutput& output, const FormatSpec& spec, LONG value) {
    FormatNumber number = spec.hexadecimal ? FormatNumber::hexadecimal(value, spec.capitals)
                                           : FormatNumber::decimal(value);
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

void copyVerbatim(FormatOutput& output, const char* percent, const FormatSpec& spec) {
    output.put(percent, static_cast<std::size_t>(spec.next - percent));
}

// Takes the next value off the front of `arguments`.
void convert(FormatOutput& output, const char* percent, const FormatSpec& spec,
             std::span<const FormatArg>& arguments) {
    if (arguments.empty()) return copyVerbatim(output, percent, spec);
    const FormatArg& argument = arguments.front();
    arguments = arguments.subspan(1);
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

const char* writeSpecification(FormatOutput& output, const char* percent,
                               std::span<const FormatArg>& arguments) {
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
    if (format == nullptr) return 0;
    FormatOutput output(destination.data(), destination.size());
    const char* position = format;
    while (*position != '\0' && !output.full()) {
        const char* percent = std::strchr(position, '%');
        if (percent == nullptr) percent = position + std::strlen(position);
        output.put(position, static_cast<std::size_t>(percent - position));
        position = *percent == '%' ? writeSpecification(output, percent, arguments) : percent;
    }
    return output.finish();
}

LONG formatText(std::span<char> destination, PCSZ format,
                std::initializer_list<FormatArg> arguments) {
    return formatText(destination, format,
                      std::span<const FormatArg>(arguments.begin(), arguments.size()));
}
