/*
 * Keeps pictures from icon resources in the shared PointerTable and hands out handles to them.
 * WinLoadPointer finds the template and adds its picture, drawing looks the handle up again, and
 * WinDestroyPointer takes the entry out. A picture is a list of text rows, the top one first,
 * whose characters are looked up in its colour map and painted as small fills.
 */
#include "pm/frame/Pointers.h"

#include <optional>

#include "pm/core/PointerTable.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/core/ThreadContext.h"
#include "pm/gpi/ColorTable.h"
#include "pm/gpi/PresentationSpaceTable.h"
#include "pm/pmgpi.h"

namespace pm::frame {

namespace {

core::PointerTable& pointers() {
    return core::PointerTable::instance();
}

// right and top lie just outside the filled area, as in WinFillRect.
void fill(HPS hps, LONG left, LONG bottom, LONG right, LONG top, LONG color) {
    RECTL r{left, bottom, right, top};
    WinFillRect(hps, &r, color);
}

// One row drawn as runs of equal colour, so that a wide run is one fill.
void drawRow(HPS hps, const PixelArt& picture, const std::string& row, LONG x, LONG y) {
    size_t start = 0;
    while (start < row.size()) {
        size_t end = start + 1;
        while (end < row.size() && row[end] == row[start]) ++end;
        // A row "aaab" makes two runs, 0 to 3 and 3 to 4. A character without a colour is skipped
        // like a transparent one, so the background shows through.
        auto colour = picture.colors.find(row[start]);
        if (colour != picture.colors.end() && colour->second != kTransparent) {
            LONG index = gpi::ColorTable::system().nearestIndex(colour->second);
            fill(hps, x + LONG(start), y, x + LONG(end), y + 1, index);
        }
        start = end;
    }
}

}  // namespace

HPOINTER Pointers::add(const PixelArt& picture) {
    return pointers().add(core::PointerImage{picture});
}

bool Pointers::remove(HPOINTER pointer) {
    return pointers().remove(pointer);
}

SIZEL Pointers::sizeOf(HPOINTER pointer) {
    const std::optional<core::PointerImage> image = pointers().find(pointer);
    if (!image || image->picture.rows.empty()) return {0, 0};
    // The first row stands for the width, so rows are taken to be equally long.
    return {LONG(image->picture.rows.front().size()), LONG(image->picture.rows.size())};
}

// A system pointer has no picture of its own here: it draws nothing.
bool Pointers::draw(HPS hps, LONG x, LONG y, HPOINTER pointer) {
    if (!gpi::PresentationSpaceTable::instance().use(hps)) return false;
    const std::optional<core::PointerImage> image = pointers().find(pointer);
    if (!image) return false;
    const PixelArt& picture = image->picture;
    // y is the bottom of the picture while rows start at the top: with 32 rows at y = 10, row 0
    // goes to 41 and row 31 to 10.
    LONG top = y + LONG(picture.rows.size()) - 1;
    for (size_t i = 0; i < picture.rows.size(); ++i)
        drawRow(hps, picture, picture.rows[i], x, top - LONG(i));
    return true;
}

void Pointers::drawDefaultIcon(HPS hps, LONG x, LONG y, LONG size) {
    // Each fill covers part of the one before, so their order matters. For size 32 at 0, 0 the
    // black box is 4 to 28, the white inside 5 to 27, the blue strip 22 to 27 in height and the
    // grey one 19 to 22.
    LONG inset = size / 8;
    LONG left = x + inset, bottom = y + inset, right = x + size - inset, top = y + size - inset;
    fill(hps, left, bottom, right, top, CLR_BLACK);
    fill(hps, left + 1, bottom + 1, right - 1, top - 1, CLR_WHITE);
    fill(hps, left + 1, top - 1 - size / 6, right - 1, top - 1, CLR_DARKBLUE);
    fill(hps, left + 1, top - 1 - size / 6 - 3, right - 1, top - 1 - size / 6, CLR_PALEGRAY);
}

}  // namespace pm::frame

HPOINTER WinLoadPointer(HWND /*hwndDesktop*/, HMODULE hmod, ULONG idres) {
    const auto* icon = pm::core::ResourceRegistry::instance().find<pm::IconTemplate>(hmod, idres);
    if (!icon) return pm::core::fail<HPOINTER>(PMERR_RESOURCE_NOT_FOUND);
    // Each load adds an entry of its own, so the caller releases each handle with
    // WinDestroyPointer.
    return pm::frame::Pointers::add(icon->picture);
}

BOOL WinDestroyPointer(HPOINTER hptr) {
    return pm::frame::Pointers::remove(hptr) ? TRUE : pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG /*fs*/) {
    return pm::frame::Pointers::draw(hps, x, y, hptr) ? TRUE : FALSE;
}
