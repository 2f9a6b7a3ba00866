/*
 * Draws lines, boxes, text, images and block copies on a cairo surface, in units whose y axis
 * points upwards. attach sets the base for all of it: from a target it derives the clip region in
 * device pixels, the visible limits in units and the matrix between the two. Lines, boxes and
 * fills gather a PixelArea within those limits and reach render through paintArea, glyphs go to
 * render directly, while blit and drawImage do their own compositing. Painting adds the clipped
 * device rectangle to drawn_, which starts empty at each attach. Without a context, the painting
 * steps do nothing and report success.
 */
#include "pm/gpi/PresentationSpace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pm/gpi/BitmapTable.h"
#include "pm/gpi/RasterBlit.h"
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

PresentationSpace::PresentationSpace(HWND window, const DrawingTarget& target) : window_(window) {
    attach(target);
}

// Starts with an empty target, so there is nothing to draw on until setBitmap or retarget supplies
// a surface. State such as colours and position can be set before that.
PresentationSpace::PresentationSpace(Kind kind, Units units)
    : memory_(kind == Kind::Memory),
      drawsForDevice_(kind == Kind::Device),
      units_(units),
      fonts_(units.resolution) {
    attach({});
}

std::unique_ptr<PresentationSpace> PresentationSpace::memory() {
    return memory(Units{});
}

std::unique_ptr<PresentationSpace> PresentationSpace::memory(Units units) {
    return std::unique_ptr<PresentationSpace>(new PresentationSpace(Kind::Memory, units));
}

std::unique_ptr<PresentationSpace> PresentationSpace::forDevice(Units units) {
    return std::unique_ptr<PresentationSpace>(new PresentationSpace(Kind::Device, units));
}

// Only a space made by forDevice may change its target this way; a memory space gets its surface
// from setBitmap.
bool PresentationSpace::retarget(const DrawingTarget& target) {
    if (!drawsForDevice_) return false;
    attach(target);
    return true;
}

// Units that a pixel edge falls in, rounded outwards so that the limits hold every pixel.
LONG PresentationSpace::toUnits(double pixels, bool roundUp) const {
    // At 2 pixels per unit, pixel edge 5 lies at 2.5 units and becomes 2 as a lower limit or 3 as
    // an upper one.
    const double units = pixels / units_.pixelsPerUnit;
    return clampToLong(std::int64_t(roundUp ? std::ceil(units) : std::floor(units)));
}

int PresentationSpace::toPixels(std::int64_t units) const {
    // The usual scale of one skips the trip through floating point.
    if (units_.pixelsPerUnit == 1.0) return clampToDevice(units);
    return clampToDevice(std::llround(double(units) * units_.pixelsPerUnit));
}

// A bitmap selected into a space that goes away can be selected elsewhere and deleted.
PresentationSpace::~PresentationSpace() {
    if (bitmapHandle_) BitmapTable::instance().deselect(bitmapHandle_, this);
}

// Returns the bitmap that was selected before, or HBM_ERROR for a space that is not a memory one.
// A null handle only takes the present bitmap out and leaves the space without a surface.
HBITMAP PresentationSpace::setBitmap(HBITMAP handle) {
    if (!memory_) return HBM_ERROR;
    const HBITMAP previous = bitmapHandle_;
    if (handle == previous) return previous;
    std::shared_ptr<Bitmap> bitmap;
    if (handle) {
        // The new bitmap is claimed before the old one is let go, so a refused selection leaves
        // the space as it was.
        bitmap = BitmapTable::instance().select(handle, this);
        if (!bitmap) return HBM_ERROR;
    }
    if (previous) BitmapTable::instance().deselect(previous, this);
    bitmapHandle_ = handle;
    bitmap_ = std::move(bitmap);
    DrawingTarget target;
    if (bitmap_) {
        // The bottom edge equals the height because device rows count downwards: unit row 0 is the
        // bitmap's last row.
        target = {bitmap_->surface(), 0,      bitmap_->height(), bitmap_->width(),
                  bitmap_->height(),  nullptr};
    }
    attach(target);
    return previous;
}

