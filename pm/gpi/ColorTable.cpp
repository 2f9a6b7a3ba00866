/*
 * Turns colour indices into RGB values, and an RGB value back into the closest standard index. One
 * table, filled on first use and constant afterwards, serves both directions. The foreground and
 * background lookups differ only in what they make of CLR_DEFAULT; the rest goes to a shared
 * lookup that tries the standard range, then the system range, then a few special names, and
 * answers nothing for other indices.
 */
#include "pm/gpi/ColorTable.h"

#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "pm/pmgpi.h"

namespace pm::gpi {

namespace {

constexpr Rgb white = 0xFFFFFF;
constexpr Rgb black = 0x000000;
constexpr Rgb lightGrey = 0xCCCCCC;
constexpr Rgb darkGrey = 0x808080;
constexpr Rgb darkBlue = 0x000080;

// The platform's look: light grey 3-D controls lit from the upper left, white work areas, dark
// blue for the active title and for selections.
constexpr std::pair<LONG, Rgb> systemColorValues[] = {
    {SYSCLR_SHADOWHILITEBGND, darkGrey},
    {SYSCLR_SHADOWHILITEFGND, white},
    {SYSCLR_SHADOWTEXT, darkGrey},
    {SYSCLR_ENTRYFIELD, white},
    {SYSCLR_MENUDISABLEDTEXT, darkGrey},
    {SYSCLR_MENUHILITE, white},
    {SYSCLR_MENUHILITEBGND, darkBlue},
    {SYSCLR_PAGEBACKGROUND, white},
    {SYSCLR_FIELDBACKGROUND, lightGrey},
    {SYSCLR_BUTTONLIGHT, white},
    {SYSCLR_BUTTONMIDDLE, lightGrey},
    {SYSCLR_BUTTONDARK, darkGrey},
    {SYSCLR_BUTTONDEFAULT, black},
    {SYSCLR_TITLEBOTTOM, darkGrey},
    {SYSCLR_SHADOW, darkGrey},
    {SYSCLR_ICONTEXT, black},
    {SYSCLR_DIALOGBACKGROUND, lightGrey},
    {SYSCLR_HILITEFOREGROUND, white},
    {SYSCLR_HILITEBACKGROUND, darkBlue},
    {SYSCLR_INACTIVETITLETEXTBGND, lightGrey},
    {SYSCLR_ACTIVETITLETEXTBGND, darkBlue},
    {SYSCLR_INACTIVETITLETEXT, darkGrey},
    {SYSCLR_ACTIVETITLETEXT, white},
    {SYSCLR_OUTPUTTEXT, black},
    {SYSCLR_WINDOWSTATICTEXT, black},
    {SYSCLR_SCROLLBAR, 0xE4E4E4},
    {SYSCLR_BACKGROUND, 0x3A6E8F},
    {SYSCLR_ACTIVETITLE, darkBlue},
    {SYSCLR_INACTIVETITLE, lightGrey},
    {SYSCLR_MENU, lightGrey},
    {SYSCLR_WINDOW, white},
    {SYSCLR_WINDOWFRAME, darkGrey},
    {SYSCLR_MENUTEXT, black},
    {SYSCLR_WINDOWTEXT, black},
    {SYSCLR_TITLETEXT, white},
    {SYSCLR_ACTIVEBORDER, lightGrey},
    {SYSCLR_INACTIVEBORDER, lightGrey},
    {SYSCLR_APPWORKSPACE, lightGrey},
    {SYSCLR_HELPBACKGROUND, white},
    {SYSCLR_HELPTEXT, black},
    {SYSCLR_HELPHILITE, 0x008080},
};

// CLR_BACKGROUND ... CLR_PALEGRAY in index order.
constexpr std::array<Rgb, 16> standardColorValues = {
    white,    0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, black,
    darkGrey, darkBlue, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, lightGrey,
};

// Adds the squared differences of blue, green and red: 0 only when all three agree, and at most 3
// * 255 * 255 = 195075, well inside an unsigned.
unsigned squaredDistance(Rgb a, Rgb b) {
    unsigned sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Both channels become int first, since an unsigned difference would wrap below zero.
        const int difference = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        sum += unsigned(difference * difference);
    }
    return sum;
}

}  // namespace

const ColorTable& ColorTable::system() {
    static const ColorTable table;
    return table;
}

ColorTable::ColorTable() : standard_(standardColorValues) {
    // The indices -50 ... -10 need 41 entries. A missing line stops the build; an index listed
    // twice in place of another would pass and leave the other one black.
    static_assert(std::size(systemColorValues) == std::tuple_size_v<decltype(systemColors_)>);
    for (const auto& [index, rgb] : systemColorValues)
        systemColors_[index - firstSystemIndex] = rgb;
}

std::optional<Rgb> ColorTable::named(LONG index) const {
    if (index >= 0 && index < LONG(standard_.size())) return standard_[index];
    if (index >= firstSystemIndex && index <= lastSystemIndex) {
        return systemColors_[index - firstSystemIndex];
    }
    switch (index) {
        case CLR_WHITE:
        case CLR_TRUE:
            return white;
        case CLR_BLACK:
        case CLR_FALSE:
            return black;
        default:
            return std::nullopt;
    }
}

std::optional<Rgb> ColorTable::foreground(LONG index) const {
    // The shared lookup does not know CLR_DEFAULT, whose colour depends on the use, so it is
    // replaced beforehand.
    return named(index == CLR_DEFAULT ? CLR_NEUTRAL : index);
}

std::optional<Rgb> ColorTable::background(LONG index) const {
    return named(index == CLR_DEFAULT ? CLR_BACKGROUND : index);
}

LONG ColorTable::nearestIndex(Rgb rgb) const {
    LONG best = 0;
    unsigned bestDistance = std::numeric_limits<unsigned>::max();
    for (LONG index = 0; index < LONG(standard_.size()); ++index) {
        const unsigned distance = squaredDistance(rgb, standard_[index]);
        // Strictly less, so the lower index keeps any tie. For 0xFE0000, index 2 (0xFF0000) is at
        // distance 1 and index 10 (0x800000) at 126 * 126 = 15876, so the answer is 2.
        if (distance < bestDistance) best = index, bestDistance = distance;
    }
    return best;
}

}  // namespace pm::gpi
