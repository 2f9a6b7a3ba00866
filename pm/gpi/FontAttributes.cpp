/*
 * Turns the platform's font records into fonts, and faces with point sizes into records. A face
 * name loses its trailing style words and becomes a fontconfig pattern, which the font cache is
 * asked for at an em size. Records state their size as a baseline extent, ascent plus descent, so
 * the ratio of extent to em is measured for the pattern at a reference size; it divides when a
 * record is read and multiplies when one is made. Two listings ask fontconfig directly for the
 * scalable families and their styles.
 */
#include "pm/gpi/FontAttributes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

#include "pm/gpi/FontCache.h"

namespace pm::gpi {

namespace {

// The families the install script brings, asked for by name so that text looks and measures the
// same on every machine; fontconfig's generic choice follows each for machines without them.
constexpr const char* sansPattern = "DejaVu Sans,sans-serif";
constexpr const char* monoPattern = "DejaVu Sans Mono,monospace";
constexpr const char* serifPattern = "DejaVu Serif,serif";

struct PlatformFace {
    const char* name;
    const char* pattern;
};

// The platform's own face names, by what they look like.
constexpr std::array<PlatformFace, 13> platformFaces{{
    {"", sansPattern},
    {"System Proportional", sansPattern},
    {"Helv", sansPattern},
    {"Helvetica", sansPattern},
    {"WarpSans", sansPattern},
    {"Workplace Sans", sansPattern},
    {"Courier", monoPattern},
    {"Courier New", monoPattern},
    {"System VIO", monoPattern},
    {"System Monospaced", monoPattern},
    {"Tms Rmn", serifPattern},
    {"Times New Roman", serifPattern},
    {"Times", serifPattern},
}};

// Sizes are kept between one pixel and what a page may need; a glyph table is built per size.
constexpr double smallestEm = 1.0;
constexpr double largestEm = 4096.0;
// The size at which a face's proportions are measured.
constexpr double referenceEm = 100.0;

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, so a signed char has to
               // be cast first.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const PlatformFace* platformFace(std::string_view name) {
    for (const PlatformFace& face : platformFaces) {
        if (equalNoCase(face.name, name)) return &face;
    }
    return nullptr;
}

// fontconfig's name syntax gives these characters a meaning of their own.
std::string escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        // Unescaped, the hyphen in "Foo-Bar" would end the family name and start a point size; the
        // result here is "Foo\-Bar".
        if (c == '\\' || c == '-' || c == ':' || c == ',') out += '\\';
        out += c;
    }
    return out;
}

double fixedToDouble(FIXED value) {
    // The upper 16 bits are whole units and the lower 16 the fraction: 0x00018000 is 1.5.
    return double(value) / 65536.0;
}

// The sign is dropped, so a negative box only gives its size, and 0 becomes one pixel.
double clampedEm(double pixels) {
    return std::clamp(std::abs(pixels), smallestEm, largestEm);
}

}  // namespace

std::string FontAttributes::faceName(const FATTRS& attributes) {
    const char* begin = attributes.szFacename;
    // Stops at the field's end when no zero is found, so a completely filled name is read without
    // running over.
    return std::string(begin, std::find(begin, begin + FACESIZE, '\0'));
}

SIZEF FontAttributes::defaultCharBox(double resolution) {
    const double pixels = FontCache::defaultPixelSize * resolution / Font::dotsPerInch;
    const auto em = FIXED(std::lround(pixels * 65536.0));
    return {em, em};
}

// Takes style words off the end until a pass finds none. "Helv Bold Italic" loses Italic in the
// first pass and Bold in the second, leaving "Helv" and both bits.
FontAttributes::Face FontAttributes::splitStyle(std::string_view face) {
    constexpr std::array<std::pair<std::string_view, USHORT>, 3> styles{
        {{"Bold", FATTR_SEL_BOLD}, {"Italic", FATTR_SEL_ITALIC}, {"Oblique", FATTR_SEL_ITALIC}}};
    USHORT selection = 0;
    bool found = true;
    while (found) {
        found = false;
        while (!face.empty() && face.back() == ' ') face.remove_suffix(1);
        for (const auto& [word, bit] : styles) {
            // The word must follow a space and leave something before it: "Semibold" stays whole,
            // and a face named just "Bold" keeps its name.
            if (face.size() > word.size() && face[face.size() - word.size() - 1] == ' ' &&
                equalNoCase(face.substr(face.size() - word.size()), word)) {
                face.remove_suffix(word.size());
                selection |= bit;
                found = true;
            }
        }
    }
    return {std::string(face), selection};
}

std::string FontAttributes::familyPattern(const std::string& name) {
    if (const PlatformFace* face = platformFace(name)) return face->pattern;
    // The sans families follow the name, so a family that is not installed still has a preferred
    // replacement.
    return escaped(name) + "," + sansPattern;
}

std::string FontAttributes::pattern(std::string_view face, USHORT fsSelection) {
    const Face split = splitStyle(face);
    // A style counts whether the name or the flags ask for it: "Times Bold" with the italic flag
    // gives "DejaVu Serif,serif:bold:italic".
    const USHORT selection = fsSelection | split.selection;
    std::string result = familyPattern(split.name);
    if (selection & FATTR_SEL_BOLD) result += ":bold";
    if (selection & FATTR_SEL_ITALIC) result += ":italic";
    return result;
}

bool FontAttributes::isOfFace(std::string_view face, const Font& font) {
    const Face split = splitStyle(face);
    // A platform name is accepted with any font, because its pattern leads to a family of another
    // name; other names must equal the family that was found.
    return platformFace(split.name) || equalNoCase(split.name, font.metrics().szFamilyname);
}