// Replaces everything that depends on the surface, and forgets what was drawn so far. Colours,
// mixes, pattern, position and font are left alone, so they carry over to the new target.
void PresentationSpace::attach(const DrawingTarget& target) {
    left_ = target.left;
    bottom_ = target.bottom;
    width_ = std::max(target.width, 0);
    height_ = std::max(target.height, 0);
    drawn_.reset(cairo_region_create());
    cr_.reset();
    surface_ = nullptr;
    // bottom_ is the device row just below the window, so the window covers the rows from bottom_
    // - height_ up to but not including bottom_.
    const cairo_rectangle_int_t windowRect{left_, bottom_ - height_, width_, height_};
    clip_.reset(target.clip ? cairo_region_copy(target.clip)
                            : cairo_region_create_rectangle(&windowRect));
    cairo_region_intersect_rectangle(clip_.get(), &windowRect);
    // The size queries work on image surfaces only. For those the clip is also cut to the surface,
    // so that code touching pixels directly stays within the buffer.
    if (BitwiseMix::canApply(target.surface)) {
        const cairo_rectangle_int_t whole{0, 0, cairo_image_surface_get_width(target.surface),
                                          cairo_image_surface_get_height(target.surface)};
        cairo_region_intersect_rectangle(clip_.get(), &whole);
    }
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(clip_.get(), &extents);
    // The clip's extents, made relative to the window's lower left corner and turned upside down.
    // With bottom_ = 100 and extents from row 20 with height 30, the limits run from 50 to 80
    // pixels above the bottom, then go to units.
    limits_ = {
        toUnits(extents.x - left_, false), toUnits(bottom_ - extents.y - extents.height, false),
        toUnits(extents.x + extents.width - left_, true), toUnits(bottom_ - extents.y, true)};
    const double scale = units_.pixelsPerUnit;
    // The negative vertical scale turns the upward y axis into cairo's downward one. With left_ =
    // 10, bottom_ = 100 and scale 1, the point (3,5) lands at (13,95).
    cairo_matrix_init(&userToDevice_, scale, 0, 0, -scale, left_, bottom_);
    if (target.surface) createContext(target);
}

void PresentationSpace::createContext(const DrawingTarget& target) {
    surface_ = target.surface;
    cr_.reset(cairo_create(surface_));
    // The region is in device pixels, so it is applied while the new context still has its
    // identity matrix. Setting the unit matrix first would scale and flip the clip.
    clipToRegion(cr_.get(), clip_.get());
    cairo_set_matrix(cr_.get(), &userToDevice_);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_NONE);
    // Areas may hold overlapping rectangles, such as the four sides of a box sharing its corners.
    // Under the winding rule an overlap stays filled, where even-odd would punch holes.
    cairo_set_fill_rule(cr_.get(), CAIRO_FILL_RULE_WINDING);
}

CairoRegionPtr PresentationSpace::drawnRegion() const {
    return CairoRegionPtr(cairo_region_copy(drawn_.get()));
}

// An index that is not valid leaves the old colour in place; the other setters refuse bad values
// in the same way.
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
        // FM_DEFAULT and FM_OVERPAINT both end here.
        default:
            return PixelMix::Overpaint;
    }
}

Rgb PresentationSpace::currentRgb() const {
    return ColorTable::system().foreground(color_).value_or(0);
}

Rgb PresentationSpace::backgroundRgb() const {
    return ColorTable::system().background(backColor_).value_or(0xFFFFFF);
}

bool PresentationSpace::setPattern(LONG symbol) {
    if (!FillPattern::isValid(symbol)) return false;
    pattern_ = symbol;
    return true;
}

FillPattern PresentationSpace::fillPattern() const {
    return FillPattern(pattern_, currentRgb(), backgroundRgb());
}

