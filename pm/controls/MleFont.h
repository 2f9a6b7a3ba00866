// The editor's font: the presentation space's default font until a program gives attributes
// with MLM_SETFONT; then a logical font made from them in every presentation space the editor
// draws or measures with.
#pragma once

#include <optional>

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::controls {

class MleFont {
  public:
    // Makes the font in a scratch presentation space of the window first: attributes the
    // graphics layer refuses leave the font as it was and answer false.
    bool set(HWND hwnd, const FATTRS& attributes);
    // The attributes set, or those that describe the default font.
    bool query(HWND hwnd, FATTRS& attributes) const;
    // Selects the font in a presentation space; false leaves the default font selected.
    bool select(HPS hps) const;

  private:
    static constexpr LONG kLocalId = 1;

    std::optional<FATTRS> attributes_;
};

}  // namespace pm::controls
