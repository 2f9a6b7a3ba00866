/*
 * Sets up one memory presentation space and reuses it for every copy: a new bitmap is selected
 * into it, the source is blitted over, and the earlier selection is put back. A zero ps_ marks a
 * failed set-up, and copy then answers 0.
 */
#include "mdi/BitmapCopier.h"

namespace {

// The whole header: format, size and colour encoding.
constexpr ULONG headerSize = 64;

}  // namespace

BitmapCopier::BitmapCopier(HAB hab) {
    char display[] = "DISPLAY";
    DEVOPENSTRUC open{};
    open.pszDriverName = display;
    dc_ = DevOpenDC(hab, OD_MEMORY, "*", 2, reinterpret_cast<PDEVOPENDATA>(&open), 0);
    if (dc_ == 0) return;
    SIZEL deviceSize{0, 0};
    ps_ = GpiCreatePS(hab, dc_, &deviceSize, PU_PELS | GPIA_ASSOC);
    if (ps_ != 0) return;
    // Without a presentation space the device context has no use, so it is closed and zeroed here
    // to keep the destructor from closing it again.
    DevCloseDC(dc_);
    dc_ = 0;
}

BitmapCopier::~BitmapCopier() {
    if (ps_ != 0) GpiDestroyPS(ps_);
    if (dc_ != 0) DevCloseDC(dc_);
}

HBITMAP BitmapCopier::copy(HBITMAP source) {
    if (ps_ == 0 || source == 0) return 0;
    BITMAPINFOHEADER2 header{};
    header.cbFix = headerSize;
    if (!GpiQueryBitmapInfoHeader(source, &header)) return 0;
    HBITMAP copy = GpiCreateBitmap(ps_, &header, 0, nullptr, nullptr);
    if (copy == 0) return 0;
    HBITMAP previous = GpiSetBitmap(ps_, copy);
    if (previous == HBM_ERROR) {
        GpiDeleteBitmap(copy);
        return 0;
    }
    const LONG cx = LONG(header.cx), cy = LONG(header.cy);
    const POINTL whole[] = {{0, 0}, {cx, cy}, {0, 0}, {cx, cy}};
    bool copied = GpiWCBitBlt(ps_, source, 4, whole, ROP_SRCCOPY, BBO_OR) == GPI_OK;
    // Deselecting comes before both exits, since a bitmap still selected in a presentation space
    // can be neither deleted nor selected into another.
    GpiSetBitmap(ps_, previous);
    if (copied) return copy;
    GpiDeleteBitmap(copy);
    return 0;
}