// The point's pixel lies in the window (whose size is in pixels).
bool PresentationSpace::insideWindow(const POINTL& point) const {
    const double scale = units_.pixelsPerUnit;
    // Floor, not a plain cast: at half a pixel per unit, x = -1 is pixel -0.5, which must become
    // -1 and count as outside, whereas a cast would make it 0.
    const double x = std::floor(point.x * scale);
    const double y = std::floor(point.y * scale);
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

LONG PresentationSpace::pel(const POINTL& point) const {
    // Reading back needs a surface whose pixels can be reached, so any other kind answers
    // CLR_ERROR, as does a point outside the window.
    if (!insideWindow(point) || !BitwiseMix::canApply(surface_)) return CLR_ERROR;
    const double scale = units_.pixelsPerUnit;
    const int x = left_ + int(std::floor(point.x * scale));
    // Row 0 is the one just above bottom_: with bottom_ = 100 it is device row 99.
    const int y = bottom_ - 1 - int(std::floor(point.y * scale));
    // The window may reach beyond its surface, so being inside the window does not prove that the
    // pixel exists.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface_) ||
        y >= cairo_image_surface_get_height(surface_)) {
        return CLR_ERROR;
    }
    // Pending cairo drawing has to reach the memory before it is read directly.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               std::ptrdiff_t(y) * cairo_image_surface_get_stride(surface_);
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(row) + x;
    return ColorTable::system().nearestIndex(*pixel & 0xFFFFFF);
}

// Cuts the limits down by an optional clip in units. If the two do not meet, the result is a
// reversed rectangle, and PixelArea then drops whatever is added to it.
PixelArea PresentationSpace::newArea(const RECTL* within) const {
    if (!within) return PixelArea(limits_);
    return PixelArea(
        {std::max(limits_.xLeft, within->xLeft), std::max(limits_.yBottom, within->yBottom),
         std::min(limits_.xRight, within->xRight), std::min(limits_.yTop, within->yTop)});
}

