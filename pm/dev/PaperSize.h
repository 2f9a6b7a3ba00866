// The sheets a printer's job properties offer, with the names CUPS knows them by.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "pm/pmdef.h"

namespace pm::dev {

struct PaperSize {
    const char* shownName;  // as the job properties dialog lists it
    const char* mediaName;  // the PWG name CUPS is given
    LONG width;             // 0.1 mm, portrait
    LONG height;

    static std::span<const PaperSize> all();
    // A4, unless a printer says otherwise.
    static constexpr LONG defaultIndex = 0;
    // The index of a CUPS media name, PWG ("iso_a4_210x297mm") or short ("A4", "Letter"); none
    // for a sheet this list does not hold.
    static std::optional<LONG> indexOfMedia(std::string_view media);
};

}  // namespace pm::dev
