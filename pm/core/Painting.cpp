#include "pm/core/Painting.h"

#include <mutex>

#include "pm/core/Delivery.h"
#include "pm/core/Geometry.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowTable.h"
#include "pm/gpi/DrawingTarget.h"

using namespace pm::core;
using pm::CairoRegionPtr;

namespace pm::core {

namespace {

WindowTable& table() {
    return WindowTable::instance();
}

int depthOf(HWND hwnd) {
    int depth = 0;
    for (HWND p = table().parentOf(hwnd); p; p = table().parentOf(p)) ++depth;
    return depth;
}

void addToUpdate(WindowRecord& r, const cairo_rectangle_int_t& rect) {
    if (!r.update) r.update = emptyRegion();
    cairo_region_union_rectangle(r.update.get(), &rect);
    if (r.queue) r.queue->windowsToPaint().insert(r.handle);
}

void invalidateChildren(HWND hwnd, const cairo_rectangle_int_t& rect, bool includeChildren) {
    for (HWND child : table().children(hwnd)) {
        WindowRecord* c = table().find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RECTL childRect{rect.x - c->x, rect.y - c->y, rect.x + rect.width - c->x,
                        rect.y + rect.height - c->y};
        MRESULT ignored;
        runOnOwner(
            child,
            [=] {
                invalidate(child, &childRect, includeChildren);
                return MRESULT{};
            },
            ignored);
    }
}

// The update region in surface pixels, clipped to what the window may paint.
CairoRegionPtr paintClip(HWND hwnd, const cairo_region_t* update, bool clipChildren) {
    CairoRegionPtr clip = visibleRegion(hwnd, clipChildren);
    if (!update) return clip;
    CairoRegionPtr surfaceUpdate = emptyRegion();
    forEachRectangle(update, [&](const cairo_rectangle_int_t& rect) {
        RECTL windowRect{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
        cairo_rectangle_int_t onSurface = windowToSurface(hwnd, windowRect);
        cairo_region_union_rectangle(surfaceUpdate.get(), &onSurface);
    });
    cairo_region_intersect(clip.get(), surfaceUpdate.get());
    return clip;
}

HPS makePS(HWND hwnd, const cairo_region_t* clip) {
    HWND top = topLevelOf(hwnd);
    cairo_rectangle_int_t rect = surfaceRect(hwnd);
    gpi::DrawingTarget target;
    target.surface = top ? Surfaces::instance().image(top) : nullptr;
    target.left = rect.x;
    target.bottom = rect.y + rect.height;
    target.width = rect.width;
    target.height = rect.height;
    target.clip = clip;
    return gpi::createWindowPS(hwnd, target);
}

BOOL releasePS(HPS hps) {
    HWND hwnd = gpi::windowOfPS(hps);
    if (!hwnd) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    if (CairoRegionPtr drawn = gpi::drawnRegionOfPS(hps)) {
        if (HWND top = topLevelOf(hwnd)) Surfaces::instance().addDamage(top, drawn.get());
    }
    return gpi::destroyWindowPS(hps) ? TRUE : FALSE;
}

}  // namespace

void invalidate(HWND hwnd, const RECTL* rect, bool includeChildren) {
    if (hwnd == HWND_DESKTOP) {
        for (HWND top : table().children(HWND_DESKTOP)) WinInvalidateRect(top, nullptr, TRUE);
        return;
    }
    WindowRecord* r = table().find(hwnd);
    if (!r || !isShowing(hwnd)) return;
    cairo_rectangle_int_t whole{0, 0, r->cx, r->cy};
    cairo_rectangle_int_t area = whole;
    if (rect) {
        area = {rect->xLeft, rect->yBottom, rect->xRight - rect->xLeft, rect->yTop - rect->yBottom};
        CairoRegionPtr clipped = regionOf(area);
        cairo_region_intersect_rectangle(clipped.get(), &whole);
        cairo_region_get_extents(clipped.get(), &area);
    }
    if (area.width <= 0 || area.height <= 0) return;
    addToUpdate(*r, area);
    RECTL added{area.x, area.y, area.x + area.width, area.y + area.height};
    notifyObservers([&](Observer& o) { o.invalidated(hwnd, added); });
    if (includeChildren || !(r->style & WS_CLIPCHILDREN))
        invalidateChildren(hwnd, area, includeChildren);
}

void forgetUpdate(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return;
    r->update.reset();
    if (r->queue) r->queue->windowsToPaint().erase(hwnd);
}

HPS getPSOverChildren(HWND hwnd) {
    if (!table().find(hwnd)) return 0;
    CairoRegionPtr clip = visibleRegion(hwnd, false);
    return makePS(hwnd, clip.get());
}

bool nextPaintMessage(MessageQueue& queue, HWND filter, QMSG& out) {
    HWND best = 0;
    int bestDepth = 0;
    auto& waiting = queue.windowsToPaint();
    for (auto it = waiting.begin(); it != waiting.end();) {
        WindowRecord* r = table().find(*it);
        if (!r || !r->update || cairo_region_is_empty(r->update.get()) || !isShowing(*it)) {
            // A hidden window has nothing to paint; its region goes with the set entry, which
            // this loop erases itself.
            if (r) r->update.reset();
            it = waiting.erase(it);
            continue;
        }
        bool eligible = r->updateDisabled == 0 && (!filter || *it == filter);
        int depth = depthOf(*it);
        if (eligible && (!best || depth < bestDepth)) {
            best = *it;
            bestDepth = depth;
        }
        ++it;
    }
    if (!best) return false;
    out = QMSG{best, WM_PAINT, nullptr, nullptr, 0, {0, 0}, 0};
    return true;
}

}  // namespace pm::core

BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    return withOwner(
        hwnd,
        [&] {
            invalidate(hwnd, prcl, fIncludeChildren != FALSE);
            return TRUE;
        },
        FALSE);
}

BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren) {
    return withOwner(
        hwnd,
        [&]() -> BOOL {
            WindowRecord* r = table().find(hwnd);
            if (!r) return FALSE;
            if (!prcl) {
                forgetUpdate(hwnd);
            } else if (r->update) {
                cairo_rectangle_int_t rect{prcl->xLeft, prcl->yBottom, prcl->xRight - prcl->xLeft,
                                           prcl->yTop - prcl->yBottom};
                cairo_region_subtract_rectangle(r->update.get(), &rect);
            }
            if (fIncludeChildren) {
                for (HWND child : table().children(hwnd)) {
                    WindowRecord* c = table().find(child);
                    if (!c) continue;
                    RECTL childRect = prcl ? RECTL{prcl->xLeft - c->x, prcl->yBottom - c->y,
                                                   prcl->xRight - c->x, prcl->yTop - c->y}
                                           : RECTL{0, 0, c->cx, c->cy};
                    WinValidateRect(child, &childRect, TRUE);
                }
            }
            return TRUE;
        },
        FALSE);
}

BOOL WinQueryUpdateRect(HWND hwnd, PRECTL prcl) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    cairo_rectangle_int_t extents{0, 0, 0, 0};
    if (r->update) cairo_region_get_extents(r->update.get(), &extents);
    if (prcl) *prcl = {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
    return extents.width > 0 && extents.height > 0 ? TRUE : FALSE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    if (r->update && !cairo_region_is_empty(r->update.get()))
        sendMessage(hwnd, WM_PAINT, nullptr, nullptr);
    for (HWND child : table().children(hwnd)) WinUpdateWindow(child);
    return TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    if (fEnable) {
        if (r->updateDisabled > 0) r->updateDisabled = 0;
        invalidate(hwnd, nullptr, true);
    } else {
        r->updateDisabled = 1;
    }
    return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail<HPS>(PMERR_INVALID_HWND);
    // A space that names nothing is refused before the update region is forgotten, so the window
    // is still painted later.
    if (hps && !pm::gpi::windowOfPS(hps)) return fail<HPS>(PMERR_PARAMETER_OUT_OF_RANGE);
    cairo_rectangle_int_t extents{0, 0, 0, 0};
    if (r->update) cairo_region_get_extents(r->update.get(), &extents);
    RECTL painted{extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
    if (prclPaint) *prclPaint = painted;
    notifyObservers([&](Observer& o) { o.paintBegun(hwnd, painted); });
    CairoRegionPtr clip = paintClip(hwnd, r->update.get(), (r->style & WS_CLIPCHILDREN) != 0);
    if (!r->update) cairo_region_subtract(clip.get(), clip.get());
    forgetUpdate(hwnd);
    return hps ? hps : makePS(hwnd, clip.get());
}

BOOL WinEndPaint(HPS hps) {
    return releasePS(hps);
}

HPS WinGetPS(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail<HPS>(PMERR_INVALID_HWND);
    CairoRegionPtr clip = visibleRegion(hwnd, (r->style & WS_CLIPCHILDREN) != 0);
    return makePS(hwnd, clip.get());
}

BOOL WinReleasePS(HPS hps) {
    return releasePS(hps);
}
