/*
 * Keeps a program's font attributes only after a logical font could be made from them, then makes
 * that font anew in each presentation space passed to select. While none are kept, query describes
 * the default font from its metrics, and set compares new attributes with that same description.
 */
#include "pm/controls/MleFont.h"

#include <cmath>
#include <cstring>

#include "pm/gpi/FontAttributes.h"

namespace pm::controls {

namespace {

bool selectAttributes(HPS hps, LONG id, const FATTRS& attributes) {
    // A presentation space kept from an earlier paint may still hold the identifier.
    GpiSetCharSet(hps, LCID_DEFAULT);
    // An identifier can't be deleted while it is the current character set, hence the switch to
    // the default first.
    GpiDeleteSetId(hps, id);
    if (GpiCreateLogFont(hps, nullptr, id, &attributes) == GPI_ERROR) return false;
    return GpiSetCharSet(hps, id) != FALSE;
}

bool sameAttributes(const FATTRS& a, const FATTRS& b) {
    // Compared field by field so that bytes behind the end of the face name don't make equal fonts
    // differ.
    return a.usRecordLength == b.usRecordLength && a.fsSelection == b.fsSelection &&
           a.lMatch == b.lMatch && std::strncmp(a.szFacename, b.szFacename, FACESIZE) == 0 &&
           a.idRegistry == b.idRegistry && a.usCodePage == b.usCodePage &&
           a.lMaxBaselineExt == b.lMaxBaselineExt && a.lAveCharWidth == b.lAveCharWidth &&
           a.fsType == b.fsType && a.fsFontUse == b.fsFontUse;
}

}  // namespace

bool MleFont::set(HWND hwnd, const FATTRS& attributes) {
    if (const auto standard = describeDefault(hwnd);
        standard && sameAttributes(attributes, *standard)) {
        attributes_.reset();
        return true;
    }
    HPS hps = WinGetPS(hwnd);
    if (!hps) return false;
    bool made = selectAttributes(hps, kLocalId, attributes);
    WinReleasePS(hps);
    if (made) attributes_ = attributes;
    return made;
}

void MleFont::select(HPS hps) const {
    // A space in which the font can't be made is drawn with its default font instead.
    if (!attributes_ || !selectAttributes(hps, kLocalId, *attributes_))
        GpiSetCharSet(hps, LCID_DEFAULT);
}

bool MleFont::query(HWND hwnd, FATTRS& attributes) const {
    const std::optional<FATTRS> answer = attributes_ ? attributes_ : describeDefault(hwnd);
    if (!answer) return false;
    attributes = *answer;
    return true;
}

std::optional<FATTRS> MleFont::describeDefault(HWND hwnd) {
    HPS hps = WinGetPS(hwnd);
    if (!hps) return std::nullopt;
    GpiSetCharSet(hps, LCID_DEFAULT);
    FONTMETRICS metrics{};
    BOOL known = GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    WinReleasePS(hps);
    if (!known) return std::nullopt;
    const std::string face(metrics.szFacename, strnlen(metrics.szFacename, FACESIZE));
    // The nominal size is in tenths of a point: 104 becomes 10 points and 106 becomes 11.
    const double points = std::round(metrics.sNominalPointSize / 10.0);
    return gpi::FontAttributes::forFace(face, points, 0);
}

}  // namespace pm::controls
