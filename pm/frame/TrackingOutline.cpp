#include "pm/frame/TrackingOutline.h"

#include <algorithm>

#include "pm/cairo/CairoPtr.h"
#include "pm/core/Painting.h"

namespace pm::frame {

namespace {

cairo_rectangle_int_t areaOf(const RECTL& rect) {
    return {rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

// The rectangle's border, `thickness` pixels deep inside it.
CairoRegionPtr border(const RECTL& rect, SIZEL thickness) {
    CairoRegionPtr region = regionOf(areaOf(rect));
    const cairo_rectangle_int_t inner =
        areaOf({rect.xLeft + thickness.cx, rect.yBottom + thickness.cy, rect.xRight - thickness.cx,
                rect.yTop - thickness.cy});
    if (inner.width > 0 && inner.height > 0) cairo_region_subtract_rectangle(region.get(), &inner);
    return region;
}

// Inverts the part of a top-level window that the region (desktop coordinates) covers, over its
// children too. The region's rectangles do not overlap, so no pixel is inverted twice.
void invertIn(HWND topLevel, const SWP& place, const cairo_region_t* part) {
    if (cairo_region_is_empty(part)) return;
    const HPS hps = core::getPSOverChildren(topLevel);
    if (!hps) return;
    forEachRectangle(part, [&](const cairo_rectangle_int_t& r) {
        const RECTL inWindow{r.x - place.x, r.y - place.y, r.x + r.width - place.x,
                             r.y + r.height - place.y};
        WinInvertRect(hps, &inWindow);
    });
    WinReleasePS(hps);
}

}  // namespace

TrackingOutline::TrackingOutline(HWND space, SIZEL thickness)
    : space_(space), thickness_{std::max<LONG>(1, thickness.cx), std::max<LONG>(1, thickness.cy)} {}

TrackingOutline::~TrackingOutline() {
    hide();
}

void TrackingOutline::show(const RECTL& rect) {
    RECTL onDesktop = rect;
    WinMapWindowPoints(space_, HWND_DESKTOP, reinterpret_cast<POINTL*>(&onDesktop), 2);
    hide();
    invert(onDesktop);
    shown_ = onDesktop;
}

void TrackingOutline::hide() {
    if (!shown_) return;
    invert(*shown_);
    shown_.reset();
}

// Each top-level window gets the part of the border that no window above it hides.
void TrackingOutline::invert(const RECTL& desktopRect) {
    CairoRegionPtr outline = border(desktopRect, thickness_);
    CairoRegionPtr covered = emptyRegion();
    for (HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP); top; top = WinQueryWindow(top, QW_NEXT)) {
        if (!WinIsWindowVisible(top)) continue;
        SWP place{};
        WinQueryWindowPos(top, &place);
        cairo_rectangle_int_t area{place.x, place.y, place.cx, place.cy};
        CairoRegionPtr part = copyOf(outline.get());
        cairo_region_intersect_rectangle(part.get(), &area);
        cairo_region_subtract(part.get(), covered.get());
        invertIn(top, place, part.get());
        cairo_region_union_rectangle(covered.get(), &area);
    }
}

}  // namespace pm::frame
