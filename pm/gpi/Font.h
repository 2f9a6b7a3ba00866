// An outline font at one size, found through fontconfig, that draws and measures code page 850
// bytes. Every byte's glyph and advance are looked up once when the font is made, so measuring a
// line is a sum of table entries: the editor measures every visible line at each paint.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class Font {
  public:
    // The dots per inch of the screen the pixel sizes are meant for; it turns them into points.
    static constexpr double dotsPerInch = 96.0;

    // Matches a fontconfig pattern ("sans-serif", "monospace", "DejaVu Sans:bold") at an em
    // height in pixels, and an em width when the glyphs are to be stretched or narrowed (0: as
    // high as wide); null when fontconfig finds no usable font. The resolution is that of the
    // units the sizes are given in (a printer page's 0.1 mm are 254 to the inch); the metrics
    // are in the same units and their point size follows from it.
    static std::shared_ptr<const Font> match(const std::string& pattern, double pixelSize,
                                             double pixelWidth = 0,
                                             double resolution = dotsPerInch);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    LONG advance(unsigned char byte) const { return advances_[byte]; }
    LONG width(std::string_view text) const;
    // Distances above and below the baseline that hold every glyph of the code page.
    LONG ascent() const { return metrics_.lMaxAscender; }
    LONG descent() const { return metrics_.lMaxDescender; }
    const FONTMETRICS& metrics() const { return metrics_; }

    // Shows the text with its baseline starting at the origin of the context's user space, which
    // must be oriented like the screen (y downwards) and in the font's units. On a surface that
    // keeps text (a PDF page) the characters go with the glyphs, so that the page can be
    // searched and copied from. Glyphs that would start
    // before firstX or after lastX (user space) are left out, so that a long line running off a
    // window costs only what is visible. With increments (one per byte) the glyphs advance by
    // them instead of by their own widths.
    void show(cairo_t* cr, std::string_view text, double firstX, double lastX,
              const LONG* increments = nullptr) const;

  private:
    Font(FcPatternPtr pattern, double pixelSize, double pixelWidth, double resolution);
    void loadGlyphs();
    void loadMetrics(const FcPattern* pattern, double pixelSize, double resolution);
    void loadStyle(const FcPattern* pattern);
    cairo_text_extents_t glyphExtents(unsigned char byte) const;
    struct Run;
    static void showWithText(cairo_t* cr, const Run& run);

    CairoScaledFontPtr scaledFont_;
    std::array<unsigned long, 256> glyphs_{};
    std::array<LONG, 256> advances_{};
    FONTMETRICS metrics_{};
};

}  // namespace pm::gpi
