/*
 * Collects what must be repainted and turns it into WM_PAINT and presentation spaces. Invalidating
 * adds an area, in window coordinates, to the window's update region and puts the window in its
 * thread's paint queue; the message loop asks nextPaintMessage for the next one. WinBeginPaint
 * turns the region into a clip, forgets it and gives out a space, and WinEndPaint reports what was
 * drawn as damage to the top-level surface. Regions and queues belong to the owner thread, so work
 * on windows of other threads is run there.
 */
#include "pm/core/Painting.h"

#include <mutex>

#include "pm/core/Delivery.h"
#include "pm/core/Geometry.h"
#include "pm/core/PaintQueue.h"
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

// Counts the links to a parent: a window whose parent has a parent without one of its own gives 2,
// and an unknown window gives 0. The table stays locked for the whole climb so the links are read
// as one state.
int depthOf(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    int depth = 0;
    for (WindowRecord* r = table().find(hwnd); r && r->parent; r = table().find(r->parent)) {
        ++depth;
    }
    return depth;
}

void addToUpdate(WindowRecord& r, const cairo_region_t* area) {
    if (!r.update) r.update = emptyRegion();
    cairo_region_union(r.update.get(), area);
    // A window without a queue keeps its region but has nowhere to wait for WM_PAINT.
    if (!r.queue) return;
    PaintQueue& waiting = r.queue->windowsToPaint();
    // Adding twice would do no harm; the test spares the climb through the ancestors for a window
    // that already waits.
    if (!waiting.contains(r.handle)) waiting.add(r.handle, depthOf(r.handle));
}

void invalidateChildren(HWND hwnd, const cairo_region_t* area, bool includeChildren) {
    for (HWND child : table().children(hwnd)) {
        WindowRecord* c = table().find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        // Most children of a window with many lie outside a small area: they are passed over
        // without copying the area or calling on their thread.
        cairo_rectangle_int_t childRect{c->x, c->y, c->cx, c->cy};
        if (cairo_region_contains_rectangle(area, &childRect) == CAIRO_REGION_OVERLAP_OUT) continue;
        CairoRegionPtr childArea = copyOf(area);
        // Shifts the area into the child's own coordinates: a corner at (30, 40) in the parent is
        // (20, 25) in a child placed at (10, 15).
        cairo_region_translate(childArea.get(), -c->x, -c->y);
        MRESULT ignored;
        // The child may belong to another thread, and its region and queue may be changed only
        // there.
        runOnOwner(
            child,
            [&] {
                invalidateRegion(child, childArea.get(), includeChildren);
                return MRESULT{};
            },
            ignored);
    }
}

// Whether a waiting window is painted next, passed over for now, or has nothing left to paint.
PaintQueue::Verdict judgeWaiting(HWND hwnd, HWND filter) {
    WindowRecord* r = table().find(hwnd);
    // A region can be empty while its window still waits, because WinValidateRect subtracts a
    // rectangle without touching the queue. Such a window is dropped here.
    if (!r || !r->update || cairo_region_is_empty(r->update.get()) || !isShowing(hwnd)) {
        // A hidden window has nothing to paint; its region goes with its place in the queue.
        if (r) r->update.reset();
        return PaintQueue::Verdict::Drop;
    }
    // With updates disabled, or outside the filter, the window keeps both its region and its
    // place, so it is painted once the obstacle is gone.
    bool eligible = r->updateDisabled == 0 && (!filter || hwnd == filter);
    return eligible ? PaintQueue::Verdict::Take : PaintQueue::Verdict::Skip;
}

// The update region in surface pixels, clipped to what the window may paint.
CairoRegionPtr paintClip(HWND hwnd, const cairo_region_t* update, bool clipChildren) {
    CairoRegionPtr clip = visibleRegion(hwnd, clipChildren);
    // No update region leaves the whole visible area as the clip; WinBeginPaint has to empty it
    // for that case.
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
    // Surface rows count downwards, so the bottom edge is the larger number: a window at row 100
    // with height 50 has its bottom at 150.
    target.bottom = rect.y + rect.height;
    target.width = rect.width;
    target.height = rect.height;
    target.clip = clip;
    return gpi::createWindowPS(hwnd, target);
}

BOOL releasePS(HPS hps) {
    HWND hwnd = gpi::windowOfPS(hps);
    if (!hwnd) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    // The drawn region must be fetched while the space still exists. Passing it on as damage tells
    // the surface which part has changed.
    if (CairoRegionPtr drawn = gpi::drawnRegionOfPS(hps)) {
        if (HWND top = topLevelOf(hwnd)) Surfaces::instance().addDamage(top, drawn.get());
    }
    return gpi::destroyWindowPS(hps) ? TRUE : FALSE;
}

}  // namespace

void invalidate(HWND hwnd, const RECTL* rect, bool includeChildren) {
    if (hwnd == HWND_DESKTOP) {
        // The rectangle is ignored for the desktop: its top-level windows are invalidated whole,
        // through the public call because they may belong to different threads.
        for (HWND top : table().children(HWND_DESKTOP)) WinInvalidateRect(top, nullptr, TRUE);
        return;
    }
    WindowRecord* r = table().find(hwnd);
    if (!r) return;
    CairoRegionPtr area = regionOf({0, 0, r->cx, r->cy});
    if (rect) {
        cairo_rectangle_int_t asked{rect->xLeft, rect->yBottom, rect->xRight - rect->xLeft,
                                    rect->yTop - rect->yBottom};
        // An empty or reversed rectangle asks for nothing. Others are cut to the window: columns
        // 90 to 120 of a window 100 wide leave 90 to 100.
        if (asked.width <= 0 || asked.height <= 0) return;
        cairo_region_intersect_rectangle(area.get(), &asked);
    }
    invalidateRegion(hwnd, area.get(), includeChildren);
}

