// One value handed to the text formatter: a text or a 32-bit number, with its kind attached.
#pragma once

#include <concepts>

#include "pm/pmdef.h"

// The formatter's callers used to hand over a bare array of 32-bit slots whose meaning only the
// format knew, so a format taken from the string table that asked for one value too many, or for
// a text where a number was given, read past the array or followed a number as an address.
// Carrying the kind with each value lets the formatter refuse such a conversion instead.
//
// The conversions are implicit so that a call reads like the format it fills:
// formatText(buffer, "Value not in the Range %d to %d!", {minimum, maximum}).
class FormatArg {
  public:
    enum class Kind { text, number };

    // A null text is a valid value: the conversion that takes it writes nothing.
    FormatArg(PCSZ text) : kind_(Kind::text), text_(text) {}

    // Any integer of at most 32 bits is a number; an unsigned value keeps its bit pattern, as a
    // 32-bit slot would. Wider integers are refused at compile time rather than cut silently.
    template <std::integral Integer>
    requires(sizeof(Integer) <= sizeof(LONG)) FormatArg(Integer number)
        : kind_(Kind::number), number_(static_cast<LONG>(number)) {}

    // A truth value or a single character would be printed as a number, which is never meant.
    FormatArg(bool) = delete;
    FormatArg(char) = delete;

    Kind kind() const { return kind_; }
    PCSZ text() const { return kind_ == Kind::text ? text_ : nullptr; }
    LONG number() const { return kind_ == Kind::number ? number_ : 0; }

  private:
    Kind kind_;
    union {
        PCSZ text_;
        LONG number_;
    };
};
