/*
 * Turns a fontconfig pattern into a cairo scaled font and draws and measures code page 850 bytes
 * with it. Matching picks the font file, construction then fills the glyph and advance tables
 * first, since the metrics and the style flags are both worked out from them. After that the
 * object does not change: measuring sums table entries, and drawing places glyphs from the same
 * tables, so the two agree. Drawing drops glyphs outside the visible span and passes the
 * characters along on surfaces that can keep them.
 */
#include "pm/gpi/Font.h"

#include <cairo-ft.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "pm/base/CodePage850.h"

namespace pm::gpi {

namespace {

// Halves go away from zero: 97.5 becomes 98.
LONG rounded(double value) {
    return static_cast<LONG>(std::lround(value));
}

// The name is cut to 31 bytes, which leaves room for the NUL that is always written.
void copyName(CHAR (&destination)[32], const std::string& name) {
    const std::size_t length = std::min(name.size(), sizeof destination - 1);
    std::memcpy(destination, name.data(), length);
    destination[length] = '\0';
}

// Reads only the first value of a property, empty when there is none. fontconfig keeps ownership
// of the string it hands out, so the result is a copy that outlives the pattern.
std::string patternString(const FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

// Grey antialiasing for legible text, whole-pixel advances so that measured and drawn widths
// agree to the pixel.
CairoFontOptionsPtr textOptions() {
    CairoFontOptionsPtr options(cairo_font_options_create());
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_ON);
    return options;
}

FcPatternPtr matchPattern(const std::string& name, double pixelSize) {
    FcPatternPtr wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!wanted) return nullptr;
    // Adding a value appends it to those already there, so a size written in the name would
    // otherwise stay first and win over pixelSize.
    FcPatternDel(wanted.get(), FC_PIXEL_SIZE);
    FcPatternAddDouble(wanted.get(), FC_PIXEL_SIZE, pixelSize);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    // The configuration's substitutions have to run before the defaults are filled in, and
    // FcFontMatch expects both to be done.
    if (!FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    FcPatternPtr found(FcFontMatch(nullptr, wanted.get(), &result));
    if (result != FcResultMatch) return nullptr;
    return found;
}

// Zero, negative and NaN sizes fail too, as each comparison must hold.
bool usableSize(double pixels) {
    return pixels > 0.0 && pixels < 10000.0;
}

// fontconfig's weights (thin 0 ... black 210) on the platform's scale of 1 ... 9.
USHORT weightClass(int weight) {
    constexpr std::array<std::pair<int, USHORT>, 8> classes{{{FC_WEIGHT_THIN, 1},
                                                             {FC_WEIGHT_EXTRALIGHT, 2},
                                                             {FC_WEIGHT_LIGHT, 3},
                                                             {FC_WEIGHT_DEMILIGHT, 4},
                                                             {FC_WEIGHT_MEDIUM, 5},
                                                             {FC_WEIGHT_DEMIBOLD, 6},
                                                             {FC_WEIGHT_BOLD, 7},
                                                             {FC_WEIGHT_EXTRABOLD, 8}}};
    // The first class whose bound is not below the weight wins, so the bounds must stay ascending.
    // Regular (80) lies above demilight (55) and within medium (100), which gives 5; black (210)
    // passes every bound and gives 9.
    for (const auto& [upTo, value] : classes) {
        if (weight <= upTo) return value;
    }
    return 9;
}

}  // namespace

std::shared_ptr<const Font> Font::match(const std::string& pattern, double pixelSize,
                                        double pixelWidth, double resolution) {
    // The default width is filled in before the check, so that 0 means unstretched while a
    // negative width is still refused.
    if (pixelWidth == 0) pixelWidth = pixelSize;
    if (!usableSize(pixelSize) || !usableSize(pixelWidth) || !(resolution > 0)) return nullptr;
    FcPatternPtr found = matchPattern(pattern, pixelSize);
    if (!found) return nullptr;
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<Font> font(new Font(std::move(found), pixelSize, pixelWidth, resolution));
    // A constructor that stopped early leaves empty tables; this check keeps such an object from
    // reaching a caller.
    if (cairo_scaled_font_status(font->scaledFont_.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return font;
}

Font::Font(FcPatternPtr pattern, double pixelSize, double pixelWidth, double resolution) {
    CairoFontFacePtr face(cairo_ft_font_face_create_for_pattern(pattern.get()));
    cairo_matrix_t fontMatrix;
    // Width scales x and size scales y: a width of 20 with a size of 10 draws glyphs twice as wide
    // as normal.
    cairo_matrix_init_scale(&fontMatrix, pixelWidth, pixelSize);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    scaledFont_.reset(
        cairo_scaled_font_create(face.get(), &fontMatrix, &identity, textOptions().get()));
    // cairo reports failure through an error object, not a null pointer, so the status has to be
    // asked for.
    if (cairo_scaled_font_status(scaledFont_.get()) != CAIRO_STATUS_SUCCESS) return;
    loadGlyphs();
    loadMetrics(pattern.get(), pixelSize, resolution);
    loadStyle(pattern.get());
}

// Fills both tables for all 256 byte values. A byte whose conversion fails keeps glyph 0 and
// advance 0, so it adds nothing to a width.
void Font::loadGlyphs() {
    for (int byte = 0; byte < 256; ++byte) {
        std::string utf8;
        base::CodePage850::appendUtf8(utf8, base::CodePage850::displayGlyph(byte));
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        const auto status =
            cairo_scaled_font_text_to_glyphs(scaledFont_.get(), 0, 0, utf8.data(), int(utf8.size()),
                                             &glyphs, &count, nullptr, nullptr, nullptr);
        if (status == CAIRO_STATUS_SUCCESS && count > 0) {
            glyphs_[byte] = glyphs[0].index;
            cairo_text_extents_t extents;
            cairo_scaled_font_glyph_extents(scaledFont_.get(), glyphs, 1, &extents);
            advances_[byte] = rounded(extents.x_advance);
        }
        // cairo allocated this array because it was given a null pointer, so it must be freed on
        // each round.
        cairo_glyph_free(glyphs);
    }
}

cairo_text_extents_t Font::glyphExtents(unsigned char byte) const {
    cairo_glyph_t glyph{glyphs_[byte], 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaledFont_.get(), &glyph, 1, &extents);
    return extents;
}

void Font::loadMetrics(const FcPattern* pattern, double pixelSize, double resolution) {
    cairo_font_extents_t font;
    cairo_scaled_font_extents(scaledFont_.get(), &font);
    const std::string family = patternString(pattern, FC_FAMILY);
    std::string face = patternString(pattern, FC_FULLNAME);
    if (face.empty()) face = family + " " + patternString(pattern, FC_STYLE);
    copyName(metrics_.szFamilyname, family);
    copyName(metrics_.szFacename, face);

    auto& m = metrics_;
    m.lEmHeight = rounded(pixelSize);
    m.lMaxAscender = rounded(font.ascent);
    m.lMaxDescender = rounded(font.descent);
    // Summed from the rounded parts, so that ascender and descender add up to it exactly.
    m.lMaxBaselineExt = m.lMaxAscender + m.lMaxDescender;
    m.lInternalLeading = std::max<LONG>(0, m.lMaxBaselineExt - m.lEmHeight);
    m.lExternalLeading = std::max<LONG>(0, rounded(font.height) - m.lMaxBaselineExt);
    // Bearings are measured with y downwards, so the top of a glyph above the baseline is negative
    // and needs its sign turned.
    m.lXHeight = rounded(-glyphExtents('x').y_bearing);
    m.lLowerCaseAscent = rounded(-glyphExtents('d').y_bearing);
    const auto p = glyphExtents('p');
    // The lower edge relative to the baseline: a bearing of -7 and a height of 10 leave 3 below
    // it.
    m.lLowerCaseDescent = rounded(p.height + p.y_bearing);

    LONG printableSum = 0;
    for (int byte = 0x20; byte < 0x7F; ++byte) printableSum += advances_[byte];
    // A plain mean over the 95 characters from 0x20 to 0x7E, not weighted by how often they occur.
    m.lAveCharWidth = rounded(double(printableSum) / (0x7F - 0x20));
    m.lMaxCharInc = *std::max_element(advances_.begin(), advances_.end());
    m.lEmInc = advances_['M'];
    // In tenths of a point, hence 720 and not 72: 13 pixels at 96 to the inch are 97.5, stored as
    // 98.
    m.sNominalPointSize = static_cast<SHORT>(std::lround(pixelSize * 720.0 / resolution));
    m.sXDeviceRes = m.sYDeviceRes = SHORT(std::lround(resolution));
    m.fsDefn = FM_DEFN_OUTLINE;
}

// Weight and slant as fontconfig found them, including the bold and slant it makes up for a
// family without such a face; fixed pitch as the printable characters measure.
void Font::loadStyle(const FcPattern* pattern) {
    // The fontconfig getters leave the variable alone when the property is missing, so the
    // starting values here and below serve as defaults.
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight);
    FcBool emboldened = FcFalse;
    FcPatternGetBool(pattern, FC_EMBOLDEN, 0, &emboldened);
    if (emboldened) weight = std::max(weight, int(FC_WEIGHT_BOLD));
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    FcMatrix* matrix = nullptr;
    // A nonzero xy shifts x in proportion to height, which is how an upright face is made to
    // slant.
    const bool sheared = FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                         matrix && matrix->xy != 0;

    auto& m = metrics_;
    m.usWeightClass = weightClass(weight);
    if (weight >= FC_WEIGHT_BOLD) m.fsSelection |= FM_SEL_BOLD;
    if (slant != FC_SLANT_ROMAN || sheared) m.fsSelection |= FM_SEL_ITALIC;
    const auto first = advances_.begin() + 0x20;
    const auto last = advances_.begin() + 0x7F;
    if (std::all_of(first, last, [&](LONG a) { return a == *first; })) m.fsType |= FM_TYPE_FIXED;
}

LONG Font::width(std::string_view text) const {
    LONG sum = 0;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise give a negative
    // index.
    for (const char byte : text) sum += advances_[static_cast<unsigned char>(byte)];
    return sum;
}

struct Font::Run {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<unsigned char> bytes;  // the byte each glyph shows
};

// Increments, when given, must hold at least one entry per byte of the text.
void Font::show(cairo_t* cr, std::string_view text, double firstX, double lastX,
                const LONG* increments) const {
    // A glyph's ink may reach beyond its advance (italics, accents); an em either side is ample.
    const double overhang = std::max(metrics_.lEmHeight, metrics_.lMaxCharInc);
    Run run;
    double x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const double next = x + (increments ? increments[i] : advances_[byte]);
        // max and min are needed because a negative increment puts next left of x. With an
        // overhang of 20 and firstX at 100, a glyph spanning 70 to 78 is dropped (98), one
        // spanning 75 to 83 is kept (103).
        if (std::max(x, next) + overhang >= firstX && std::min(x, next) - overhang <= lastX) {
            run.glyphs.push_back({glyphs_[byte], x, 0});
            run.bytes.push_back(byte);
        }
        // Only text that runs forwards can be cut short: increments may go back.
        if (!increments && x - overhang > lastX) break;
        // Skipped glyphs move x as well, so those that are kept stand where they would in the full
        // line.
        x = next;
    }
    if (run.glyphs.empty()) return;
    cairo_set_scaled_font(cr, scaledFont_.get());
    if (cairo_surface_has_show_text_glyphs(cairo_get_target(cr))) {
        showWithText(cr, run);
    } else {
        cairo_show_glyphs(cr, run.glyphs.data(), int(run.glyphs.size()));
    }
}

// Each byte is one cluster of one glyph: its character as it looks, in UTF-8.
void Font::showWithText(cairo_t* cr, const Run& run) {
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
    clusters.reserve(run.bytes.size());
    for (const unsigned char byte : run.bytes) {
        const std::size_t before = utf8.size();
        base::CodePage850::appendUtf8(utf8, base::CodePage850::displayGlyph(byte));
        // The cluster lengths must add up to the whole of the UTF-8 text and the glyph counts to
        // the whole run, or cairo rejects the call. An é takes two bytes, so its cluster is {2,
        // 1}.
        clusters.push_back({int(utf8.size() - before), 1});
    }
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), run.glyphs.data(),
                           int(run.glyphs.size()), clusters.data(), int(clusters.size()),
                           cairo_text_cluster_flags_t(0));
}

}  // namespace pm::gpi
