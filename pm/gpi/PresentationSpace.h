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

#include "pm/gpi/BitwiseMix.h"
#include "pm/gpi/CairoPtr.h"
#include "pm/gpi/ColorTable.h"
#include "pm/gpi/DrawingTarget.h"
#include "pm/gpi/Font.h"
#include "pm/gpi/PixelArea.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class PresentationSpace {
  public:
    PresentationSpace(HWND window, const DrawingTarget& target);

    HWND window() const { return window_; }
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

    // Text in the current font with its baseline starting at the point; the current position
    // moves to the end of the text. False when there is no font.
    bool charStringAt(POINTL start, std::string_view text);
    // The text box of a text drawn at (0, 0): TXTBOX_TOPLEFT ... TXTBOX_CONCAT.
    std::array<POINTL, TXTBOX_COUNT> textBox(std::string_view text) const;
    const Font* font() const { return font_.get(); }

  private:
    using Painter = BitwiseMix::Painter;
    enum class PixelMix { Overpaint, Or, Xor, Invert, LeaveAlone };

    void createContext(const DrawingTarget& target);
    static PixelMix pixelMixOf(LONG mix);
    Rgb currentRgb() const;
    PixelArea newArea() const;
    bool paintArea(const PixelArea& area, Rgb rgb, PixelMix mix);
    bool render(const Painter& painter, const RECTL& bounds, Rgb rgb, PixelMix mix);
    cairo_rectangle_int_t toDevice(const RECTL& rect) const;
    bool insideWindow(const POINTL& point) const;

    HWND window_;
    int left_;
    int bottom_;
    int width_;
    int height_;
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
    POINTL position_{0, 0};
    std::shared_ptr<const Font> font_;
};

}  // namespace pm::gpi
