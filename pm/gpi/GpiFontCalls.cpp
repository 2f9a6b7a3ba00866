// The platform's calls for logical fonts, the character box, text alignment and positioned
// strings. An unknown handle or a bad argument answers the call's failure value.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "pm/gpi/CallHelpers.h"
#include "pm/pmgpi.h"

using pm::gpi::byteString;
using pm::gpi::PresentationSpace;
using pm::gpi::toBool;
using pm::gpi::toGpi;
using pm::gpi::withSpace;

namespace {

// positionedRun() fails the call for any bit outside this set instead of ignoring it, so a newly
// handled CHS_ option has to be added here too.
constexpr ULONG knownStringOptions =
    CHS_OPAQUE | CHS_VECTOR | CHS_LEAVEPOS | CHS_CLIP | CHS_UNDERSCORE | CHS_STRIKEOUT;

// The run a positioned string describes; false for options or arguments that do not fit.
bool positionedRun(const RECTL* rect, ULONG options, const LONG* increments,
                   PresentationSpace::TextRun& run) {
    if (options & ~knownStringOptions) return false;
    // One rectangle serves both options, as background, as clip or as both; without either option
    // it may be null, and one given is ignored.
    if ((options & (CHS_OPAQUE | CHS_CLIP)) && !rect) return false;
    // An empty string needs no increments even with CHS_VECTOR. This test reads run.text, so the
    // caller has to set it beforehand.
    if ((options & CHS_VECTOR) && !run.text.empty() && !increments) return false;
    // The run borrows the caller's arrays, and a null member tells that its option is off.
    run.increments = options & CHS_VECTOR ? increments : nullptr;
    run.clip = options & CHS_CLIP ? rect : nullptr;
    run.opaque = options & CHS_OPAQUE ? rect : nullptr;
    run.leavePosition = options & CHS_LEAVEPOS;
    // Decorations are kept as FATTR_SEL_ bits, the same form in which FontSelection::decorations()
    // gives those of the logical font.
    if (options & CHS_UNDERSCORE) run.decorations |= FATTR_SEL_UNDERSCORE;
    if (options & CHS_STRIKEOUT) run.decorations |= FATTR_SEL_STRIKEOUT;
    return true;
}

LONG charStringPos(HPS hps, const POINTL* start, const RECTL* rect, ULONG options, LONG count,
                   PCCH bytes, const LONG* increments) {
    // Starts with every member zero or null, which positionedRun() relies on when it adds
    // decoration bits.
    PresentationSpace::TextRun run{};
    if (!byteString(count, bytes, run.text)) return GPI_ERROR;
    if (!positionedRun(rect, options, increments, run)) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        // A null start stands for the current position, which can be read only once the space is
        // at hand.
        run.start = start ? *start : ps.currentPosition();
        return toGpi(ps.drawText(run));
    });
}

}  // namespace

// Passes on create()'s answer: FONT_MATCH or FONT_DEFAULT when the record was stored, GPI_ERROR
// otherwise, as for identifier 255 or one in use. Text is drawn in the new font only after
// GpiSetCharSet(). The name is not used.
LONG GpiCreateLogFont(HPS hps, const char* /*pName*/, LONG lLcid, const FATTRS* pfatAttrs) {
    if (!pfatAttrs) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR,
                     [&](PresentationSpace& ps) { return ps.fonts().create(lLcid, *pfatAttrs); });
}

// An identifier without a record answers FALSE and leaves the selection as it was; LCID_DEFAULT
// goes back to the system's font.
BOOL GpiSetCharSet(HPS hps, LONG llcid) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.fonts().select(llcid)); });
}

LONG GpiQueryCharSet(HPS hps) {
    return withSpace(hps, LCID_ERROR, [](PresentationSpace& ps) { return ps.fonts().selected(); });
}

// The selected font is refused, so another has to be selected first. LCID_ALL answers TRUE
// although it keeps the selected one.
BOOL GpiDeleteSetId(HPS hps, LONG lLcid) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.fonts().remove(lLcid)); });
}

BOOL GpiQueryLogicalFont(HPS hps, LONG lcid, const char* /*pName*/, PFATTRS pfat, LONG cbAttrs) {
    if (cbAttrs < 0 || (cbAttrs > 0 && !pfat)) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        const FATTRS* attributes = ps.fonts().attributes(lcid);
        // LCID_DEFAULT ends here as well, since the default font has no record to give.
        if (!attributes) return FALSE;
        // Copies no more than the caller's buffer or the record holds, whichever is smaller.
        std::memcpy(pfat, attributes, std::min(std::size_t(cbAttrs), sizeof *attributes));
        return TRUE;
    });
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox) {
    if (!psizfxBox) return FALSE;
    // A selected logical font is resolved again at once; with the default font selected the box is
    // only kept for later selections.
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        ps.fonts().setCharBox(*psizfxBox);
        return TRUE;
    });
}

// Before any GpiSetCharBox() this gives the default font's em in the space's units.
BOOL GpiQueryCharBox(HPS hps, PSIZEF psizfxSize) {
    if (!psizfxSize) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        *psizfxSize = ps.fonts().charBox();
        return TRUE;
    });
}

BOOL GpiSetTextAlignment(HPS hps, LONG lHoriz, LONG lVert) {
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        return toBool(ps.setTextAlignment(lHoriz, lVert));
    });
}

BOOL GpiQueryTextAlignment(HPS hps, LONG* plHoriz, LONG* plVert) {
    // Both results are required: with either pointer null, neither is written.
    if (!plHoriz || !plVert) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        *plHoriz = ps.horizontalAlignment();
        *plVert = ps.verticalAlignment();
        return TRUE;
    });
}

LONG GpiCharStringPos(HPS hps, const RECTL* prclRect, ULONG flOptions, LONG lCount, PCCH pchString,
                      const LONG* alAdx) {
    // The null start makes charStringPos() begin at the current position.
    return charStringPos(hps, nullptr, prclRect, flOptions, lCount, pchString, alAdx);
}

LONG GpiCharStringPosAt(HPS hps, const POINTL* pptlStart, const RECTL* prclRect, ULONG flOptions,
                        LONG lCount, PCCH pchString, const LONG* alAdx) {
    // Refused here because charStringPos() would take a null start for the current position.
    if (!pptlStart) return GPI_ERROR;
    return charStringPos(hps, pptlStart, prclRect, flOptions, lCount, pchString, alAdx);
}
