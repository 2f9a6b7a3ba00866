// One conversion directive of a formatText format, read from its opening '%'.
#pragma once

#include <optional>

#include "pm/pmdef.h"

// The elements come in one fixed order ("%", "-", "#" with its optional "0x"/"0X" selector,
// "0", width, "." precision, letter) and none may repeat, so the directive is read in a
// single pass that never looks past the format's terminator.
struct FormatDirective {
    enum class Outcome {
        percentSign,  // "%%": one '%' is written
        conversion,   // a complete text or number conversion
        verbatim,  // unknown, rejected or unfinished: the characters it took are copied as they are
    };
    enum class Conversion { none, text, number };

    Outcome outcome = Outcome::verbatim;
    Conversion conversion = Conversion::none;
    // Where scanning resumes; everything from the '%' up to here belongs to this directive.
    const char* next = nullptr;

    bool leftJustify = false;
    bool hexadecimal = false;
    bool capitals = true;
    bool zeroFill = false;
    LONG width = 0;
    LONG precision = 0;

    static FormatDirective parse(const char* percent);

  private:
    const char* readHexSelector(const char* hash);
    bool readWidth(const char*& position);
    bool readPrecision(const char*& position);
    bool takeNumber(std::optional<LONG> value, const char* end, LONG& field, const char*& position);
    FormatDirective& endAt(Outcome ending, const char* resume);
};
