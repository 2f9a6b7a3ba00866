#include "pm/gpi/PresentationSpace.h"

#include <algorithm>
#include <cstdint>

#include "pm/gpi/FontCache.h"
#include "pm/gpi/RegionClip.h"

namespace pm::gpi {

namespace {

// Far beyond any surface, yet well inside what cairo's fixed-point coordinates can hold.
constexpr std::int64_t deviceLimit = std::int64_t(1) << 28;

int clampToDevice(std::int64_t value) {
    return static_cast<int>(std::clamp(value, -deviceLimit, deviceLimit));
}

LONG clampToLong(std::int64_t value) {
    return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void setSourceRgb(cairo_t* cr, Rgb rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

}  // namespace

PresentationSpace::PresentationSpace(HWND window, const DrawingTarget& target)
    : window_(window),
      left_(target.left),
      bottom_(target.bottom),
      width_(std::max(target.width, 0)),
      height_(std::max(target.height, 0)),
      drawn_(cairo_region_create()),
      font_(FontCache::defaultProportional()) {
    const cairo_rectangle_int_t windowRect{left_, bottom_ - height_, width_, height_};
    clip_.reset(target.clip ? cairo_region_copy(target.clip)
                            : cairo_region_create_rectangle(&windowRect));
    cairo_region_intersect_rectangle(clip_.get(), &windowRect);
    if (BitwiseMix::canApply(target.surface)) {
        const cairo_rectangle_int_t whole{0, 0, cairo_image_surface_get_width(target.surface),
                                          cairo_image_surface_get_height(target.surface)};
        cairo_region_intersect_rectangle(clip_.get(), &whole);
    }
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(clip_.get(), &extents);
    limits_ = {extents.x - left_, bottom_ - extents.y - extents.height,
               extents.x + extents.width - left_, bottom_ - extents.y};
    cairo_matrix_init(&userToDevice_, 1, 0, 0, -1, left_, bottom_);
    if (target.surface) createContext(target);
}

void PresentationSpace::createContext(const DrawingTarget& target) {
    surface_ = target.surface;
    cr_.reset(cairo_create(surface_));
    clipToRegion(cr_.get(), clip_.get());
    cairo_set_matrix(cr_.get(), &userToDevice_);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr_.get(), CAIRO_FILL_RULE_WINDING);
}

CairoRegionPtr PresentationSpace::drawnRegion() const {
    return CairoRegionPtr(cairo_region_copy(drawn_.get()));
}

bool PresentationSpace::setColor(LONG index) {
    if (!ColorTable::system().isValid(index)) return false;
    color_ = index;
    return true;
}

bool PresentationSpace::setBackColor(LONG index) {
    if (!ColorTable::system().isValid(index)) return false;
    backColor_ = index;
    return true;
}

bool PresentationSpace::setMix(LONG mix) {
    switch (mix) {
        case FM_DEFAULT:
        case FM_OR:
        case FM_OVERPAINT:
        case FM_XOR:
        case FM_LEAVEALONE:
        case FM_INVERT:
            mix_ = mix;
            return true;
        default:
            return false;
    }
}

bool PresentationSpace::setBackMix(LONG mix) {
    if (mix != BM_DEFAULT && mix != BM_OVERPAINT && mix != BM_LEAVEALONE) return false;
    backMix_ = mix;
    return true;
}

PresentationSpace::PixelMix PresentationSpace::pixelMixOf(LONG mix) {
    switch (mix) {
        case FM_OR:
            return PixelMix::Or;
        case FM_XOR:
            return PixelMix::Xor;
        case FM_INVERT:
            return PixelMix::Invert;
        case FM_LEAVEALONE:
            return PixelMix::LeaveAlone;
        default:
            return PixelMix::Overpaint;
    }
}

Rgb PresentationSpace::currentRgb() const {
    return ColorTable::system().foreground(color_).value_or(0);
}

bool PresentationSpace::insideWindow(const POINTL& point) const {
    return point.x >= 0 && point.y >= 0 && point.x < width_ && point.y < height_;
}

LONG PresentationSpace::pel(const POINTL& point) const {
    if (!insideWindow(point) || !BitwiseMix::canApply(surface_)) return CLR_ERROR;
    const int x = left_ + point.x;
    const int y = bottom_ - 1 - point.y;
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface_) ||
        y >= cairo_image_surface_get_height(surface_)) {
        return CLR_ERROR;
    }
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(row) + x;
    return ColorTable::system().nearestIndex(*pixel & 0xFFFFFF);
}

PixelArea PresentationSpace::newArea() const {
    return PixelArea(limits_);
}

