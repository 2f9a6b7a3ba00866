/*
 * Turns the caller's record into a starting choice, and the choice back into a logical font and an
 * answer. initial resolves the starting attributes to an actual font and takes the family and
 * emphasis from it. attributes builds the font anew at each call for the resolution it is given,
 * so one choice serves both the sample and the answer. Sizes are kept as FIXED points and become
 * doubles only for arithmetic.
 */
#include "pm/dialogs/FontDialogChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pm/gpi/FontAttributes.h"

namespace pm::dialogs {

namespace {

// The two bits the user can change; all other selection bits come from kept_.
constexpr USHORT kStyleBits = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;
constexpr FIXED kDefaultPoints = MAKEFIXED(10, 0);
constexpr double kSmallestPoints = 1.0;
constexpr double kLargestPoints = 999.0;

// A FIXED counts 65536ths: 688128 is 10.5 points.
double pointsOf(FIXED value) {
    return double(value) / 65536.0;
}

// The largest size that can be typed, 999 points, gives 65470464, which a FIXED holds easily.
FIXED fixedOf(double points) {
    return FIXED(std::lround(points * 65536.0));
}

// The attributes the record starts from: its own with FNTS_INITFROMFATTRS, else the family name
// at the point size.
FATTRS startingAttributes(const FONTDLG& record, double dotsPerInch) {
    if (record.fl & FNTS_INITFROMFATTRS) return record.fAttrs;
    std::string family;
    if (record.pszFamilyname && record.usFamilyBufLen > 0) {
        // The buffer length bounds the search, so a name that fills the buffer needs no
        // terminating zero.
        family.assign(record.pszFamilyname, strnlen(record.pszFamilyname, record.usFamilyBufLen));
    }
    const FIXED points = record.fxPointSize > 0 ? record.fxPointSize : kDefaultPoints;
    return gpi::FontAttributes::forFace(family, pointsOf(points), 0, dotsPerInch);
}

// The extent is whole pixels, so a range of sizes gives the same one: the size that makes exactly
// this extent is taken, a whole number of points before a half, else the nearest hundredth.
FIXED pointsOfExtent(const FATTRS& start, double dotsPerInch) {
    const double estimate = gpi::FontAttributes::pointSizeAt(start, dotsPerInch);
    const std::string face = gpi::FontAttributes::faceName(start);
    // An estimate of 10.4 tries 10, then 10.5, and stays 10.4 when neither makes the extent.
    for (const double candidate : {std::round(estimate), std::round(estimate * 2.0) / 2.0}) {
        // An estimate of 0.4 gives the candidates 0 and 0.5; both are skipped and the clamp below
        // answers 1.
        if (candidate < kSmallestPoints) continue;
        const FATTRS made =
            gpi::FontAttributes::forFace(face, candidate, start.fsSelection, dotsPerInch);
        if (made.lMaxBaselineExt == start.lMaxBaselineExt) return fixedOf(candidate);
    }
    return fixedOf(
        std::clamp(std::round(estimate * 100.0) / 100.0, kSmallestPoints, kLargestPoints));
}

FIXED startingPoints(const FONTDLG& record, const FATTRS& start, double dotsPerInch) {
    // A record sized by a character box alone names no size of its own.
    if ((record.fl & FNTS_INITFROMFATTRS) && start.lMaxBaselineExt > 0)
        return pointsOfExtent(start, dotsPerInch);
    return record.fxPointSize > 0 ? record.fxPointSize : kDefaultPoints;
}

// The caller's buffer may be the face name inside its own fAttrs, which holds the same name.
void copyName(char* buffer, const std::string& name) {
    std::memmove(buffer, name.c_str(), name.size() + 1);
}

}  // namespace

// The style is masked here as in setStyle, so style_ holds no bits but bold and italic.
FontDialogChoice::FontDialogChoice(std::string family, USHORT style, FIXED points,
                                   const FATTRS& kept)
    : family_(std::move(family)), style_(style & kStyleBits), points_(points), kept_(kept) {}

FontDialogChoice FontDialogChoice::initial(const FONTDLG& record, double dotsPerInch) {
    const FATTRS start = startingAttributes(record, dotsPerInch);
    const auto font =
        gpi::FontAttributes::resolve(start, gpi::FontAttributes::defaultCharBox(), false);
    std::string family = gpi::FontAttributes::faceName(start);
    USHORT style = start.fsSelection;
    // When no font can be resolved, the face name and style asked for stand as they are.
    if (font) {
        const FONTMETRICS& metrics = font->metrics();
        family.assign(metrics.szFamilyname, strnlen(metrics.szFamilyname, FACESIZE));
        // The font's own emphasis is added to what was asked for, so a face that is bold by itself
        // starts on Bold.
        if (metrics.fsSelection & FM_SEL_BOLD) style |= FATTR_SEL_BOLD;
        if (metrics.fsSelection & FM_SEL_ITALIC) style |= FATTR_SEL_ITALIC;
    }
    // Without FNTS_INITFROMFATTRS these are zeros, so attributes adds no further emphasis, type or
    // use.
    const FATTRS kept = (record.fl & FNTS_INITFROMFATTRS) ? record.fAttrs : FATTRS{};
    return FontDialogChoice(family, style, startingPoints(record, start, dotsPerInch), kept);
}

std::optional<FIXED> FontDialogChoice::parsePoints(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // For "10.5" points goes 1, 10, then 10.5 with scale at 0.1. A point without decimals, as in
    // "10.", is accepted; signs, inner blanks and a second point are not.
    double points = 0, scale = 1;
    bool digits = false, point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && (!point || scale > 0.01)) {
            digits = true;
            if (point) {
                scale /= 10;
                points += (c - '0') * scale;
            } else {
                points = points * 10 + (c - '0');
            }
            // Tested at each digit, so a long run of digits ends early. "999.5" is refused too.
            if (points > kLargestPoints) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || points < kSmallestPoints) return std::nullopt;
    return fixedOf(points);
}