bool PresentationSpace::line(const POINTL& to) {
    PixelArea area = newArea();
    area.addLine(position_, to);
    // The position moves to the end point whatever the mix, and even if painting fails.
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
    // Filled and outlined fill come to the same pixels, as outline and interior share one colour.
    // The current position is one corner and, unlike with line, it does not move.
    area.addBox(position_, corner, hRound, vRound, control != DRO_OUTLINE);
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

bool PresentationSpace::setPel(const POINTL& point) {
    PixelArea area = newArea();
    area.addPixel(point);
    return paintArea(area, currentRgb(), pixelMixOf(mix_));
}

bool PresentationSpace::fillRect(const RECTL& rect, LONG colorIndex) {
    // Takes its own colour and overpaints, so the current colour and mix play no part.
    const auto rgb = ColorTable::system().foreground(colorIndex);
    if (!rgb) return false;
    PixelArea area = newArea();
    area.addRect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
    return paintArea(area, *rgb, PixelMix::Overpaint);
}

bool PresentationSpace::invertRect(const RECTL& rect) {
    PixelArea area = newArea();
    area.addRect(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
    // The colour argument has no effect on an inversion; render supplies its own operand for this
    // mix.
    return paintArea(area, 0xFFFFFF, PixelMix::Invert);
}

bool PresentationSpace::setTextAlignment(LONG horizontal, LONG vertical) {
    // These range tests rely on the alignment constants being consecutive values.
    if (horizontal < TA_NORMAL_HORIZ || horizontal > TA_STANDARD_HORIZ) return false;
    if (vertical < TA_NORMAL_VERT || vertical > TA_STANDARD_VERT) return false;
    alignHorizontal_ = horizontal;
    alignVertical_ = vertical;
    return true;
}

// Where a text's baseline starts and how far it runs, relative to its start point.
struct PresentationSpace::TextLayout {
    // Borrowed from the current font, so a layout must not be kept after the font changes.
    const Font& font;
    std::int64_t dx = 0;  // from the start point to the baseline's start
    std::int64_t dy = 0;
    std::int64_t end = 0;      // from the baseline's start to where the text ends
    std::int64_t inkLeft = 0;  // the leftmost and rightmost glyph positions
    std::int64_t inkRight = 0;
};

PresentationSpace::TextLayout PresentationSpace::layOut(std::string_view text,
                                                        const LONG* increments) const {
    // Needs a current font: drawText and textBox both test for one before they call this.
    TextLayout layout{*font()};
    if (increments) {
        // There must be one increment for each byte of text. Increments may be negative, so the
        // extremes are tracked apart from the end: 5, -8, 2 puts the pen at 5, -3, -1, giving
        // inkLeft -3, inkRight 5 and end -1.
        for (std::size_t i = 0; i < text.size(); ++i) {
            layout.end += increments[i];
            layout.inkLeft = std::min(layout.inkLeft, layout.end);
            layout.inkRight = std::max(layout.inkRight, layout.end);
        }
    } else {
        layout.end = layout.inkRight = layout.font.width(text);
    }
    if (alignHorizontal_ == TA_CENTER) layout.dx = -(layout.end / 2);
    if (alignHorizontal_ == TA_RIGHT) layout.dx = -layout.end;
    const LONG ascent = layout.font.ascent();
    const LONG descent = layout.font.descent();
    // Moves the baseline so that the chosen part of the text meets the start point. With ascent 12
    // and descent 4, top alignment gives -12, half gives -4 (the text then spans -8 to 8) and
    // bottom gives 4. Other values keep the baseline at the start point.
    if (alignVertical_ == TA_TOP) layout.dy = -ascent;
    if (alignVertical_ == TA_HALF) layout.dy = -((ascent - descent) / 2);
    if (alignVertical_ == TA_BOTTOM || alignVertical_ == TA_STANDARD_VERT) layout.dy = descent;
    return layout;
}

// Paints from back to front: the opaque rectangle, the background behind the text, the glyphs,
// then underscore and strikeout. The first step that fails ends the call.
bool PresentationSpace::drawText(const TextRun& run) {
    if (!font()) return false;
    const TextLayout layout = layOut(run.text, run.increments);
    if (!run.leavePosition) {
        // Done before any painting, so the position moves even if a later step fails. It keeps the
        // start point's y, not the shifted baseline. Centred text 41 wide that starts at 100 has
        // dx = -20 and leaves the position at 121.
        position_ = {clampToLong(run.start.x + layout.dx + layout.end), run.start.y};
    }
    if (run.opaque) {
        PixelArea fill = newArea(run.clip);
        fill.addRect(run.opaque->xLeft, run.opaque->yBottom, run.opaque->xRight, run.opaque->yTop);
        if (!paintArea(fill, backgroundRgb(), PixelMix::Overpaint)) return false;
    }
    const std::int64_t x = run.start.x + layout.dx;
    const std::int64_t y = run.start.y + layout.dy;
    // Only an explicit overpaint fills behind the text; BM_DEFAULT and BM_LEAVEALONE show what was
    // there.
    if (backMix_ == BM_OVERPAINT) {
        PixelArea background = newArea(run.clip);
        background.addRect(clampToLong(x + layout.inkLeft), clampToLong(y - layout.font.descent()),
                           clampToLong(x + layout.inkRight), clampToLong(y + layout.font.ascent()));
        if (!paintArea(background, backgroundRgb(), PixelMix::Overpaint)) return false;
    }
    if (!drawGlyphs(run, layout)) return false;
    // Decorations asked for by the call are joined with those the selected font brings.
    const USHORT decorations = run.decorations | fonts_.decorations();
    return decorations == 0 || drawDecorations(run, layout, decorations);
}

bool PresentationSpace::drawGlyphs(const TextRun& run, const TextLayout& layout) {
    const Font& font = layout.font;
    // Glyphs may reach outside their advance box, for instance with slanted shapes. The bounds get
    // this margin on each side, since render skips drawing when the bounds miss the clip and
    // records only the area within them.
    const std::int64_t em = std::max(font.metrics().lEmHeight, font.metrics().lMaxCharInc);
    const std::int64_t x = run.start.x + layout.dx;
    const std::int64_t y = run.start.y + layout.dy;
    const RECTL ink{clampToLong(x + layout.inkLeft - em), clampToLong(y - font.descent() - em),
                    clampToLong(x + layout.inkRight + em), clampToLong(y + font.ascent() + em)};
    // Glyphs outside what can be seen are not even laid out.
    double firstX = double(limits_.xLeft) - double(x);
    // Both ends are measured from the baseline's start, because that is the origin the glyphs are
    // drawn from after the translation below.
    double lastX = double(limits_.xRight) - double(x);
    if (run.clip) {
        firstX = std::max(firstX, double(run.clip->xLeft) - double(x));
        lastX = std::min(lastX, double(run.clip->xRight) - double(x));
    }
    auto painter = [&](cairo_t* cr) {
        cairo_save(cr);
        // Moves to the baseline's start first, then flips. The unit matrix already turns y over,
        // so the second flip cancels it and letters stand upright.
        cairo_translate(cr, double(x), double(y));
        cairo_scale(cr, 1, -1);  // glyphs are drawn upright, in the screen's orientation
        font.show(cr, run.text, firstX, lastX, run.increments);
        cairo_restore(cr);
    };
    return render(painter, ink, currentRgb(), pixelMixOf(mix_), run.clip);
}

// Underscore and strikeout lines run along the text in its colour, one-fourteenth of an em thick.
bool PresentationSpace::drawDecorations(const TextRun& run, const TextLayout& layout,
                                        USHORT decorations) {
    const FONTMETRICS& metrics = layout.font.metrics();
    // Adding 7 rounds to the nearest fourteenth: an em of 16 gives 1, an em of 30 gives 2. A tiny
    // font still gets a line of one unit.
    const LONG thickness = std::max<LONG>(1, (metrics.lEmHeight + 7) / 14);
    const std::int64_t x = run.start.x + layout.dx;
    const std::int64_t y = run.start.y + layout.dy;
    const LONG left = clampToLong(x + layout.inkLeft);
    const LONG right = clampToLong(x + layout.inkRight);
    // Both lines go into one area and are painted in one step, so an XOR mix is applied once.
    PixelArea lines = newArea(run.clip);
    if (decorations & FATTR_SEL_UNDERSCORE) {
        // The underscore hangs about a tenth of an em below the baseline: for an em of 16 its top
        // edge is 2 units down and the line fills the unit under that.
        const std::int64_t top = y - std::max<LONG>(1, (metrics.lEmHeight + 5) / 10);
        lines.addRect(left, clampToLong(top - thickness), right, clampToLong(top));
    }
    if (decorations & FATTR_SEL_STRIKEOUT) {
        // Strikeout begins at half the height of the small letters above the baseline and grows
        // upwards.
        const std::int64_t bottom = y + metrics.lXHeight / 2;
        lines.addRect(left, clampToLong(bottom), right, clampToLong(bottom + thickness));
    }
    return paintArea(lines, currentRgb(), pixelMixOf(mix_));
}

// Corners are relative to the text's start point and follow the current alignment, as drawText
// would place them. Without a font all the points are zero.
std::array<POINTL, TXTBOX_COUNT> PresentationSpace::textBox(std::string_view text) const {
    std::array<POINTL, TXTBOX_COUNT> box{};
    if (!font()) return box;
    const TextLayout layout = layOut(text, nullptr);
    const LONG left = clampToLong(layout.dx);
    const LONG right = clampToLong(layout.dx + layout.end);
    const LONG top = clampToLong(layout.dy + layout.font.ascent());
    const LONG bottom = clampToLong(layout.dy - layout.font.descent());
    box[TXTBOX_TOPLEFT] = {left, top};
    box[TXTBOX_BOTTOMLEFT] = {left, bottom};
    box[TXTBOX_TOPRIGHT] = {right, top};
    box[TXTBOX_BOTTOMRIGHT] = {right, bottom};
    // Where following text would start: the same offset by which drawText moves the position, with
    // y unchanged.
    box[TXTBOX_CONCAT] = {right, 0};
    return box;
}

// An area that is empty after clipping counts as painted, so drawing out of sight is no error.
bool PresentationSpace::paintArea(const PixelArea& area, Rgb rgb, PixelMix mix) {
    if (area.empty()) return true;
    auto painter = [&area](cairo_t* cr) {
        area.appendPath(cr);
        cairo_fill(cr);
    };
    return render(painter, area.bounds(), rgb, mix);
}

cairo_rectangle_int_t PresentationSpace::toDevice(const RECTL& rect) const {
    // Top and bottom swap roles because device rows count downwards. With left_ = 10, bottom_ =
    // 100 and scale 1, the rectangle from (2,3) to (6,8) becomes x 12, y 92, width 4, height 5.
    const int x0 = clampToDevice(std::int64_t(left_) + toPixels(rect.xLeft));
    const int x1 = clampToDevice(std::int64_t(left_) + toPixels(rect.xRight));
    const int y0 = clampToDevice(std::int64_t(bottom_) - toPixels(rect.yTop));
    const int y1 = clampToDevice(std::int64_t(bottom_) - toPixels(rect.yBottom));
    // Where units are smaller than pixels, what covers a unit still covers a pixel.
    const int width = rect.xRight > rect.xLeft ? std::max(1, x1 - x0) : 0;
    // At a quarter pixel per unit, the unit from 0 to 1 rounds to 0 on both sides and still gets
    // one pixel. This keeps the recorded area in step with PixelArea, which widens its rectangles
    // likewise.
    const int height = rect.yTop > rect.yBottom ? std::max(1, y1 - y0) : 0;
    return {x0, y0, width, height};
}

CairoRegionPtr PresentationSpace::clipWithin(const RECTL* within) const {
    // No rectangle means no narrowing; the null result tells render to use the space's own clip.
    if (!within) return nullptr;
    CairoRegionPtr clip(cairo_region_copy(clip_.get()));
    const cairo_rectangle_int_t device = toDevice(*within);
    cairo_region_intersect_rectangle(clip.get(), &device);
    return clip;
}

// The common way to the surface for areas and glyphs. The painter draws in units and sets no
// colour; bounds must enclose what it draws, as they decide whether anything is painted and what
// goes into drawn_. An optional rectangle in units narrows the clip for this call alone.
bool PresentationSpace::render(const Painter& painter, const RECTL& bounds, Rgb rgb, PixelMix mix,
                               const RECTL* within) {
    if (mix == PixelMix::LeaveAlone || !cr_) return true;
    const CairoRegionPtr narrowed = clipWithin(within);
    const cairo_region_t* clip = narrowed ? narrowed.get() : clip_.get();
    const cairo_rectangle_int_t device = toDevice(bounds);
    CairoRegionPtr touched(cairo_region_create_rectangle(&device));
    cairo_region_intersect(touched.get(), clip);
    // Nothing visible is touched, so the painter is not run at all.
    if (cairo_region_is_empty(touched.get())) return true;
    if (mix == PixelMix::Overpaint) {
        cairo_save(cr_.get());
        if (narrowed) {
            // The narrowed clip is in device pixels and needs the identity matrix, while the
            // painter needs units, so the unit matrix comes back before it runs. The closing
            // restore removes the extra clip.
            cairo_identity_matrix(cr_.get());
            clipToRegion(cr_.get(), narrowed.get());
            cairo_set_matrix(cr_.get(), &userToDevice_);
        }
        setSourceRgb(cr_.get(), rgb);
        painter(cr_.get());
        cairo_restore(cr_.get());
    } else {
        // Cairo's ordinary painting replaces colours, so Or, Xor and Invert go through BitwiseMix,
        // limited to the extents of what is visible.
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(touched.get(), &extents);
        const auto operation =
            mix == PixelMix::Or ? BitwiseMix::Operation::Or : BitwiseMix::Operation::Xor;
        // Inverting is an XOR with all 24 colour bits set: 0x102030 becomes 0xEFDFCF, and a second
        // pass brings it back.
        const Rgb operand = mix == PixelMix::Invert ? 0xFFFFFF : rgb;
        if (!BitwiseMix::apply(surface_, clip, extents, userToDevice_, painter, operation,
                               operand)) {
            return false;
        }
    }
    // Reached only after successful painting. The region is a rectangle cut to the clip, so it may
    // cover more than the pixels that changed.
    cairo_region_union(drawn_.get(), touched.get());
    return true;
}

BlitSource PresentationSpace::blitSource() const {
    // An empty source stands for a space whose pixels cannot be read; blit turns it down through
    // the same canApply test.
    if (!BitwiseMix::canApply(surface_)) return {};
    return {surface_, left_, bottom_, width_, height_};
}

WideRect PresentationSpace::toSourcePixels(const WideRect& rect) const {
    // At one pixel per unit the rectangle passes unrounded and unclamped; otherwise each edge goes
    // through toPixels.
    if (units_.pixelsPerUnit == 1.0) return rect;
    return {toPixels(rect.xLeft), toPixels(rect.yBottom), toPixels(rect.xRight),
            toPixels(rect.yTop)};
}

namespace {

// Puts the edges in ascending order. Any mirroring they expressed is lost here, so blit compares
// the original edges for that.
WideRect normalised(const WideRect& r) {
    return {std::min(r.xLeft, r.xRight), std::min(r.yBottom, r.yTop), std::max(r.xLeft, r.xRight),
            std::max(r.yBottom, r.yTop)};
}

}  // namespace

// Copies a source rectangle into a target rectangle, stretching or mirroring as needed. The
// visible part is resampled into a picture in units, and combine then merges that picture with the
// target.
bool PresentationSpace::blit(const BlitSource& source, const Blit& blit,
                             const FillPattern& pattern) {
    const WideRect& t = blit.target;
    const WideRect& s = blit.source;
    const WideRect target = normalised(t);
    const std::int64_t width = target.xRight - target.xLeft;
    const std::int64_t height = target.yTop - target.yBottom;
    // A source without area cannot fill a target that has one. If the target is empty as well,
    // nothing needs drawing and the call succeeds further down.
    const bool emptySource = s.xLeft == s.xRight || s.yBottom == s.yTop;
    if (!BitwiseMix::canApply(source.surface) || (emptySource && width > 0 && height > 0)) {
        return false;
    }
    const RECTL visible{LONG(std::max<std::int64_t>(target.xLeft, limits_.xLeft)),
                        LONG(std::max<std::int64_t>(target.yBottom, limits_.yBottom)),
                        LONG(std::min<std::int64_t>(target.xRight, limits_.xRight)),
                        LONG(std::min<std::int64_t>(target.yTop, limits_.yTop))};
    // No surface or nothing in view: success, and the resampling is spared.
    if (!cr_ || visible.xLeft >= visible.xRight || visible.yBottom >= visible.yTop) return true;

    // A side is mirrored only if exactly one of the two rectangles runs backwards along it. Target
    // 10 to 0 with source 0 to 10 mirrors; if both run backwards, the reversals cancel out.
    const Resampler::Mapping mapping{normalised(s),
                                     width,
                                     height,
                                     (t.xLeft > t.xRight) != (s.xLeft > s.xRight),
                                     (t.yBottom > t.yTop) != (s.yBottom > s.yTop),
                                     blit.options};
    // The visible part, measured from the target's lower left corner. A target from 100 to 300
    // seen from 150 to 250 gives 50 to 150, so only that part is computed while the mapping still
    // describes the whole.
    const WideRect window{visible.xLeft - target.xLeft, visible.yBottom - target.yBottom,
                          visible.xRight - target.xLeft, visible.yTop - target.yBottom};
    const CairoSurfacePtr picture = Resampler::resample(source, mapping, window);
    if (!picture) return false;
    return combine(picture.get(), toDevice(visible), blit.operation, pattern);
}

// A picture made in units, stretched to the pixels it covers where a unit is not one pixel.
CairoSurfacePtr PresentationSpace::fitted(cairo_surface_t* picture,
                                          const cairo_rectangle_int_t& at) const {
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if ((width == at.width && height == at.height) || width <= 0 || height <= 0) {
        // Takes a new reference, so that the caller owns the result in the same way whether it is
        // the old picture or a scaled one.
        return CairoSurfacePtr(cairo_surface_reference(picture));
    }
    CairoSurfacePtr scaled(cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(at.width, 1),
                                                      std::max(at.height, 1)));
    CairoContextPtr cr(cairo_create(scaled.get()));
    cairo_scale(cr.get(), double(at.width) / width, double(at.height) / height);
    cairo_set_source_surface(cr.get(), picture, 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the source. Nearest
    // keeps colours exact, which matters to the bitwise operations that may follow.
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
    cairo_paint(cr.get());
    cairo_surface_flush(scaled.get());
    return scaled;
}

// A plain copy is cairo's, on any surface; the other operations need the target's pixels, which
// a printer's page does not have.
bool PresentationSpace::combine(cairo_surface_t* unitPicture, const cairo_rectangle_int_t& at,
                                RasterOperation operation, const FillPattern& pattern) {
    const CairoSurfacePtr fit = fitted(unitPicture, at);
    cairo_surface_t* picture = fit.get();
    // Operations other than a plain copy combine picture, pattern and target bit by bit, hence the
    // need for readable pixels. On other surfaces they report failure and leave drawn_ as it was.
    if (operation.code() != ROP_SRCCOPY && BitwiseMix::canApply(surface_)) {
        RasterBlit::apply({surface_, clip_.get(), left_, bottom_}, picture, at, operation, pattern);
    } else if (operation.code() == ROP_SRCCOPY) {
        cairo_save(cr_.get());
        // The picture and its place are already in device pixels. The clip set with the context
        // still holds, because cairo keeps it apart from the matrix.
        cairo_identity_matrix(cr_.get());
        cairo_set_source_surface(cr_.get(), picture, at.x, at.y);
        cairo_rectangle(cr_.get(), at.x, at.y, at.width, at.height);
        cairo_fill(cr_.get());
        cairo_restore(cr_.get());
    } else {
        return false;
    }
    CairoRegionPtr touched(cairo_region_create_rectangle(&at));
    cairo_region_intersect(touched.get(), clip_.get());
    cairo_region_union(drawn_.get(), touched.get());
    return true;
}

// Expects an image surface, which PixelArtImage::draw checks before calling. The size test also
// guards the divisions by width and height below.
bool PresentationSpace::drawImage(cairo_surface_t* image, const RECTL& target) {
    const int imageWidth = cairo_image_surface_get_width(image);
    const int imageHeight = cairo_image_surface_get_height(image);
    if (imageWidth <= 0 || imageHeight <= 0) return false;
    // The corners may come in any order; swapping them does not mirror the image.
    const RECTL area{std::min(target.xLeft, target.xRight), std::min(target.yBottom, target.yTop),
                     std::max(target.xLeft, target.xRight), std::max(target.yBottom, target.yTop)};
    const cairo_rectangle_int_t device = toDevice(area);
    CairoRegionPtr touched(cairo_region_create_rectangle(&device));
    cairo_region_intersect(touched.get(), clip_.get());
    if (!cr_ || cairo_region_is_empty(touched.get())) return true;
    cairo_t* cr = cr_.get();
    const double scale = units_.pixelsPerUnit;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Puts the origin at the target's upper left corner with y pointing down, the image's own
    // orientation, so no flip is needed.
    cairo_translate(cr, double(left_) + area.xLeft * scale, double(bottom_) - area.yTop * scale);
    // Maps image pixels to device pixels: an image 32 wide in a target of 64 units at scale 1 is
    // enlarged by 2.
    cairo_scale(cr, scale * (double(area.xRight) - area.xLeft) / imageWidth,
                scale * (double(area.yTop) - area.yBottom) / imageHeight);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // Given in image pixels, since the scale above already stretches it over the whole target.
    cairo_rectangle(cr, 0, 0, imageWidth, imageHeight);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_region_union(drawn_.get(), touched.get());
    return true;
}

}  // namespace pm::gpi
