// The two fonts of the help window in one presentation space: the default font for the text and
// a larger bold face for the panel title. Their measures are taken whole while the font is
// selected, so that a layout made with them stays right after the space is released.
#pragma once

#include "pm/help/PanelLayout.h"
#include "pm/pmgpi.h"

namespace pm::help {

class HelpFonts {
  public:
    // Makes the title font in the presentation space; the destructor removes it again.
    explicit HelpFonts(HPS hps);
    ~HelpFonts();
    HelpFonts(const HelpFonts&) = delete;
    HelpFonts& operator=(const HelpFonts&) = delete;

    void useTitle() const;
    void useBody() const;
    PanelLayout::TextStyle titleStyle() const;
    PanelLayout::TextStyle bodyStyle() const;

  private:
    static constexpr LONG kTitleFont = 1;
    static constexpr LONG kTitleHeight = 20;

    PanelLayout::TextStyle measured() const;

    HPS hps_;
    bool hasTitleFont_ = false;
};

}  // namespace pm::help
