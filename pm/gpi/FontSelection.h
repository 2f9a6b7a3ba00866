// The logical fonts of one presentation space: the records made under local identifiers, the
// one selected, and the character box; it answers the font text is drawn in.
#pragma once

#include <map>
#include <memory>

#include "pm/gpi/Font.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class FontSelection {
  public:
    // Sizes are in units of the resolution (dots per inch): the screen's pixels, or a page's.
    explicit FontSelection(double resolution = Font::dotsPerInch);

    // FONT_MATCH, FONT_DEFAULT, or GPI_ERROR for an identifier out of range or in use, or a
    // record of the wrong length.
    LONG create(LONG lcid, const FATTRS& attributes);
    bool select(LONG lcid);
    LONG selected() const { return selected_; }
    // The selected font and LCID_DEFAULT cannot be deleted; LCID_ALL deletes all others.
    bool remove(LONG lcid);
    const FATTRS* attributes(LONG lcid) const;

    void setCharBox(const SIZEF& box);
    const SIZEF& charBox() const { return charBox_; }

    // The font to draw in: never null while the machine has any font.
    const std::shared_ptr<const Font>& font() const { return font_; }
    // The selected logical font's FATTR_SEL_UNDERSCORE and FATTR_SEL_STRIKEOUT.
    USHORT decorations() const;
    // The font's metrics with what the logical font adds to them.
    FONTMETRICS metrics() const;

  private:
    static constexpr LONG firstLcid = 1;
    static constexpr LONG lastLcid = 254;
    std::shared_ptr<const Font> resolve(const FATTRS& attributes) const;
    void refresh();

    double resolution_;
    std::map<LONG, FATTRS> fonts_;
    LONG selected_ = LCID_DEFAULT;
    SIZEF charBox_;
    bool explicitCharBox_ = false;
    std::shared_ptr<const Font> font_;
};

}  // namespace pm::gpi
