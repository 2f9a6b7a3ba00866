/*
 * Keeps an image and a damage region for top-level windows and tells the display backend what
 * changed. create makes the entry, and the other calls leave a window without one alone. Painting
 * draws into the surface from image and reports the area to addDamage; presentAll later hands both
 * to the backend. update compares the window table with the values last sent and passes on only
 * the differences. The mutex is recursive because create calls restack and update while holding
 * it, and the table's lock is taken inside it.
 */
#include "pm/core/Surfaces.h"

#include <algorithm>

#include "pm/core/Desktop.h"
#include "pm/core/WindowClass.h"
#include "pm/core/WindowTable.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmframe.h"

namespace pm::core {

namespace {

struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool sizable = false;
};

// A person sizes a frame that has a sizing border, unless it is minimized or maximized; every
// other window keeps the size its program gives it.
bool sizableByPerson(const WindowRecord& r) {
    return r.windowClass && r.windowClass->name == WC_FRAME && (r.style & FS_SIZEBORDER) &&
           !(r.style & (WS_MINIMIZED | WS_MAXIMIZED));
}

// Screen rectangle (y downwards) and visibility of a top-level window.
Placement placementOf(HWND hwnd) {
    WindowTable& table = WindowTable::instance();
    std::lock_guard lock(table.mutex());
    WindowRecord* r = table.find(hwnd);
    // An unknown window counts as hidden, with size zero at the origin.
    if (!r) return {};
    const cairo_rectangle_int_t onScreen =
        Desktop::toScreen(RECTL{r->x, r->y, r->x + r->cx, r->y + r->cy});
    return {onScreen.x,
            onScreen.y,
            std::max(0, r->cx),
            std::max(0, r->cy),
            (r->style & WS_VISIBLE) != 0,
            sizableByPerson(*r)};
}

display::ScreenRect screenRect(int x, int y, int width, int height) {
    // A native window needs at least one pixel.
    return {x, y, std::max(1, width), std::max(1, height)};
}

}  // namespace

Surfaces& Surfaces::instance() {
    static Surfaces surfaces;
    return surfaces;
}

void Surfaces::resizeImage(Surface& surface, int width, int height) {
    // Cairo gets at least one pixel each way, and old pixels are not carried over. The former
    // image is released, so a pointer from image() must not be relied on after a resize.
    surface.image.reset(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, width), std::max(1, height)));
    surface.damage = emptyRegion();
    // The unclamped size is stored, because update compares it with the window's: a width of 0
    // kept as 1 would look like a resize every time.
    surface.width = width;
    surface.height = height;
}

void Surfaces::create(HWND topLevel) {
    std::lock_guard lock(mutex_);
    Placement p = placementOf(topLevel);
    Surface& surface = surfaces_[topLevel];
    resizeImage(surface, p.width, p.height);
    surface.x = p.x;
    surface.y = p.y;
    display::backend().surfaceCreated(topLevel, screenRect(p.x, p.y, p.width, p.height));
    // Needs the entry in surfaces_, since restack lists only windows that have one. update then
    // normally finds position and size already equal and sends only a sizable or shown state that
    // differs from the initial false.
    restack();
    update(topLevel);
}

void Surfaces::destroy(HWND topLevel) {
    std::lock_guard lock(mutex_);
    auto it = surfaces_.find(topLevel);
    if (it == surfaces_.end()) return;
    display::backend().surfaceDestroyed(topLevel);
    surfaces_.erase(it);
}

void Surfaces::update(HWND topLevel) {
    std::lock_guard lock(mutex_);
    auto it = surfaces_.find(topLevel);
    if (it == surfaces_.end()) return;
    Surface& surface = it->second;
    Placement p = placementOf(topLevel);
    bool resized = p.width != surface.width || p.height != surface.height;
    if (resized) resizeImage(surface, p.width, p.height);
    if (resized || p.x != surface.x || p.y != surface.y) {
        surface.x = p.x;
        surface.y = p.y;
        display::backend().surfaceMoved(topLevel, screenRect(p.x, p.y, p.width, p.height));
    }
    if (p.sizable != surface.sizable) {
        surface.sizable = p.sizable;
        display::backend().surfaceSizable(topLevel, p.sizable);
    }
    if (p.visible != surface.shown) {
        surface.shown = p.visible;
        display::backend().surfaceShown(topLevel, p.visible);
    }
}

// The lock is not held while the window moves: its procedures may wait for other threads.
void Surfaces::followDisplay(HWND topLevel, const display::ScreenRect& rect) {
    bool sizable = false;
    // A window that keeps its size keeps it below the top left corner, where X places a window.
    cairo_rectangle_int_t placed{rect.x, rect.y, rect.width, rect.height};
    {
        std::lock_guard lock(mutex_);
        auto it = surfaces_.find(topLevel);
        if (it == surfaces_.end()) return;
        sizable = it->second.sizable;
        if (!sizable) placed.width = it->second.width, placed.height = it->second.height;
    }
    // If a surface of 100 by 50 is not sizable, a rect of 300 by 200 at (10,20) has become 100 by
    // 50 at (10,20) by now.
    const RECTL wanted = Desktop::fromScreen(placed);
    WinSetWindowPos(topLevel, 0, wanted.xLeft, wanted.yBottom, wanted.xRight - wanted.xLeft,
                    wanted.yTop - wanted.yBottom, SWP_MOVE | (sizable ? SWP_SIZE : 0));
    // The window may have been destroyed while the lock was free, so its entry is looked up again.
    std::lock_guard lock(mutex_);
    if (!surfaces_.count(topLevel)) return;
    Placement p = placementOf(topLevel);
    // Sent even if nothing changed: update would stay silent when the window kept its place and
    // size, and the display would keep the rectangle the window did not take.
    display::backend().surfaceMoved(topLevel, screenRect(p.x, p.y, p.width, p.height));
}

void Surfaces::restack() {
    std::lock_guard lock(mutex_);
    std::vector<display::SurfaceId> order;
    for (HWND hwnd : WindowTable::instance().children(HWND_DESKTOP)) {
        if (surfaces_.count(hwnd)) order.push_back(hwnd);
    }
    display::backend().stackingChanged(order);
}

void Surfaces::activate(HWND topLevel) {
    std::lock_guard lock(mutex_);
    if (surfaces_.count(topLevel)) display::backend().surfaceActivated(topLevel);
}

cairo_surface_t* Surfaces::image(HWND topLevel) {
    std::lock_guard lock(mutex_);
    auto it = surfaces_.find(topLevel);
    return it == surfaces_.end() ? nullptr : it->second.image.get();
}

void Surfaces::addDamage(HWND topLevel, const cairo_region_t* region) {
    std::lock_guard lock(mutex_);
    auto it = surfaces_.find(topLevel);
    // Merges the areas, so overlapping ones are shown once; the caller keeps its region.
    if (it != surfaces_.end()) cairo_region_union(it->second.damage.get(), region);
}

void Surfaces::presentAll() {
    std::lock_guard lock(mutex_);
    for (auto& [hwnd, surface] : surfaces_) {
        if (cairo_region_is_empty(surface.damage.get())) continue;
        // Cairo must finish pending drawing before the backend reads the pixels.
        cairo_surface_flush(surface.image.get());
        display::backend().present(hwnd, surface.image.get(), surface.damage.get());
        surface.damage = emptyRegion();
    }
}

}  // namespace pm::core
