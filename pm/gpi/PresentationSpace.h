// A presentation space: where and how a window (later a bitmap or a printer page) is drawn on.
// It keeps the drawing attributes (colours, mixes, current position, font) and a cairo context
// on the target surface whose transform is the platform's bottom-up coordinate system: this
// transform is the one place where the flip to cairo's top-down pixels happens.
//
// A presentation space is not itself thread-safe; PresentationSpaceTable gives one thread at a
// time the use of it.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "pm/cairo/CairoPtr.h"
#include "pm/gpi/Bitmap.h"
#include "pm/gpi/BitwiseMix.h"
#include "pm/gpi/ColorTable.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/gpi/FillPattern.h"
#include "pm/gpi/Font.h"
#include "pm/gpi/FontSelection.h"
#include "pm/gpi/PixelArea.h"
#include "pm/gpi/RasterOperation.h"
#include "pm/gpi/Resampler.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class PresentationSpace {
  public:
    // What one unit of the space's coordinates is: its resolution in units per inch, which sizes
    // fonts by their points, and how many pixels of the surface it spans. A window's space counts
    // in the screen's pixels; a space in 0.1 mm counts 254 units to the inch, whatever the
    // surface's own resolution.
    struct Units {
        double resolution = Font::dotsPerInch;
        double pixelsPerUnit = 1.0;
    };

    PresentationSpace(HWND window, const DrawingTarget& target);
    // A memory presentation space: it draws on the bitmap selected into it, and nowhere while
    // none is.
    static std::unique_ptr<PresentationSpace> memory();
    static std::unique_ptr<PresentationSpace> memory(Units units);
    // A space for a device context other than a memory one (a printer): it draws where the
    // device context sets it with retarget, and nowhere until then.
    static std::unique_ptr<PresentationSpace> forDevice(Units units);
    ~PresentationSpace();
    PresentationSpace(const PresentationSpace&) = delete;
    PresentationSpace& operator=(const PresentationSpace&) = delete;

    HWND window() const { return window_; }
    bool isMemory() const { return memory_; }
    const Units& units() const { return units_; }
    // The device context the space is associated with, 0 for none; kept by the device calls.
    HDC device() const { return device_; }
    void setDevice(HDC hdc) { device_ = hdc; }
    // Draws on another target from now on (none: nowhere), keeping the attributes; false for a
    // window's or a memory space, whose targets are their window and their bitmap.
    bool retarget(const DrawingTarget& target);
    HBITMAP bitmap() const { return bitmapHandle_; }
    // Selects a bitmap (0: none) to draw on from now on; the attributes stay as they are. Answers
    // the bitmap selected before, or HBM_ERROR when this is not a memory space or the bitmap is
    // unknown or selected elsewhere.
    HBITMAP setBitmap(HBITMAP handle);
    // The surface pixels drawing may have changed so far; the caller owns the copy.
    CairoRegionPtr drawnRegion() const;

    bool setColor(LONG index);
    LONG color() const { return color_; }
    bool setBackColor(LONG index);
    LONG backColor() const { return backColor_; }
    bool setMix(LONG mix);
    LONG mix() const { return mix_; }
    bool setBackMix(LONG mix);
    LONG backMix() const { return backMix_; }
    bool setPattern(LONG symbol);
    LONG pattern() const { return pattern_; }
    // The current pattern in the current colour on the background colour.
    FillPattern fillPattern() const;
    void setCurrentPosition(const POINTL& point) { position_ = point; }
    const POINTL& currentPosition() const { return position_; }

    // The standard colour index nearest to the pixel at a point, CLR_ERROR outside the window
    // or when the surface's pixels cannot be read.
    LONG pel(const POINTL& point) const;

    // Drawing in the current colour and mix. Each answers false only when the drawing could
    // not be done at all (a mix the surface cannot do); what the clip hides is simply not drawn.
    bool line(const POINTL& to);
    bool polyLine(std::span<const POINTL> points);
    bool box(LONG control, const POINTL& corner, LONG hRound, LONG vRound);
    bool setPel(const POINTL& point);
    bool fillRect(const RECTL& rect, LONG colorIndex);
    bool invertRect(const RECTL& rect);

    // A text to draw in the current font, colour and alignment; the start is its alignment
    // point.
    struct TextRun {
        POINTL start;
        std::string_view text;
        const LONG* increments = nullptr;  // one per byte, instead of the glyphs' own advances
        const RECTL* clip = nullptr;       // nothing is drawn outside it
        const RECTL* opaque = nullptr;     // filled with the background colour first
        bool leavePosition = false;        // the current position stays
        USHORT decorations = 0;            // FATTR_SEL_UNDERSCORE, FATTR_SEL_STRIKEOUT
    };
    // Draws the text; the current position moves to the end of the text on the start's line.
    // False when there is no font or the mix cannot be done.
    bool drawText(const TextRun& run);
    bool charStringAt(POINTL start, std::string_view text) { return drawText({start, text}); }
    // The text box of a text drawn at (0, 0) with the current alignment: TXTBOX_TOPLEFT ...
    // TXTBOX_CONCAT.
    std::array<POINTL, TXTBOX_COUNT> textBox(std::string_view text) const;
    const Font* font() const { return fonts_.font().get(); }
    FontSelection& fonts() { return fonts_; }
    const FontSelection& fonts() const { return fonts_; }
    bool setTextAlignment(LONG horizontal, LONG vertical);
    LONG horizontalAlignment() const { return alignHorizontal_; }
    LONG verticalAlignment() const { return alignVertical_; }

    // Where the pixels of this space can be read from for a blit; no surface when they cannot.
    BlitSource blitSource() const;
    // A rectangle in this space's units as pixels of its blit source.
    WideRect toSourcePixels(const WideRect& rect) const;
    // Copies the source rectangle onto the target rectangle by the raster operation, stretching
    // or shrinking it; swapped corners of either mirror the picture. False when the source
    // cannot be read, the operation cannot be done on this surface, or the source is empty
    // while the target is not.
    struct Blit {
        WideRect target;
        WideRect source;
        RasterOperation operation;
        ULONG options;  // BBO_
    };
    bool blit(const BlitSource& source, const Blit& blit, const FillPattern& pattern);
    // Draws an image with transparency scaled into a rectangle.
    bool drawImage(cairo_surface_t* image, const RECTL& target);

  private:
    using Painter = BitwiseMix::Painter;
    enum class PixelMix { Overpaint, Or, Xor, Invert, LeaveAlone };

    struct TextLayout;

    enum class Kind { Window, Memory, Device };
    PresentationSpace(Kind kind, Units units);
    void attach(const DrawingTarget& target);
    LONG toUnits(double pixels, bool roundUp) const;
    int toPixels(std::int64_t units) const;
    CairoSurfacePtr fitted(cairo_surface_t* picture, const cairo_rectangle_int_t& at) const;
    void createContext(const DrawingTarget& target);
    static PixelMix pixelMixOf(LONG mix);
    Rgb currentRgb() const;
    Rgb backgroundRgb() const;
    // An area limited to the clip, and further to a rectangle when one is given.
    PixelArea newArea(const RECTL* within = nullptr) const;
    bool paintArea(const PixelArea& area, Rgb rgb, PixelMix mix);
    bool render(const Painter& painter, const RECTL& bounds, Rgb rgb, PixelMix mix,
                const RECTL* within = nullptr);
    CairoRegionPtr clipWithin(const RECTL* within) const;
    cairo_rectangle_int_t toDevice(const RECTL& rect) const;
    bool insideWindow(const POINTL& point) const;
    TextLayout layOut(std::string_view text, const LONG* increments) const;
    bool drawGlyphs(const TextRun& run, const TextLayout& layout);
    bool drawDecorations(const TextRun& run, const TextLayout& layout, USHORT decorations);
    bool combine(cairo_surface_t* picture, const cairo_rectangle_int_t& at,
                 RasterOperation operation, const FillPattern& pattern);

    HWND window_ = 0;
    bool memory_ = false;
    bool drawsForDevice_ = false;
    Units units_;
    HDC device_ = 0;
    HBITMAP bitmapHandle_ = 0;
    std::shared_ptr<Bitmap> bitmap_;
    int left_ = 0;
    int bottom_ = 0;
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;  // the target's; the context holds the reference
    CairoContextPtr cr_;
    cairo_matrix_t userToDevice_{};
    CairoRegionPtr clip_;
    RECTL limits_{};  // the clip's extents in platform coordinates
    CairoRegionPtr drawn_;

    LONG color_ = CLR_DEFAULT;
    LONG backColor_ = CLR_DEFAULT;
    LONG mix_ = FM_DEFAULT;
    LONG backMix_ = BM_DEFAULT;
    LONG pattern_ = PATSYM_DEFAULT;
    POINTL position_{0, 0};
    FontSelection fonts_;
    LONG alignHorizontal_ = TA_NORMAL_HORIZ;
    LONG alignVertical_ = TA_NORMAL_VERT;
};

}  // namespace pm::gpi
