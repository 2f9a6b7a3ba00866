#include "pm/menus/MenuFont.h"

#include <charconv>
#include <string>

#include "pm/gpi/FontAttributes.h"
#include "pm/gpi/FontCache.h"
#include "pm/pmframe.h"

namespace pm::menus {

namespace {

// A PP_FONTNAMESIZE value holds at most this many bytes, its terminating zero included.
constexpr ULONG kFontNameSizeCapacity = 101;
// The local identifier a menu's presentation space gets its font under; the space is the menu's
// own for one paint.
constexpr LONG kMenuFontLcid = 1;

struct PointsAndFace {
    LONG points;
    std::string_view face;
};

std::optional<PointsAndFace> split(std::string_view value) {
    size_t dot = value.find('.');
    if (dot == 0 || dot == std::string_view::npos) return std::nullopt;
    LONG points = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + dot, points);
    if (error != std::errc() || end != value.data() + dot || points <= 0) return std::nullopt;
    return PointsAndFace{points, value.substr(dot + 1)};
}

}  // namespace

MenuFont::MenuFont() : font_(gpi::FontCache::defaultProportional()) {}

// Measured the way a presentation space resolves the same record before any GpiSetCharBox, so
// that layout and drawing agree to the pixel.
MenuFont::MenuFont(const FATTRS& attributes)
    : attributes_(attributes),
      font_(
          gpi::FontAttributes::resolve(attributes, gpi::FontAttributes::defaultCharBox(), false)) {}

MenuFont MenuFont::of(HWND menu) {
    char value[kFontNameSizeCapacity] = "";
    ULONG length = WinQueryPresParam(menu, PP_FONTNAMESIZE, 0, nullptr, sizeof value, value, 0);
    std::string_view text(value, length);
    if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return named(text);
}

MenuFont MenuFont::named(std::string_view fontNameSize) {
    auto parts = split(fontNameSize);
    if (!parts) return MenuFont();
    return MenuFont(gpi::FontAttributes::forFace(parts->face, parts->points, 0));
}

void MenuFont::select(HPS hps) const {
    if (!attributes_) return;
    if (GpiCreateLogFont(hps, nullptr, kMenuFontLcid, &*attributes_) != GPI_ERROR) {
        GpiSetCharSet(hps, kMenuFontLcid);
    }
}

}  // namespace pm::menus
