// The framework's one text formatter: builds a text from a format and a list of values.
//
// Syntax, in the order the elements must come:  % [-] [#[0x|0X]] [0] [width] [.precision] letter
//   "%%"       writes one '%'.
//   "-"        left-justifies the value in its field.
//   "#"        writes a number in hexadecimal capitals; "#0x" chooses lower case, "#0X" capitals.
//              No "0x" prefix is ever written, and the digits always make whole bytes (5 gives
//              "05", 0 gives nothing).
//   "0"        pads a number with '0' instead of blanks.
//   width      up to 10 digits. A text longer than the width is cut to it.
//   precision  up to 10 characters: digits, optionally after a blank, a sign, or a '$' that reads
//              the digits as hexadecimal. A text is cut to it; a number is padded with zeros.
//   letter     "s"/"S" takes a text, "d"/"D" a number; any other letter, or an element out of
//              order, copies the directive unchanged and takes no value.
// A directive with a width or precision that is not a valid 32-bit number is copied
// unchanged, and so is one that the end of the format cuts off.
//
// Two things differ from a bare slot array and an unbounded destination, on purpose:
//   - The values are a list of FormatArg, each a text or a number. Formats come from the string
//     table at run time, so a mismatch cannot be caught by the compiler; with the kinds and the
//     count at hand, a conversion that finds no value left, or a value of the other kind, is
//     copied unchanged like an unknown one instead of reading past the list or following a number
//     as an address. A value of the wrong kind is still used up, so the values after it stay
//     paired with their own conversions.
//   - The destination is a span, and the text is cut so that it and its terminator always fit.
//     Callers that size their buffers for the longest text their format can produce get exactly
//     the text they always got; a longer value shortens the text instead of overrunning memory.
// A negative number is always written in full ("-2147483648" has 11 characters). A null format
// writes nothing at all, not even a terminator, and answers 0.
//
// Nothing is allocated; the routine keeps no state and may run on any thread.
#pragma once

#include <initializer_list>
#include <span>

#include "framework/FormatArg.h"
#include "pm/pmdef.h"

// Answers the number of characters written before the terminator. The terminator is written
// whenever there is a format and the destination has room for at least one character.
LONG formatText(std::span<char> destination, PCSZ format, std::span<const FormatArg> arguments);
LONG formatText(std::span<char> destination, PCSZ format,
                std::initializer_list<FormatArg> arguments = {});
