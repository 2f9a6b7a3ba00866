/*
 * Keeps font_ in step with the selected identifier and the character box, so that drawing reads a
 * ready font instead of resolving one each time. select() and setCharBox() both end in refresh(),
 * which resolves the selected record again. create() only stores a record, and font_ stays as it
 * is until that record is selected.
 */
#include "pm/gpi/FontSelection.h"

#include "pm/gpi/FontAttributes.h"
#include "pm/gpi/FontCache.h"

namespace pm::gpi {

FontSelection::FontSelection(double resolution)
    : resolution_(resolution),
      charBox_(FontAttributes::defaultCharBox(resolution)),
      font_(FontCache::defaultProportional(resolution)) {}

std::shared_ptr<const Font> FontSelection::resolve(const FATTRS& attributes) const {
    return FontAttributes::resolve(attributes, charBox_, explicitCharBox_, resolution_);
}

LONG FontSelection::create(LONG lcid, const FATTRS& attributes) {
    if (lcid < firstLcid || lcid > lastLcid || fonts_.contains(lcid)) return GPI_ERROR;
    if (attributes.usRecordLength != sizeof(FATTRS)) return GPI_ERROR;
    // Resolved under the present character box only to choose the answer; the record is what is
    // kept, and refresh() resolves it under the box in force then.
    const auto font = resolve(attributes);
    if (!font) return GPI_ERROR;
    fonts_.emplace(lcid, attributes);
    return FontAttributes::isOfFace(FontAttributes::faceName(attributes), *font) ? FONT_MATCH
                                                                                 : FONT_DEFAULT;
}

bool FontSelection::select(LONG lcid) {
    if (lcid != LCID_DEFAULT && !fonts_.contains(lcid)) return false;
    selected_ = lcid;
    refresh();
    return true;
}

bool FontSelection::remove(LONG lcid) {
    if (lcid == LCID_ALL) {
        // The selected record stays, so that selected_ still names either an entry of fonts_ or
        // LCID_DEFAULT.
        std::erase_if(fonts_, [this](const auto& entry) { return entry.first != selected_; });
        return true;
    }
    if (lcid == selected_ || lcid == LCID_DEFAULT) return false;
    return fonts_.erase(lcid) > 0;
}

const FATTRS* FontSelection::attributes(LONG lcid) const {
    const auto found = fonts_.find(lcid);
    // Points into the map, so it holds until that record is removed; adding or removing others
    // does not move it.
    return found == fonts_.end() ? nullptr : &found->second;
}

void FontSelection::setCharBox(const SIZEF& box) {
    charBox_ = box;
    explicitCharBox_ = true;
    refresh();
}

// The default font is the system's, of one size: the character box sizes logical fonts only.
void FontSelection::refresh() {
    // LCID_DEFAULT has no record, as create() takes only identifiers from 1 to 254, so it leads to
    // the default font here.
    const FATTRS* selected = attributes(selected_);
    if (!selected) {
        font_ = FontCache::defaultProportional(resolution_);
        return;
    }
    // When nothing resolves, the font used so far stays, rather than leaving the space without
    // one.
    if (auto font = resolve(*selected)) font_ = std::move(font);
}

USHORT FontSelection::decorations() const {
    const FATTRS* selected = attributes(selected_);
    return selected ? selected->fsSelection & (FATTR_SEL_UNDERSCORE | FATTR_SEL_STRIKEOUT) : 0;
}

FONTMETRICS FontSelection::metrics() const {
    FONTMETRICS metrics = font_ ? font_->metrics() : FONTMETRICS{};
    if (decorations() & FATTR_SEL_UNDERSCORE) metrics.fsSelection |= FM_SEL_UNDERSCORE;
    if (decorations() & FATTR_SEL_STRIKEOUT) metrics.fsSelection |= FM_SEL_STRIKEOUT;
    // The record's own lMatch replaces the font's; with the default font selected the font's value
    // stands.
    if (const FATTRS* selected = attributes(selected_)) metrics.lMatch = selected->lMatch;
    return metrics;
}

}  // namespace pm::gpi
