// The platform's graphics calls and the window manager's two drawing calls: each finds the
// presentation space behind the handle and hands the work to it. An unknown handle or a bad
// argument answers the call's failure value.
#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "pm/gpi/CallHelpers.h"
#include "pm/gpi/ColorTable.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

using pm::gpi::PresentationSpace;

using pm::gpi::byteString;
using pm::gpi::toBool;
using pm::gpi::toGpi;
using pm::gpi::withSpace;

// Shows the form shared by the calls below: withSpace() runs the lambda on the space behind hps,
// its second argument is the answer for an unknown handle, and toBool() turns the space's result
// into the platform's BOOL.
BOOL GpiSetColor(HPS hps, LONG lColor) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.setColor(lColor)); });
}

LONG GpiQueryColor(HPS hps) {
    return withSpace(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.color(); });
}

BOOL GpiSetBackColor(HPS hps, LONG lColor) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.setBackColor(lColor)); });
}

LONG GpiQueryBackColor(HPS hps) {
    return withSpace(hps, CLR_ERROR, [](PresentationSpace& ps) { return ps.backColor(); });
}

BOOL GpiSetMix(HPS hps, LONG lMixMode) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.setMix(lMixMode)); });
}

LONG GpiQueryMix(HPS hps) {
    return withSpace(hps, LONG(FM_ERROR), [](PresentationSpace& ps) { return ps.mix(); });
}

BOOL GpiSetBackMix(HPS hps, LONG lMixMode) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.setBackMix(lMixMode)); });
}

LONG GpiQueryBackMix(HPS hps) {
    return withSpace(hps, LONG(BM_ERROR), [](PresentationSpace& ps) { return ps.backMix(); });
}

// The space is not consulted, only its handle has to be known: the index is looked up in the
// system colour table, so the answer is the same for every space. flOptions has no effect.
LONG GpiQueryRGBColor(HPS hps, ULONG /*flOptions*/, LONG lColorIndex) {
    return withSpace(hps, GPI_ALTERROR, [&](PresentationSpace&) {
        const auto rgb = pm::gpi::ColorTable::system().foreground(lColorIndex);
        // An index the table has no colour for gives the same answer as an unknown handle.
        return rgb ? LONG(*rgb) : GPI_ALTERROR;
    });
}

LONG GpiQueryPel(HPS hps, const POINTL* pptl) {
    // A null point and an unknown handle both give CLR_ERROR, so the caller cannot tell them
    // apart.
    if (!pptl) return CLR_ERROR;
    return withSpace(hps, CLR_ERROR, [&](PresentationSpace& ps) { return ps.pel(*pptl); });
}

// Another name for GpiSetCurrentPosition(), with the same answers, FALSE for a null point
// included.
BOOL GpiMove(HPS hps, const POINTL* pptl) {
    return GpiSetCurrentPosition(hps, pptl);
}

BOOL GpiSetCurrentPosition(HPS hps, const POINTL* pptl) {
    if (!pptl) return FALSE;
    // No position is refused here, so FALSE means a null point or an unknown handle.
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        ps.setCurrentPosition(*pptl);
        return TRUE;
    });
}

// The caller's point is written only when the call answers TRUE.
BOOL GpiQueryCurrentPosition(HPS hps, PPOINTL pptl) {
    if (!pptl) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        *pptl = ps.currentPosition();
        return TRUE;
    });
}

LONG GpiLine(HPS hps, const POINTL* pptl) {
    if (!pptl) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) { return toGpi(ps.line(*pptl)); });
}

LONG GpiPolyLine(HPS hps, LONG lCount, const POINTL* aptl) {
    // A count of 0 may come with a null array, which makes an empty span. Negative counts must be
    // stopped before the cast below: -1 would become the largest size_t.
    if (lCount < 0 || (lCount > 0 && !aptl)) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return toGpi(ps.polyLine(std::span(aptl, std::size_t(lCount))));
    });
}

// Only the point is checked here; the control value and the rounding go to box() as given, and its
// result decides the answer.
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG lHRound, LONG lVRound) {
    if (!pptl) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return toGpi(ps.box(lControl, *pptl, lHRound, lVRound));
    });
}

LONG GpiSetPel(HPS hps, const POINTL* pptl) {
    if (!pptl) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR,
                     [&](PresentationSpace& ps) { return toGpi(ps.setPel(*pptl)); });
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptlStart, LONG lCount, PCCH pchString) {
    std::string_view text;
    // The count and bytes are checked before the space is looked up, and text is used only when
    // byteString() accepts them.
    if (!pptlStart || !byteString(lCount, pchString, text)) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        return toGpi(ps.charStringAt(*pptlStart, text));
    });
}

LONG GpiCharString(HPS hps, LONG lCount, PCCH pchString) {
    std::string_view text;
    if (!byteString(lCount, pchString, text)) return GPI_ERROR;
    return withSpace(hps, GPI_ERROR, [&](PresentationSpace& ps) {
        // The current position belongs to the space, so it is read inside the lambda; from there
        // on this is GpiCharStringAt() at that point.
        return toGpi(ps.charStringAt(ps.currentPosition(), text));
    });
}

BOOL GpiQueryTextBox(HPS hps, LONG lCount1, PCCH pchString, LONG lCount2, PPOINTL aptlPoints) {
    std::string_view text;
    if (!byteString(lCount1, pchString, text)) return FALSE;
    // Callers may ask for only the leading points of the box: a count of 2 gets the first two in
    // textBox()'s order. The array needs room for as many points as are asked for.
    if (lCount2 < 1 || lCount2 > TXTBOX_COUNT || !aptlPoints) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        // The space has no font only on a machine without any, and then there is nothing to
        // measure.
        if (!ps.font()) return FALSE;
        const auto box = ps.textBox(text);
        std::copy_n(box.begin(), lCount2, aptlPoints);
        return TRUE;
    });
}

BOOL GpiQueryFontMetrics(HPS hps, LONG lMetricsLength, PFONTMETRICS pfmMetrics) {
    if (lMetricsLength < 0 || (lMetricsLength > 0 && !pfmMetrics)) return FALSE;
    return withSpace(hps, FALSE, [&](PresentationSpace& ps) {
        if (!ps.font()) return FALSE;
        // Taken from the font selection rather than the bare font, so that underscore, strikeout
        // and lMatch of the logical font are included.
        const FONTMETRICS metrics = ps.fonts().metrics();
        // The caller's length limits the copy: 20 gives the first 20 bytes of the record, while a
        // length beyond the record leaves the rest of the buffer untouched.
        const auto length = std::min(std::size_t(lMetricsLength), sizeof metrics);
        std::memcpy(pfmMetrics, &metrics, length);
        return TRUE;
    });
}

// The colour comes with the call and goes to fillRect() as given; the one set with GpiSetColor()
// is not passed along.
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor) {
    if (!prcl) return FALSE;
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.fillRect(*prcl, lColor)); });
}

BOOL WinInvertRect(HPS hps, const RECTL* prcl) {
    if (!prcl) return FALSE;
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.invertRect(*prcl)); });
}
