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
    // graphics layer refuses leave the font as it was and answer false. The attributes query
    // answers for the default font bring the default font back.
    bool set(HWND hwnd, const FATTRS& attributes);
    // The attributes set, or those that describe the default font.
    bool query(HWND hwnd, FATTRS& attributes) const;
    // Selects the font in a presentation space: the one set, else the default font.
    void select(HPS hps) const;

  private:
    static constexpr LONG kLocalId = 1;

    // The default font as a program asks for a font: its face at its size in whole points.
    // A logical font made from these is a little larger than the default, whose size is no whole
    // number of points; a record whose size is the baseline extent of the default font's own
    // metrics would be larger still and read back as another size.
    static std::optional<FATTRS> describeDefault(HWND hwnd);

    std::optional<FATTRS> attributes_;
};

}  // namespace pm::controls
