/*
 * Hands out shared fonts from one process-wide map keyed by pattern, em height, em width and
 * resolution. The default-font calls only choose a pattern and size and go through find(), which
 * matches a font on the first request for a key and answers the stored pointer, null included,
 * from then on.
 */
#include "pm/gpi/FontCache.h"

namespace pm::gpi {

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

std::shared_ptr<const Font> FontCache::defaultProportional() {
    return find("DejaVu Sans,sans-serif", defaultPixelSize);
}

std::shared_ptr<const Font> FontCache::defaultProportional(double resolution) {
    if (resolution == Font::dotsPerInch) return defaultProportional();
    // The em grows with the resolution to keep the point size: at twice the screen's resolution,
    // 13 becomes 26.
    return find("DejaVu Sans,sans-serif", defaultPixelSize * resolution / Font::dotsPerInch, 0,
                resolution);
}

std::shared_ptr<const Font> FontCache::defaultFixedPitch() {
    return find("DejaVu Sans Mono,monospace", defaultPixelSize);
}

std::shared_ptr<const Font> FontCache::find(const std::string& pattern, double pixelSize,
                                            double pixelWidth, double resolution) {
    FontCache& cache = instance();
    // An em width equal to the height means the same as 0, so both forms share one entry: (13, 13)
    // is looked up as (13, 0).
    if (pixelWidth == pixelSize) pixelWidth = 0;
    const auto key = std::make_tuple(pattern, pixelSize, pixelWidth, resolution);
    // Held through the match as well, so that two threads asking for the same new font do not both
    // build it.
    std::lock_guard lock(cache.mutex_);
    if (auto found = cache.fonts_.find(key); found != cache.fonts_.end()) return found->second;
    // A failed match is remembered too, so that a missing font is not searched for at every paint.
    auto font = Font::match(pattern, pixelSize, pixelWidth, resolution);
    cache.fonts_.emplace(key, font);
    return font;
}

}  // namespace pm::gpi
