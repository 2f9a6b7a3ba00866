// Texts in the fixed character fields of records the platform lays out (a font's face name, a
// dialog's path, a message buffer): copies cut to the field and always terminated, so that no
// text runs past the bytes its record gives it.
#pragma once

#include <cstddef>

#include "pm/pmdef.h"

// Copies `from` into the `capacity` bytes at `to`, cut to fit; a null `from` leaves an empty
// text. Answers the length copied.
std::size_t copyBounded(PSZ to, std::size_t capacity, PCSZ from);
// Appends `from` to the text in the `capacity` bytes at `to`, cut to fit. Answers the length of
// the whole text.
std::size_t appendBounded(PSZ to, std::size_t capacity, PCSZ from);

template <std::size_t capacity>
std::size_t copyBounded(char (&to)[capacity], PCSZ from) {
    return copyBounded(to, capacity, from);
}

template <std::size_t capacity>
std::size_t appendBounded(char (&to)[capacity], PCSZ from) {
    return appendBounded(to, capacity, from);
}
