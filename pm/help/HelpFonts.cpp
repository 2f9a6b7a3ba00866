/*
 * Creates a bold logical font for titles and measures it and the default font. Both style methods
 * select their font before measured() queries the presentation space, because the answers hold for
 * whatever is selected at that moment. Each of them leaves the default font selected.
 */
#include "pm/help/HelpFonts.h"

#include <array>
#include <cstring>
#include <memory>

namespace pm::help {

HelpFonts::HelpFonts(HPS hps) : hps_(hps) {
    FATTRS title{};
    title.usRecordLength = sizeof title;
    title.fsSelection = FATTR_SEL_BOLD;
    std::strncpy(title.szFacename, "Helvetica", sizeof title.szFacename - 1);
    title.lMaxBaselineExt = kTitleHeight;
    hasTitleFont_ = GpiCreateLogFont(hps_, nullptr, kTitleFont, &title) != GPI_ERROR;
}

HelpFonts::~HelpFonts() {
    // The set is deselected first, since GPI does not delete a character set that is in use.
    GpiSetCharSet(hps_, LCID_DEFAULT);
    if (hasTitleFont_) GpiDeleteSetId(hps_, kTitleFont);
}

void HelpFonts::useTitle() const {
    GpiSetCharSet(hps_, hasTitleFont_ ? kTitleFont : LCID_DEFAULT);
}

void HelpFonts::useBody() const {
    GpiSetCharSet(hps_, LCID_DEFAULT);
}

PanelLayout::TextStyle HelpFonts::titleStyle() const {
    useTitle();
    PanelLayout::TextStyle style = measured();
    useBody();
    return style;
}

PanelLayout::TextStyle HelpFonts::bodyStyle() const {
    useBody();
    return measured();
}

// Every advance of the code page at once: a text's width is then the sum of its bytes'.
PanelLayout::TextStyle HelpFonts::measured() const {
    auto advances = std::make_shared<std::array<LONG, 256>>();
    for (int byte = 0; byte < 256; ++byte) {
        char character = static_cast<char>(byte);
        POINTL box[TXTBOX_COUNT]{};
        (*advances)[byte] =
            GpiQueryTextBox(hps_, 1, &character, TXTBOX_COUNT, box) ? box[TXTBOX_CONCAT].x : 0;
    }
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps_, sizeof metrics, &metrics);
    PanelLayout::TextStyle style;
    // The closure owns a share of the table and not the space, so it measures without GPI: "AB" is
    // as wide as entry 65 plus entry 66.
    style.measure = [advances](std::string_view text) {
        LONG width = 0;
        for (char c : text) width += (*advances)[static_cast<unsigned char>(c)];
        return width;
    };
    style.ascent = metrics.lMaxAscender;
    style.lineHeight = metrics.lMaxAscender + metrics.lMaxDescender + metrics.lExternalLeading;
    // Metrics that stay zero would give lines no height and stack them on one another.
    if (style.lineHeight <= 0) style.lineHeight = 16;
    return style;
}

}  // namespace pm::help
