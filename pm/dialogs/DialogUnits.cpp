#include "pm/dialogs/DialogUnits.h"

#include <algorithm>

#include "pm/gpi/FontCache.h"

namespace pm::dialogs {

namespace {

// The platform's system font cell, for a machine that has no font at all.
constexpr LONG kFallbackCharWidth = 8;
constexpr LONG kFallbackCharHeight = 16;

// Rounds towards minus infinity, so that the conversion is the same on both sides of zero.
LONG scaled(LONG units, LONG cell, LONG divisor) {
    long long product = static_cast<long long>(units) * cell;
    long long quotient = product / divisor;
    if (product % divisor != 0 && product < 0) --quotient;
    return static_cast<LONG>(quotient);
}

}  // namespace

DialogUnits DialogUnits::ofDialogFont() {
    auto font = gpi::FontCache::defaultProportional();
    if (!font) return DialogUnits(kFallbackCharWidth, kFallbackCharHeight);
    const FONTMETRICS& metrics = font->metrics();
    return DialogUnits(metrics.lAveCharWidth, metrics.lMaxBaselineExt);
}

DialogUnits::DialogUnits(LONG averageCharWidth, LONG charHeight)
    : averageCharWidth_(std::max<LONG>(1, averageCharWidth)),
      charHeight_(std::max<LONG>(1, charHeight)) {}

LONG DialogUnits::toPixelsX(LONG units) const {
    return scaled(units, averageCharWidth_, 4);
}

LONG DialogUnits::toPixelsY(LONG units) const {
    return scaled(units, charHeight_, 8);
}

RECTL DialogUnits::toPixels(LONG x, LONG y, LONG cx, LONG cy) const {
    return RECTL{toPixelsX(x), toPixelsY(y), toPixelsX(x + cx), toPixelsY(y + cy)};
}

}  // namespace pm::dialogs
