/*
 * Holds the fixed list of sheets and finds an entry by its media name. A position in the list
 * serves as the paper index in job properties and driver blocks, so reordering the entries would
 * change what a stored index means.
 */
#include "pm/dev/PaperSize.h"

#include <array>
#include <cctype>

namespace pm::dev {

namespace {

// A4 must stay first, as defaultIndex is 0. Inches are converted at 254 to the inch and rounded:
// 7.25 gives 1841.5, stored as 1842.
constexpr std::array<PaperSize, 6> papers{{
    {"A4 (210 x 297 mm)", "iso_a4_210x297mm", 2100, 2970},
    {"A5 (148 x 210 mm)", "iso_a5_148x210mm", 1480, 2100},
    {"A3 (297 x 420 mm)", "iso_a3_297x420mm", 2970, 4200},
    {"Letter (8.5 x 11 in)", "na_letter_8.5x11in", 2159, 2794},
    {"Legal (8.5 x 14 in)", "na_legal_8.5x14in", 2159, 3556},
    {"Executive (7.25 x 10.5 in)", "na_executive_7.25x10.5in", 1842, 2667},
}};

// The short name is the PWG name's middle part: "a4" of "iso_a4_210x297mm".
bool sameShortName(std::string_view pwg, std::string_view shortName) {
    const auto first = pwg.find('_');
    const auto last = pwg.rfind('_');
    // A name with fewer than two underscores has no middle part.
    if (first == std::string_view::npos || last <= first) return false;
    const std::string_view middle = pwg.substr(first + 1, last - first - 1);
    if (middle.size() != shortName.size()) return false;
    for (std::size_t i = 0; i < middle.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(middle[i])) !=
            std::tolower(static_cast<unsigned char>(shortName[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::span<const PaperSize> PaperSize::all() {
    return papers;
}

std::optional<LONG> PaperSize::indexOfMedia(std::string_view media) {
    for (std::size_t i = 0; i < papers.size(); ++i) {
        if (media == papers[i].mediaName || sameShortName(papers[i].mediaName, media)) {
            return LONG(i);
        }
    }
    return std::nullopt;
}

}  // namespace pm::dev
