#include "pm/frame/TrackingOutline.h"

#include <algorithm>

#include "pm/cairo/CairoPtr.h"
#include "pm/core/Geometry.h"
#include "pm/core/Surfaces.h"

namespace pm::frame {

namespace {

cairo_rectangle_int_t areaOf(const RECTL& rect) {
    return {rect.xLeft, rect.yBottom, rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

// The rectangle's border, `thickness` pixels deep inside it.
CairoRegionPtr border(const RECTL& rect, SIZEL thickness) {
    const cairo_rectangle_int_t outer = areaOf(rect);
    CairoRegionPtr region(cairo_region_create_rectangle(&outer));
    const cairo_rectangle_int_t inner =
        areaOf({rect.xLeft + thickness.cx, rect.yBottom + thickness.cy, rect.xRight - thickness.cx,
                rect.yTop - thickness.cy});
    if (inner.width > 0 && inner.height > 0) cairo_region_subtract_rectangle(region.get(), &inner);
    return region;
}

// Inverts the part of a top-level window's pixels that the region (desktop coordinates) covers.
void invertIn(HWND topLevel, const SWP& place, const cairo_region_t* part) {
    cairo_surface_t* image = core::Surfaces::instance().image(topLevel);
    if (!image || cairo_region_is_empty(part)) return;
    CairoRegionPtr onSurface(cairo_region_create());
    for (int i = 0, n = cairo_region_num_rectangles(part); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(part, i, &r);
        RECTL inWindow{r.x - place.x, r.y - place.y, r.x + r.width - place.x,
                       r.y + r.height - place.y};
        cairo_rectangle_int_t pixels = core::windowToSurface(topLevel, inWindow);
        cairo_region_union_rectangle(onSurface.get(), &pixels);
    }
    CairoContextPtr cr(cairo_create(image));
    for (int i = 0, n = cairo_region_num_rectangles(onSurface.get()); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(onSurface.get(), i, &r);
        cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    }
    // White less each colour is its inverse, and the inverse of that the colour again.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_fill(cr.get());
    cr.reset();
    core::Surfaces::instance().addDamage(topLevel, onSurface.get());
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
    CairoRegionPtr covered(cairo_region_create());
    for (HWND top = WinQueryWindow(HWND_DESKTOP, QW_TOP); top; top = WinQueryWindow(top, QW_NEXT)) {
        if (!WinIsWindowVisible(top)) continue;
        SWP place{};
        WinQueryWindowPos(top, &place);
        cairo_rectangle_int_t area{place.x, place.y, place.cx, place.cy};
        CairoRegionPtr part(cairo_region_copy(outline.get()));
        cairo_region_intersect_rectangle(part.get(), &area);
        cairo_region_subtract(part.get(), covered.get());
        invertIn(top, place, part.get());
        cairo_region_union_rectangle(covered.get(), &area);
    }
}

}  // namespace pm::frame
