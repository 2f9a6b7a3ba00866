#include "pm/controls/MleFont.h"

#include <cstring>

namespace pm::controls {

namespace {

bool selectAttributes(HPS hps, LONG id, const FATTRS& attributes) {
    // A presentation space kept from an earlier paint may still hold the identifier.
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, id);
    if (GpiCreateLogFont(hps, nullptr, id, &attributes) == GPI_ERROR) return false;
    return GpiSetCharSet(hps, id) != FALSE;
}

}  // namespace

bool MleFont::set(HWND hwnd, const FATTRS& attributes) {
    HPS hps = WinGetPS(hwnd);
    if (!hps) return false;
    bool made = selectAttributes(hps, kLocalId, attributes);
    WinReleasePS(hps);
    if (made) attributes_ = attributes;
    return made;
}

bool MleFont::select(HPS hps) const {
    return attributes_ && selectAttributes(hps, kLocalId, *attributes_);
}

bool MleFont::query(HWND hwnd, FATTRS& attributes) const {
    if (attributes_) {
        attributes = *attributes_;
        return true;
    }
    HPS hps = WinGetPS(hwnd);
    if (!hps) return false;
    FONTMETRICS metrics{};
    BOOL known = GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    if (!known) return false;
    attributes = FATTRS{};
    attributes.usRecordLength = sizeof(FATTRS);
    std::memcpy(attributes.szFacename, metrics.szFacename, sizeof attributes.szFacename);
    attributes.szFacename[FACESIZE - 1] = 0;
    attributes.usCodePage = 850;
    attributes.lMaxBaselineExt = metrics.lMaxBaselineExt;
    attributes.lAveCharWidth = metrics.lAveCharWidth;
    return true;
}

}  // namespace pm::controls
