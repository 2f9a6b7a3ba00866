/*
 * Works out where windows lie and which part of them can be seen. Positions are summed up the
 * parent chain to desktop coordinates, flipped to screen rows, and then taken relative to the
 * top-level window's surface, whose origin is its top left corner. visibleRegion builds on this by
 * clipping a window to its ancestors and to what lies over it. The functions call each other while
 * holding the table's mutex, so it must be one that a thread can take again.
 */
#include "pm/core/Geometry.h"

#include <algorithm>
#include <mutex>

#include "pm/core/Desktop.h"
#include "pm/core/WindowTable.h"

namespace pm::core {

namespace {

WindowTable& table() {
    return WindowTable::instance();
}

constexpr LONG kLargestExtent = 32767;
constexpr LONG kScreensPerTopLevel = 2;

LONG bounded(LONG wanted, LONG screen, bool topLevel) {
    LONG largest = kLargestExtent;
    // On a screen 1000 wide a top-level window is held to 2000, while a child asking for 40000
    // gets 32767. A negative size becomes 0, and a screen size not yet known sets no limit of its
    // own.
    if (topLevel && screen > 0) largest = std::min(largest, kScreensPerTopLevel * screen);
    return std::clamp<LONG>(wanted, 0, largest);
}

RECTL offsetBy(const RECTL& rect, LONG dx, LONG dy) {
    return {rect.xLeft + dx, rect.yBottom + dy, rect.xRight + dx, rect.yTop + dy};
}

// The screen pixel at the top left corner of the window's top-level surface; the screen's own
// corner for a window that has no top-level.
POINTL surfaceOrigin(HWND hwnd) {
    WindowRecord* top = table().find(topLevelOf(hwnd));
    if (!top) return {0, 0};
    // The record's y is the bottom edge, so the whole rectangle is converted to find the top row.
    const cairo_rectangle_int_t onScreen =
        Desktop::toScreen(RECTL{top->x, top->y, top->x + top->cx, top->y + top->cy});
    return {onScreen.x, onScreen.y};
}

cairo_rectangle_int_t rectOf(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return {0, 0, 0, 0};
    return windowToSurface(hwnd, RECTL{0, 0, r->cx, r->cy});
}

void subtractVisible(cairo_region_t* region, HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r || !(r->style & WS_VISIBLE)) return;
    cairo_rectangle_int_t rect = rectOf(hwnd);
    cairo_region_subtract_rectangle(region, &rect);
}

bool overlap(const cairo_rectangle_int_t& a, const cairo_rectangle_int_t& b) {
    // Rectangles that only touch do not overlap: one from x 0 with width 10 and one starting at x
    // 10 share no pixel.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// What the visible siblings above the window leave uncovered of it is worked out in their
// parent's coordinates, where each sibling's place is its record, and only that is brought to
// the surface: bringing every sibling there made a window among many siblings cost their number
// times its depth, and every window of a parent with many children is painted in turn.
void keepUncoveredBySiblingsAbove(cairo_region_t* region, const WindowRecord& window) {
    WindowRecord* parent = table().find(window.parent);
    if (!parent) return;
    const cairo_rectangle_int_t own{window.x, window.y, window.cx, window.cy};
    CairoRegionPtr uncovered = regionOf(own);
    for (HWND sibling : parent->children) {
        // Children are listed topmost first, so whatever comes after the window itself lies below
        // it and cannot cover it.
        if (sibling == window.handle || cairo_region_is_empty(uncovered.get())) break;
        WindowRecord* s = table().find(sibling);
        if (!s || !(s->style & WS_VISIBLE)) continue;
        const cairo_rectangle_int_t place{s->x, s->y, s->cx, s->cy};
        if (overlap(own, place)) cairo_region_subtract_rectangle(uncovered.get(), &place);
    }
    CairoRegionPtr onSurface = emptyRegion();
    forEachRectangle(uncovered.get(), [&](const cairo_rectangle_int_t& rect) {
        const cairo_rectangle_int_t converted = windowToSurface(
            window.parent, RECTL{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
        cairo_region_union_rectangle(onSurface.get(), &converted);
    });
    // Intersecting can only shrink the region, so what other levels have already cut away stays
    // out.
    cairo_region_intersect(region, onSurface.get());
}

}  // namespace

SIZEL boundedSize(HWND parent, LONG cx, LONG cy) {
    bool topLevel = parent == HWND_DESKTOP;
    return {bounded(cx, Desktop::width(), topLevel), bounded(cy, Desktop::height(), topLevel)};
}

HWND topLevelOf(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    for (WindowRecord* r = table().find(hwnd); r; r = table().find(r->parent)) {
        if (r->parent == HWND_DESKTOP) return r->handle;
        // A window under the object window, or a root itself, has no top-level window.
        if (r->parent == 0 || r->parent == HWND_OBJECT) return 0;
    }
    return 0;
}

bool desktopOrigin(HWND hwnd, POINTL& origin) {
    std::lock_guard lock(table().mutex());
    // The origin is set even when the window is unknown, because windowToSurface and
    // surfaceToWindow use it without looking at the result.
    origin = {0, 0};
    WindowRecord* r = table().find(hwnd);
    if (!r) return false;
    for (; r && r->handle != HWND_DESKTOP && r->handle != HWND_OBJECT;
         r = table().find(r->parent)) {
        // A child at (10, 20) in a frame at (100, 50) ends up at (110, 70).
        origin.x += r->x;
        origin.y += r->y;
    }
    return true;
}

bool isShowing(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    for (WindowRecord* r = table().find(hwnd); r; r = table().find(r->parent)) {
        // One hidden ancestor is enough to hide the window, and the desktop's own style counts as
        // well.
        if (!(r->style & WS_VISIBLE)) return false;
        if (r->handle == HWND_DESKTOP) return true;
        if (r->handle == HWND_OBJECT) return false;
    }
    return false;
}

cairo_rectangle_int_t windowToSurface(HWND hwnd, const RECTL& rect) {
    std::lock_guard lock(table().mutex());
    POINTL origin;
    desktopOrigin(hwnd, origin);
    // With a screen 600 high and a frame at (100, 50) of 300 by 200, the surface starts at screen
    // pixel (100, 350). A child at (10, 20) of 40 by 30 has its top at screen row 500, so it lands
    // at (10, 150) on the surface.
    const cairo_rectangle_int_t onScreen = Desktop::toScreen(offsetBy(rect, origin.x, origin.y));
    const POINTL surface = surfaceOrigin(hwnd);
    return {onScreen.x - surface.x, onScreen.y - surface.y, onScreen.width, onScreen.height};
}

RECTL surfaceToWindow(HWND hwnd, const cairo_rectangle_int_t& rect) {
    std::lock_guard lock(table().mutex());
    const POINTL surface = surfaceOrigin(hwnd);
    // The steps of windowToSurface in reverse: surface to screen, screen to desktop, desktop to
    // window.
    const RECTL onDesktop = Desktop::fromScreen(
        cairo_rectangle_int_t{rect.x + surface.x, rect.y + surface.y, rect.width, rect.height});
    POINTL origin;
    desktopOrigin(hwnd, origin);
    return offsetBy(onDesktop, -origin.x, -origin.y);
}

cairo_rectangle_int_t surfaceRect(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    return rectOf(hwnd);
}

CairoRegionPtr visibleRegion(HWND hwnd, bool clipChildren) {
    std::lock_guard lock(table().mutex());
    if (!isShowing(hwnd) || topLevelOf(hwnd) == 0) return emptyRegion();
    CairoRegionPtr region = regionOf(rectOf(hwnd));
    // The walk stops at the top-level window, so neither the screen's edges nor other top-level
    // windows cut anything away.
    for (WindowRecord* r = table().find(hwnd); r && r->parent != HWND_DESKTOP;
         r = table().find(r->parent)) {
        cairo_rectangle_int_t parentRect = rectOf(r->parent);
        cairo_region_intersect_rectangle(region.get(), &parentRect);
        // This is asked at every level, so a sibling lying over an ancestor also covers the window
        // inside it.
        if (r->style & WS_CLIPSIBLINGS) keepUncoveredBySiblingsAbove(region.get(), *r);
    }
    if (clipChildren) {
        if (WindowRecord* r = table().find(hwnd)) {
            for (HWND child : r->children) subtractVisible(region.get(), child);
        }
    }
    return region;
}

}  // namespace pm::core
