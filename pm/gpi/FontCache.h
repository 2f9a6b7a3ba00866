// The fonts in use, shared by every presentation space and thread: a font is matched and its
// glyph table built once per name and size.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "pm/gpi/Font.h"

namespace pm::gpi {

class FontCache {
  public:
    // The system's proportional outline font at its default size; null when the machine has no
    // usable font at all. DejaVu Sans is asked for by name (the install script brings it) so that
    // the look and the text measures do not change with whatever else is installed; without it
    // fontconfig's sans-serif choice stands in.
    static std::shared_ptr<const Font> defaultProportional();
    // The same at the same point size, in units of the given resolution (dots per inch).
    static std::shared_ptr<const Font> defaultProportional(double resolution);
    // The fixed-pitch outline font at the default size, for texts that need aligned columns.
    static std::shared_ptr<const Font> defaultFixedPitch();

    // A font by fontconfig pattern and em height in pixels (and em width, 0 for the same), null
    // when none matches. The resolution is that of the units the sizes are in.
    static std::shared_ptr<const Font> find(const std::string& pattern, double pixelSize,
                                            double pixelWidth = 0,
                                            double resolution = Font::dotsPerInch);

    // The default text size: 10 points on a 96 dots-per-inch screen.
    static constexpr double defaultPixelSize = 13.0;

  private:
    static FontCache& instance();

    std::mutex mutex_;
    std::map<std::tuple<std::string, double, double, double>, std::shared_ptr<const Font>> fonts_;
};

}  // namespace pm::gpi
