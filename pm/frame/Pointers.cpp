#include "pm/frame/Pointers.h"

#include <mutex>

#include "pm/core/HandleTable.h"
#include "pm/core/ResourceRegistry.h"
#include "pm/core/ThreadContext.h"
#include "pm/gpi/ColorTable.h"
#include "pm/gpi/PresentationSpaceTable.h"
#include "pm/pmgpi.h"

namespace pm::frame {

namespace {

struct Pictures {
    std::mutex mutex;
    core::HandleTable<PixelArt> byHandle{core::HandleKind::Pointer};
};

Pictures& pictures() {
    static Pictures instance;
    return instance;
}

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
    Pictures& p = pictures();
    std::lock_guard lock(p.mutex);
    return p.byHandle.add(picture);
}

bool Pointers::remove(HPOINTER pointer) {
    Pictures& p = pictures();
    std::lock_guard lock(p.mutex);
    return p.byHandle.take(pointer).has_value();
}

SIZEL Pointers::sizeOf(HPOINTER pointer) {
    Pictures& p = pictures();
    std::lock_guard lock(p.mutex);
    const PixelArt* picture = p.byHandle.find(pointer);
    if (!picture || picture->rows.empty()) return {0, 0};
    return {LONG(picture->rows.front().size()), LONG(picture->rows.size())};
}

bool Pointers::draw(HPS hps, LONG x, LONG y, HPOINTER pointer) {
    if (!gpi::PresentationSpaceTable::instance().use(hps)) return false;
    PixelArt picture;
    {
        Pictures& p = pictures();
        std::lock_guard lock(p.mutex);
        const PixelArt* found = p.byHandle.find(pointer);
        if (!found) return false;
        picture = *found;
    }
    LONG top = y + LONG(picture.rows.size()) - 1;
    for (size_t i = 0; i < picture.rows.size(); ++i)
        drawRow(hps, picture, picture.rows[i], x, top - LONG(i));
    return true;
}

void Pointers::drawDefaultIcon(HPS hps, LONG x, LONG y, LONG size) {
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
    return pm::frame::Pointers::add(icon->picture);
}

BOOL WinDestroyPointer(HPOINTER hptr) {
    return pm::frame::Pointers::remove(hptr) ? TRUE : pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
}

BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG /*fs*/) {
    return pm::frame::Pointers::draw(hps, x, y, hptr) ? TRUE : FALSE;
}
