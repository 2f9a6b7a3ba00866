#include "framework/FormatDirective.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// A width or precision has at most this many characters; one more rejects the directive.
constexpr std::ptrdiff_t longestNumber = 10;

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool opensPrecision(char character) {
    return isDigit(character) || character == ' ' || character == '+' || character == '-' ||
           character == '$';
}

// A rejected directive takes the character after its number along, unless that character is
// the terminator, which must stay where it is so that the scan ends there.
const char* through(const char* position) {
    return *position != '\0' ? position + 1 : position;
}

// Finds the end of a number: a first character that `opens` accepts, then decimal digits, stopping
// after one character more than a number may have so that an overlong run is recognised.
const char* endOfNumber(const char* start, bool (*opens)(char)) {
    if (!opens(*start)) return start;
    const char* position = start + 1;
    while (position - start <= longestNumber && isDigit(*position)) ++position;
    return position;
}

std::optional<LONG> digitsValue(const char* begin, const char* end, int base, bool negative) {
    if (begin == end) return std::nullopt;
    std::int64_t value = 0;
    for (const char* position = begin; position != end; ++position) {
        value = value * base + (*position - '0');
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<LONG>::min() || value > std::numeric_limits<LONG>::max()) {
        return std::nullopt;
    }
    return static_cast<LONG>(value);
}

std::optional<LONG> widthValue(const char* begin, const char* end) {
    if (end - begin > longestNumber) return std::nullopt;
    return digitsValue(begin, end, 10, false);
}

// The first character of a precision may be a blank or a sign, or a '$' that makes the digits
// after it hexadecimal. A point with nothing after it means no precision, as an absent one does.
std::optional<LONG> precisionValue(const char* begin, const char* end) {
    if (end - begin > longestNumber) return std::nullopt;
    if (begin == end) return 0;
    switch (*begin) {
        case ' ':
        case '+':
            return digitsValue(begin + 1, end, 10, false);
        case '-':
            return digitsValue(begin + 1, end, 10, true);
        case '$':
            return digitsValue(begin + 1, end, 16, false);
        default:
            return digitsValue(begin, end, 10, false);
    }
}

}  // namespace

FormatDirective FormatDirective::parse(const char* percent) {
    FormatDirective directive;
    const char* position = percent + 1;
    if (*position == '%') return directive.endAt(Outcome::percentSign, position + 1);
    if (*position == '-') {
        directive.leftJustify = true;
        ++position;
    }
    if (*position == '#') position = directive.readHexSelector(position);
    if (*position == '0') {
        directive.zeroFill = true;
        ++position;
    }
    if (!directive.readWidth(position) || !directive.readPrecision(position)) return directive;
    switch (*position) {
        case 's':
        case 'S':
            directive.conversion = Conversion::text;
            return directive.endAt(Outcome::conversion, position + 1);
        case 'd':
        case 'D':
            directive.conversion = Conversion::number;
            return directive.endAt(Outcome::conversion, position + 1);
        default:
            // An unknown letter is copied with the directive; the terminator ends it
            // unfinished.
            return directive.endAt(Outcome::verbatim, through(position));
    }
}

// "#0x" and "#0X" choose the case and are taken whole; after a bare '#', a '0' is the zero flag.
const char* FormatDirective::readHexSelector(const char* hash) {
    hexadecimal = true;
    capitals = true;
    if (hash[1] == '0' && (hash[2] == 'x' || hash[2] == 'X')) {
        capitals = hash[2] == 'X';
        return hash + 3;
    }
    return hash + 1;
}

bool FormatDirective::readWidth(const char*& position) {
    const char* end = endOfNumber(position, isDigit);
    if (end == position) return true;
    return takeNumber(widthValue(position, end), end, width, position);
}

bool FormatDirective::readPrecision(const char*& position) {
    if (*position != '.') return true;
    const char* end = endOfNumber(position + 1, opensPrecision);
    return takeNumber(precisionValue(position + 1, end), end, precision, position);
}

// A number that is no valid 32-bit value ends the directive as rejected.
bool FormatDirective::takeNumber(std::optional<LONG> value, const char* end, LONG& field,
                                 const char*& position) {
    if (!value) {
        endAt(Outcome::verbatim, through(end));
        return false;
    }
    field = *value;
    position = end;
    return true;
}

FormatDirective& FormatDirective::endAt(Outcome ending, const char* resume) {
    outcome = ending;
    next = resume;
    return *this;
}
