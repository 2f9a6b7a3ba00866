// How a logical font's attributes (FATTRS) become a font: the platform's face names stand for
// installed families, FATTR_SEL_BOLD and FATTR_SEL_ITALIC pick the face, and the size comes from
// the character box or the record's maximum baseline extent. It also answers what a font dialog
// needs: the installed families, and a record for a face and point size that gives that point
// size back.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pm/gpi/Font.h"
#include "pm/pmgpi.h"

namespace pm::gpi {

class FontAttributes {
  public:
    // What a presentation space's character box is before GpiSetCharBox: the default font's em,
    // in units of the given resolution (dots per inch).
    static SIZEF defaultCharBox(double resolution = Font::dotsPerInch);

    // The face name of a record, which need not end in a NUL when it fills the field.
    static std::string faceName(const FATTRS& attributes);
    // The fontconfig pattern for a face name and FATTR_SEL_ bits. "Bold" and "Italic" (or
    // "Oblique") at the end of a face name select the same as the bits do.
    static std::string pattern(std::string_view face, USHORT fsSelection);
    // Whether a font found for a face name is of that face (a platform face name counts as found
    // in the family it stands for).
    static bool isOfFace(std::string_view face, const Font& font);

    // The font for a logical font's attributes under a character box; explicitCharBox tells
    // whether the box was set with GpiSetCharBox. Null only when the machine has no font at all.
    // The character box is in units of the resolution, the record's lMaxBaselineExt in pixels of
    // the screen: a font chosen on the screen keeps its point size on a printer's page.
    static std::shared_ptr<const Font> resolve(const FATTRS& attributes, const SIZEF& charBox,
                                               bool explicitCharBox,
                                               double resolution = Font::dotsPerInch);

    // A record for a face at a size in points with FATTR_SEL_ bits, for a device of the given
    // resolution; its size is carried in lMaxBaselineExt, so that it holds without a character
    // box.
    static FATTRS forFace(std::string_view face, double points, USHORT fsSelection,
                          double dotsPerInch = Font::dotsPerInch);
    // The point size a record stands for (the default font's 10 when it names none).
    static LONG pointSize(const FATTRS& attributes);
    // The same, unrounded, on a device of the given resolution.
    static double pointSizeAt(const FATTRS& attributes, double dotsPerInch);
    // The installed scalable families, sorted, each once.
    static std::vector<std::string> families();
    // The FATTR_SEL_BOLD and FATTR_SEL_ITALIC combinations a family has faces for, regular
    // first, then bold, italic, bold italic. Regular is always among them: for a family without
    // such a face fontconfig gives the nearest one.
    static std::vector<USHORT> stylesOf(std::string_view family);

  private:
    struct Face {
        std::string name;  // without style words
        USHORT selection;  // FATTR_SEL_ bits from the style words
    };
    static Face splitStyle(std::string_view face);
    static std::string familyPattern(const std::string& name);
    // The maximum baseline extent of a face per pixel of em height.
    static double extentPerEm(const std::string& pattern);
    static double emFromBaselineExtent(const std::string& pattern, LONG extent);
};

}  // namespace pm::gpi
