// The platform's calls for bitmaps, patterns and blits, and the window manager's WinDrawBitmap.
// An unknown handle or a bad argument answers the call's failure value.
#include <algorithm>
#include <cstring>
#include <utility>

#include "pm/core/ResourceRegistry.h"
#include "pm/gpi/BitmapTable.h"
#include "pm/gpi/CallHelpers.h"
#include "pm/pmgpi.h"
#include "pm/pmres.h"

using pm::gpi::Bitmap;
using pm::gpi::BitmapTable;
using pm::gpi::BlitSource;
using pm::gpi::FillPattern;
using pm::gpi::PresentationSpace;
using pm::gpi::PresentationSpaceTable;
using pm::gpi::RasterOperation;
using pm::gpi::toBool;
using pm::gpi::toGpi;
using pm::gpi::WideRect;
using pm::gpi::withSpace;

namespace {

constexpr ULONG knownDrawOptions = DBM_INVERT | DBM_HALFTONE | DBM_STRETCH | DBM_IMAGEATTRS;

// Operations whose result does not depend on the source need no source rectangle.
bool usesSource(LONG rop) {
    return ((rop >> 2) ^ rop) & 0x33;
}

// A rectangle of another's size with its lower left corner at a point.
WideRect cornerAndSize(const POINTL& corner, const WideRect& sized) {
    return {corner.x, corner.y, corner.x + (sized.xRight - sized.xLeft),
            corner.y + (sized.yTop - sized.yBottom)};
}

// The blit the points describe: target corners, then the source's lower left corner and, with a
// fourth point, its upper right one. Without a third point the source is not used at all.
bool blitOf(LONG count, const POINTL* points, LONG rop, ULONG options,
            PresentationSpace::Blit& blit) {
    if (!points || rop < 0 || rop > 0xFF || options > BBO_IGNORE) return false;
    if (count < (usesSource(rop) ? 3 : 2) || count > 4) return false;
    blit.target = {points[0].x, points[0].y, points[1].x, points[1].y};
    blit.source = blit.target;
    if (count >= 3) blit.source = cornerAndSize(points[2], blit.target);
    if (count == 4) blit.source.xRight = points[3].x, blit.source.yTop = points[3].y;
    blit.operation = RasterOperation(std::uint8_t(rop));
    blit.options = options;
    return true;
}

BlitSource sourceOf(const Bitmap& bitmap) {
    return {bitmap.surface(), 0, bitmap.height(), bitmap.width(), bitmap.height()};
}

// A source for operations that do not read one.
const Bitmap& unusedSource() {
    static const auto pixel = Bitmap::blank(1, 1);
    return *pixel;
}

// Both spaces of a blit, locked in the order of their handles so that two threads blitting
// between the same two spaces in opposite directions cannot wait for each other.
struct SpacePair {
    PresentationSpaceTable::Use target;
    PresentationSpaceTable::Use source;
};

SpacePair usePair(HPS target, HPS source) {
    auto& table = PresentationSpaceTable::instance();
    SpacePair pair;
    if (target == source) {
        pair.target = table.use(target);
    } else if (target < source) {
        pair.target = table.use(target);
        pair.source = table.use(source);
    } else {
        pair.source = table.use(source);
        pair.target = table.use(target);
    }
    return pair;
}

ULONG headerSize(const BITMAPINFOHEADER2* header) {
    return header ? header->cbFix : 0;
}

}  // namespace

HBITMAP GpiLoadBitmap(HPS hps, HMODULE hmod, ULONG idBitmap, LONG lWidth, LONG lHeight) {
    if (lWidth < 0 || lHeight < 0 || !PresentationSpaceTable::instance().use(hps)) return 0;
    const auto* resource =
        pm::core::ResourceRegistry::instance().find<pm::BitmapTemplate>(hmod, idBitmap);
    if (!resource) return 0;
    return BitmapTable::instance().add(Bitmap::fromPixelArt(resource->picture, lWidth, lHeight));
}

HBITMAP GpiCreateBitmap(HPS hps, const BITMAPINFOHEADER2* pbmpNew, ULONG flOptions,
                        const BYTE* /*pbInitData*/, const void* /*pbmiInfoTable*/) {
    if (flOptions != 0 || !PresentationSpaceTable::instance().use(hps)) return 0;
    LONG width = 0;
    LONG height = 0;
    if (headerSize(pbmpNew) == sizeof(BITMAPINFOHEADER)) {
        BITMAPINFOHEADER old;
        std::memcpy(&old, pbmpNew, sizeof old);
        width = old.cx, height = old.cy;
    } else if (headerSize(pbmpNew) >= 16 && headerSize(pbmpNew) <= sizeof(BITMAPINFOHEADER2)) {
        if (pbmpNew->cx > ULONG(INT32_MAX) || pbmpNew->cy > ULONG(INT32_MAX)) return 0;
        width = LONG(pbmpNew->cx), height = LONG(pbmpNew->cy);
    } else {
        return 0;
    }
    return BitmapTable::instance().add(Bitmap::blank(width, height));
}

BOOL GpiDeleteBitmap(HBITMAP hbm) {
    return toBool(BitmapTable::instance().remove(hbm));
}

