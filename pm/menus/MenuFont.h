// The font a menu measures and draws its items in: the PP_FONTNAMESIZE presentation parameter
// ("<points>.<face name>", such as "10.Helv") that the menu has or finds along its owners, else
// the system's proportional font. The face goes through the same look-up as a logical font, so
// that an unknown face falls back the way GpiCreateLogFont does.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "pm/gpi/Font.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::menus {

class MenuFont {
  public:
    // The system's proportional font.
    MenuFont();

    // The font for the menu window as its presentation parameters stand now.
    static MenuFont of(HWND menu);

    // Null only when the machine has no font at all.
    const gpi::Font* font() const { return font_.get(); }
    // Makes text drawn in the presentation space come out in this font, as it was measured.
    void select(HPS hps) const;

  private:
    explicit MenuFont(const FATTRS& attributes);
    // The font a presentation parameter value names; the system font for a value without a
    // point size.
    static MenuFont named(std::string_view fontNameSize);

    std::optional<FATTRS> attributes_;  // none for the system font
    std::shared_ptr<const gpi::Font> font_;
};

}  // namespace pm::menus