bool PresentationSpace::line(const POINTL& to) {
    PixelArea area = newArea();
    area.addLine(position_, to);
    position_ = to;
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

// One area for the whole line, so that an XOR mix changes a shared corner once, not twice.
bool PresentationSpace::polyLine(std::span<const POINTL> points) {
    PixelArea area = newArea();
    for (const POINTL& point : points) {
        area.addLine(position_, point);
        position_ = point;
    }
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

bool PresentationSpace::box(LONG control, const POINTL& corner, LONG hRound, LONG vRound) {
    if (control != DRO_FILL && control != DRO_OUTLINE && control != DRO_OUTLINEFILL) return false;
    PixelArea area = newArea();
    area.addBox(position_, corner, hRound, vRound, control != DRO_OUTLINE);
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

bool PresentationSpace::setPel(const POINTL& point) {
    PixelArea area = newArea();
    area.addPixel(point);
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

bool PresentationSpace::fillRect(const RECTL& rect, LONG colorIndex) {
    const auto rgb = ColorTable::system().foreground(colorIndex);
    if (!rgb) return false;
    PixelArea area = newArea();
    area.addRect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
    return paintArea(area, *rgb, PixelMix::Overpaint);
}

bool PresentationSpace::invertRect(const RECTL& rect) {
    PixelArea area = newArea();
    area.addRect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
    return paintArea(area, 0xFFFFFF, PixelMix::Invert);
}

bool PresentationSpace::charStringAt(POINTL start, std::string_view text) {
    if (!font_) return false;
    const std::int64_t width = font_->width(text);
    const std::int64_t em = font_->metrics().lEmHeight;
    position_ = {clampToLong(std::int64_t(start.x) + width), start.y};
    if (backMix_ == BM_OVERPAINT) {
        PixelArea background = newArea();
        background.addRect(start.x, clampToLong(std::int64_t(start.y) - font_->descent()),
                           position_.x, clampToLong(std::int64_t(start.y) + font_->ascent()));
        const Rgb backRgb = ColorTable::system().background(backColor_).value_or(0xFFFFFF);
        if (!paintArea(background, backRgb, PixelMix::Overpaint)) return false;
    }
    const std::int64_t x = start.x;
    const std::int64_t y = start.y;
    const RECTL ink{clampToLong(x - em), clampToLong(y - font_->descent() - em),
                    clampToLong(x + width + em), clampToLong(y + font_->ascent() + em)};
    const double firstX = double(limits_.xLeft) - start.x;
    const double lastX = double(limits_.xRight) - start.x;
    const Font& font = *font_;
    auto painter = [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, start.x, start.y);
        cairo_scale(cr, 1, -1);  // glyphs are drawn upright, in the screen's orientation
        font.show(cr, text, firstX, lastX);
        cairo_restore(cr);
    };
    return render(painter, ink, currentRgb(), pixelMixOf(mix_));
}

std::array<POINTL, TXTBOX_COUNT> PresentationSpace::textBox(std::string_view text) const {
    const LONG width = font_ ? font_->width(text) : 0;
    const LONG ascent = font_ ? font_->ascent() : 0;
    const LONG descent = font_ ? font_->descent() : 0;
    std::array<POINTL, TXTBOX_COUNT> box{};
    box[TXTBOX_TOPLEFT] = {0, ascent};
    box[TXTBOX_BOTTOMLEFT] = {0, -descent};
    box[TXTBOX_TOPRIGHT] = {width, ascent};
    box[TXTBOX_BOTTOMRIGHT] = {width, -descent};
    box[TXTBOX_CONCAT] = {width, 0};
    return box;
}

bool PresentationSpace::paintArea(const PixelArea& area, Rgb rgb, PixelMix mix) {
    if (area.empty()) return true;
    auto painter = [&area](cairo_t* cr) {
        area.appendPath(cr);
        cairo_fill(cr);
    };
    return render(painter, area.bounds(), rgb, mix);
}

cairo_rectangle_int_t PresentationSpace::toDevice(const RECTL& rect) const {
    const int x0 = clampToDevice(std::int64_t(left_) + rect.xLeft);
    const int x1 = clampToDevice(std::int64_t(left_) + rect.xRight);
    const int y0 = clampToDevice(std::int64_t(bottom_) - rect.yTop);
    const int y1 = clampToDevice(std::int64_t(bottom_) - rect.yBottom);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool PresentationSpace::render(const Painter& painter, const RECTL& bounds, Rgb rgb, PixelMix mix) {
    if (mix == PixelMix::LeaveAlone || !cr_) return true;
    const cairo_rectangle_int_t device = toDevice(bounds);
    CairoRegionPtr touched(cairo_region_create_rectangle(&device));
    cairo_region_intersect(touched.get(), clip_.get());
    if (cairo_region_is_empty(touched.get())) return true;
    if (mix == PixelMix::Overpaint) {
        cairo_save(cr_.get());
        setSourceRgb(cr_.get(), rgb);
        painter(cr_.get());
        cairo_restore(cr_.get());
    } else {
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(touched.get(), &extents);
        const auto operation =
            mix == PixelMix::Or ? BitwiseMix::Operation::Or : BitwiseMix::Operation::Xor;
        const Rgb operand = mix == PixelMix::Invert ? 0xFFFFFF : rgb;
        if (!BitwiseMix::apply(surface_, clip_.get(), extents, userToDevice_, painter, operation,
                               operand)) {
            return false;
        }
    }
    cairo_region_union(drawn_.get(), touched.get());
    return true;
}

}  // namespace pm::gpi