std::string FontDialogChoice::formatPoints(FIXED points) {
    char text[16];
    // 12 goes from "12.00" to "12." to "12", and 10.5 from "10.50" to "10.5". The point stops the
    // stripping of zeros, so 100 keeps its own.
    std::snprintf(text, sizeof text, "%.2f", pointsOf(points));
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

void FontDialogChoice::setStyle(USHORT style) {
    style_ = style & kStyleBits;
}

FATTRS FontDialogChoice::attributes(double dotsPerInch) const {
    const USHORT emphasis = kept_.fsSelection & ~kStyleBits;
    FATTRS font = gpi::FontAttributes::forFace(family_, pointsOf(points_),
                                               USHORT(style_ | emphasis), dotsPerInch);
    // These two are copied after forFace has built the font, as it is not given them.
    font.fsType = kept_.fsType;
    font.fsFontUse = kept_.fsFontUse;
    return font;
}

void FontDialogChoice::answer(FONTDLG& record, double dotsPerInch) const {
    // The attributes come first, because flStyle and the font resolved below are taken from them.
    record.fAttrs = attributes(dotsPerInch);
    record.fxPointSize = points_;
    record.flStyle = record.fAttrs.fsSelection;
    record.flType = ((style_ & FATTR_SEL_ITALIC) ? FTYPE_ITALIC : 0) |
                    ((style_ & FATTR_SEL_BOLD) ? FTYPE_BOLD : 0);
    record.usWeight = (style_ & FATTR_SEL_BOLD) ? FWEIGHT_BOLD : FWEIGHT_NORMAL;
    record.usWidth = FWIDTH_NORMAL;
    // Counted in tenths of a point: 10.5 points give 105.
    record.sNominalPointSize = SHORT(std::lround(pointsOf(points_) * 10.0));
    const auto font =
        gpi::FontAttributes::resolve(record.fAttrs, gpi::FontAttributes::defaultCharBox(), false);
    // Without a resolved font the three heights keep the values the caller had in them.
    if (font) {
        record.lEmHeight = font->metrics().lEmHeight;
        record.lXHeight = font->metrics().lXHeight;
        record.lExternalLeading = font->metrics().lExternalLeading;
    }
    // Strictly less, to leave room for the terminating zero: a buffer of 32 takes names of up to
    // 31 bytes. A longer name leaves the buffer untouched.
    if (record.pszFamilyname && family_.size() < record.usFamilyBufLen)
        copyName(record.pszFamilyname, family_);
}

}  // namespace pm::dialogs