// Baseline extent per pixel of em: 116 at the reference em of 100 gives 1.16. The answer is 1 when
// the font is missing or has no extent, so the division by it stays valid.
double FontAttributes::extentPerEm(const std::string& pattern) {
    const auto reference = FontCache::find(pattern, referenceEm);
    if (!reference || reference->metrics().lMaxBaselineExt <= 0) return 1.0;
    return reference->metrics().lMaxBaselineExt / referenceEm;
}

double FontAttributes::emFromBaselineExtent(const std::string& pattern, LONG extent) {
    return clampedEm(extent / extentPerEm(pattern));
}

std::shared_ptr<const Font> FontAttributes::resolve(const FATTRS& attributes, const SIZEF& charBox,
                                                    bool explicitCharBox, double resolution) {
    const std::string face = faceName(attributes);
    const std::string wanted = pattern(face, attributes.fsSelection);
    double height = clampedEm(fixedToDouble(charBox.cy));
    double width = clampedEm(fixedToDouble(charBox.cx));
    // The character box decides only when it was set explicitly and the record asks for an outline
    // font; otherwise a positive extent in the record overrides it. Without such an extent the box
    // is used after all.
    const bool sizedByBox = explicitCharBox && (attributes.fsFontUse & FATTR_FONTUSE_OUTLINE);
    if (!sizedByBox && attributes.lMaxBaselineExt > 0) {
        const double screenEm = emFromBaselineExtent(wanted, attributes.lMaxBaselineExt);
        // The extent is in screen pixels, so the em is carried over to the target's units: 16 at
        // 96 to the inch becomes about 42.3 at 254.
        height = width = clampedEm(screenEm * resolution / Font::dotsPerInch);
    }
    if (auto font = FontCache::find(wanted, height, width, resolution)) return font;
    // fontconfig answers every sensible pattern; this is for names it cannot even parse.
    if (auto font =
            FontCache::find(pattern("", attributes.fsSelection), height, width, resolution)) {
        return font;
    }
    return FontCache::defaultProportional(resolution);
}

FATTRS FontAttributes::forFace(std::string_view face, double points, USHORT fsSelection,
                               double dotsPerInch) {
    FATTRS record{};
    record.usRecordLength = sizeof record;
    record.fsSelection = fsSelection;
    // One byte is held back; the record starts zeroed, so the name stays terminated even when it
    // is cut.
    const std::size_t length = std::min(face.size(), sizeof record.szFacename - 1);
    std::memcpy(record.szFacename, face.data(), length);
    record.usCodePage = 850;
    const std::string wanted = pattern(face, fsSelection);
    const double em = clampedEm(points * dotsPerInch / 72.0);
    // 12 points at 96 to the inch are an em of 16; with a ratio of 1.16 the extent is 18.56,
    // stored as 19.
    record.lMaxBaselineExt = LONG(std::lround(em * extentPerEm(wanted)));
    if (const auto font = FontCache::find(wanted, em)) {
        record.lAveCharWidth = font->metrics().lAveCharWidth;
    }
    return record;
}

LONG FontAttributes::pointSize(const FATTRS& attributes) {
    return LONG(std::lround(pointSizeAt(attributes, Font::dotsPerInch)));
}

double FontAttributes::pointSizeAt(const FATTRS& attributes, double dotsPerInch) {
    if (attributes.lMaxBaselineExt <= 0)
        return FontCache::defaultPixelSize * 72.0 / Font::dotsPerInch;
    const std::string face = faceName(attributes);
    const double em =
        emFromBaselineExtent(pattern(face, attributes.fsSelection), attributes.lMaxBaselineExt);
    // The way back from a record: an extent of 19 at a ratio of 1.16 is an em of about 16.4, or
    // 12.3 points, which pointSize rounds to 12.
    return em * 72.0 / dotsPerInch;
}

std::vector<std::string> FontAttributes::families() {
    FcPatternPtr scalable(FcPatternCreate());
    FcPatternAddBool(scalable.get(), FC_SCALABLE, FcTrue);
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FcFontSetPtr fonts(FcFontList(nullptr, scalable.get(), objects.get()));
    // The set sorts the names and merges the entries that a family has for its several faces. It
    // holds copies, since the strings belong to the font list.
    std::set<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family) {
            names.emplace(reinterpret_cast<const char*>(family));
        }
    }
    return {names.begin(), names.end()};
}

std::vector<USHORT> FontAttributes::stylesOf(std::string_view family) {
    FcPatternPtr wanted(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    FcObjectSetPtr objects(FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr));
    FcFontSetPtr fonts(FcFontList(nullptr, wanted.get(), objects.get()));
    // Demibold faces are the bold of the families that have no heavier one.
    std::set<USHORT> found;
    // A null list counts as empty.
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(fonts->fonts[i], FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(fonts->fonts[i], FC_SLANT, 0, &slant);
        // Each face is reduced to its bold and italic bits, so light, regular and medium all count
        // as the plain style.
        found.insert(USHORT((weight >= FC_WEIGHT_DEMIBOLD ? FATTR_SEL_BOLD : 0) |
                            (slant != FC_SLANT_ROMAN ? FATTR_SEL_ITALIC : 0)));
    }
    std::vector<USHORT> styles;
    // A fixed order for callers: plain, bold, italic, then both.
    for (const USHORT style :
         {USHORT(0), FATTR_SEL_BOLD, FATTR_SEL_ITALIC, USHORT(FATTR_SEL_BOLD | FATTR_SEL_ITALIC)}) {
        if (found.count(style)) styles.push_back(style);
    }
    // The plain style comes first even when no such face was found, so the result is not empty for
    // an unknown family.
    if (styles.empty() || styles.front() != 0) styles.insert(styles.begin(), 0);
    return styles;
}

}  // namespace pm::gpi