void invalidateRegion(HWND hwnd, const cairo_region_t* region, bool includeChildren) {
    WindowRecord* r = table().find(hwnd);
    // A window that is not showing records nothing, so whoever shows it must invalidate it then.
    if (!r || !isShowing(hwnd)) return;
    CairoRegionPtr area = copyOf(region);
    cairo_rectangle_int_t whole{0, 0, r->cx, r->cy};
    cairo_region_intersect_rectangle(area.get(), &whole);
    if (cairo_region_is_empty(area.get())) return;
    addToUpdate(*r, area.get());
    forEachRectangle(area.get(), [&](const cairo_rectangle_int_t& added) {
        RECTL rect{added.x, added.y, added.x + added.width, added.y + added.height};
        notifyObservers([&](Observer& o) { o.invalidated(hwnd, rect); });
    });
    // A parent that does not clip its children paints over them, so they must be repainted even
    // when not asked for. The flag is passed on unchanged, and each child decides by its own style
    // about its children.
    if (includeChildren || !(r->style & WS_CLIPCHILDREN))
        invalidateChildren(hwnd, area.get(), includeChildren);
}

void forgetUpdate(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return;
    // Region and place in the queue go together; a place without a region would be dropped at the
    // next look anyway.
    r->update.reset();
    if (r->queue) r->queue->windowsToPaint().remove(hwnd);
}

HPS getPSOverChildren(HWND hwnd) {
    if (!table().find(hwnd)) return 0;
    // False keeps the children's area in the clip, whatever the window's own style says.
    CairoRegionPtr clip = visibleRegion(hwnd, false);
    return makePS(hwnd, clip.get());
}

bool nextPaintMessage(MessageQueue& queue, HWND filter, QMSG& out) {
    PaintQueue& waiting = queue.windowsToPaint();
    std::uint64_t linkCount = table().linkCount();
    // The link count changes when windows get other parents, which can make stored depths wrong
    // and put a child ahead of its parent. Equal counts spare the rebuild.
    if (waiting.depthsOfLinkCount() != linkCount) waiting.redepth(linkCount, depthOf);
    auto judge = [filter](HWND hwnd) { return judgeWaiting(hwnd, filter); };
    HWND next = 0;
    if (!filter) {
        next = waiting.first(judge);
    } else if (waiting.contains(filter)) {
        // With a filter a single window matters, so it is judged directly and the others are
        // neither visited nor dropped.
        PaintQueue::Verdict verdict = judge(filter);
        if (verdict == PaintQueue::Verdict::Drop) waiting.remove(filter);
        if (verdict == PaintQueue::Verdict::Take) next = filter;
    }
    if (!next) return false;
    out = QMSG{next, WM_PAINT, nullptr, nullptr, 0, {0, 0}, 0};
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
                // May leave an empty region with the window still queued; judgeWaiting clears that
                // up later.
                cairo_region_subtract_rectangle(r->update.get(), &rect);
            }
            if (fIncludeChildren) {
                for (HWND child : table().children(hwnd)) {
                    WindowRecord* c = table().find(child);
                    if (!c) continue;
                    // Moves the rectangle into the child's coordinates: columns 10 to 50 become
                    // -10 to 30 for a child at 20. Without a rectangle the child's whole area is
                    // validated.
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
    // Without an update region the rectangle is all zeros and the answer is FALSE; a null prcl
    // asks for the answer alone.
    if (prcl) *prcl = {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
    return extents.width > 0 && extents.height > 0 ? TRUE : FALSE;
}

BOOL WinUpdateWindow(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    // The message is sent, so the window paints before this call goes on, without waiting for the
    // loop to run dry. Children follow their parent, as in the paint queue.
    if (r->update && !cairo_region_is_empty(r->update.get()))
        sendMessage(hwnd, WM_PAINT, nullptr, nullptr);
    for (HWND child : table().children(hwnd)) WinUpdateWindow(child);
    return TRUE;
}

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    if (fEnable) {
        // This is a flag and not a count: one enabling call undoes several disabling ones. The
        // whole window and its children are then invalidated.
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
    // The clip is worked out before forgetUpdate, which throws away the region it is made from.
    CairoRegionPtr clip = paintClip(hwnd, r->update.get(), (r->style & WS_CLIPCHILDREN) != 0);
    // With nothing to update, the clip is the whole visible area; subtracting it from itself
    // leaves it empty, so a new space draws nothing.
    if (!r->update) cairo_region_subtract(clip.get(), clip.get());
    // Forgotten before the caller draws, so an area invalidated during painting starts a new
    // region and brings another WM_PAINT.
    forgetUpdate(hwnd);
    return hps ? hps : makePS(hwnd, clip.get());
}

BOOL WinEndPaint(HPS hps) {
    return releasePS(hps);
}

HPS WinGetPS(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail<HPS>(PMERR_INVALID_HWND);
    // The update region is neither consulted nor changed: drawing here does not count as answering
    // WM_PAINT.
    CairoRegionPtr clip = visibleRegion(hwnd, (r->style & WS_CLIPCHILDREN) != 0);
    return makePS(hwnd, clip.get());
}

BOOL WinReleasePS(HPS hps) {
    return releasePS(hps);
}