BOOL GpiQueryBitmapParameters(HBITMAP hbm, PBITMAPINFOHEADER pbmpData) {
    const auto bitmap = BitmapTable::instance().find(hbm);
    if (!bitmap || !pbmpData) return FALSE;
    *pbmpData = {sizeof(BITMAPINFOHEADER), USHORT(bitmap->width()), USHORT(bitmap->height()), 1,
                 Bitmap::bitCount};
    return TRUE;
}

BOOL GpiQueryBitmapInfoHeader(HBITMAP hbm, PBITMAPINFOHEADER2 pbmpData) {
    const auto bitmap = BitmapTable::instance().find(hbm);
    const ULONG size = headerSize(pbmpData);
    if (!bitmap || size < 16 || size > sizeof(BITMAPINFOHEADER2)) return FALSE;
    BITMAPINFOHEADER2 header = bitmap->infoHeader();
    header.cbFix = size;
    std::memcpy(pbmpData, &header, size);
    return TRUE;
}

HBITMAP GpiSetBitmap(HPS hps, HBITMAP hbm) {
    return withSpace(hps, HBM_ERROR, [&](PresentationSpace& ps) { return ps.setBitmap(hbm); });
}

BOOL GpiSetPattern(HPS hps, LONG lPatternSymbol) {
    return withSpace(hps, FALSE,
                     [&](PresentationSpace& ps) { return toBool(ps.setPattern(lPatternSymbol)); });
}

LONG GpiQueryPattern(HPS hps) {
    return withSpace(hps, GPI_ALTERROR, [](PresentationSpace& ps) { return ps.pattern(); });
}

LONG GpiBitBlt(HPS hpsTarget, HPS hpsSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
               ULONG flOptions) {
    PresentationSpace::Blit blit{{}, {}, RasterOperation(0), 0};
    if (!blitOf(lCount, aptlPoints, lRop, flOptions, blit)) return GPI_ERROR;
    if (!usesSource(lRop)) {
        return withSpace(hpsTarget, GPI_ERROR, [&](PresentationSpace& ps) {
            return toGpi(ps.blit(sourceOf(unusedSource()), blit, ps.fillPattern()));
        });
    }
    SpacePair spaces = usePair(hpsTarget, hpsSource);
    const PresentationSpaceTable::Use& source =
        hpsSource == hpsTarget ? spaces.target : spaces.source;
    if (!spaces.target || !source) return GPI_ERROR;
    const BlitSource pixels = source->blitSource();
    blit.source = source->toSourcePixels(blit.source);
    return toGpi(spaces.target->blit(pixels, blit, spaces.target->fillPattern()));
}

LONG GpiWCBitBlt(HPS hpsTarget, HBITMAP hbmSource, LONG lCount, const POINTL* aptlPoints, LONG lRop,
                 ULONG flOptions) {
    PresentationSpace::Blit blit{{}, {}, RasterOperation(0), 0};
    if (!blitOf(lCount, aptlPoints, lRop, flOptions, blit)) return GPI_ERROR;
    const auto bitmap = BitmapTable::instance().find(hbmSource);
    if (!bitmap && usesSource(lRop)) return GPI_ERROR;
    const Bitmap& pixels = bitmap ? *bitmap : unusedSource();
    return withSpace(hpsTarget, GPI_ERROR, [&](PresentationSpace& ps) {
        return toGpi(ps.blit(sourceOf(pixels), blit, ps.fillPattern()));
    });
}

BOOL WinDrawBitmap(HPS hpsDst, HBITMAP hbm, const RECTL* pwrcSrc, const POINTL* pptlDst,
                   LONG /*clrFore*/, LONG /*clrBack*/, ULONG fl) {
    if (!pptlDst || (fl & ~knownDrawOptions)) return FALSE;
    const auto bitmap = BitmapTable::instance().find(hbm);
    if (!bitmap) return FALSE;
    const RECTL whole{0, 0, bitmap->width(), bitmap->height()};
    const RECTL& part = pwrcSrc ? *pwrcSrc : whole;
    const WideRect source{part.xLeft, part.yBottom, part.xRight, part.yTop};
    WideRect target;
    if (fl & DBM_STRETCH) {
        // With DBM_STRETCH the caller passes a rectangle where the point would be.
        const RECTL& stretched = *reinterpret_cast<const RECTL*>(pptlDst);
        target = {stretched.xLeft, stretched.yBottom, stretched.xRight, stretched.yTop};
    } else {
        target = cornerAndSize(*pptlDst, source);
    }
    // A halftone draws the source where a checkerboard is set and keeps the destination elsewhere.
    const bool invert = fl & DBM_INVERT;
    LONG rop = invert ? ROP_NOTSRCCOPY : ROP_SRCCOPY;
    if (fl & DBM_HALFTONE) rop = invert ? 0x3A : 0xCA;
    const PresentationSpace::Blit blit{target, source, RasterOperation(std::uint8_t(rop)),
                                       BBO_IGNORE};
    const FillPattern halftone(PATSYM_HALFTONE, 0xFFFFFF, 0);
    return withSpace(hpsDst, FALSE, [&](PresentationSpace& ps) {
        return toBool(ps.blit(sourceOf(*bitmap), blit, halftone));
    });
}
