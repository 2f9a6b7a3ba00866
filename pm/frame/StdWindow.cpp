// WinCreateStdWindow: a frame with its controls and its client, made in one call.
#include <atomic>

#include "pm/core/ThreadContext.h"
#include "pm/frame/FrameControls.h"
#include "pm/frame/FrameData.h"
#include "pm/frame/FrameFormatter.h"
#include "pm/pmframe.h"

namespace {

// Where the shell puts a new top-level window: a cascade over the screen, each window a step
// further right and down.
void placeByShell(HWND frame, HWND parent) {
    // The count is shared by all callers and threads; the atomic increment gives two windows made
    // at once different steps. After step 7 the cascade starts again.
    static std::atomic<int> placed{0};
    RECTL area{0, 0, 0, 0};
    WinQueryWindowRect(parent, &area);
    int step = placed++ % 8;
    // In a parent of 1000 x 800 the first window is 600 x 480 at (32, 288), the second at (56,
    // 264). y is the bottom edge, so the height is subtracted too; a low parent would make it
    // negative, hence the clamp to 0.
    LONG cx = area.xRight * 3 / 5, cy = area.yTop * 3 / 5;
    LONG x = 32 + 24 * step, y = area.yTop - 32 - 24 * step - cy;
    WinSetWindowPos(frame, 0, x, std::max<LONG>(0, y), cx, cy, SWP_MOVE | SWP_SIZE);
}

}  // namespace

HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient) {
    if (phwndClient) *phwndClient = 0;
    ULONG flags = pflCreateFlags ? *pflCreateFlags : 0;
    // The frame stays hidden until it is complete; the visible style is applied at the end.
    ULONG style =
        (flStyle & ~WS_VISIBLE) | pm::frame::FrameControls::frameStyleFor(flags) | WS_CLIPCHILDREN;
    FRAMECDATA data{sizeof(FRAMECDATA), flags, USHORT(hmod), USHORT(idResources)};
    HWND frame = WinCreateWindow(hwndParent, WC_FRAME, pszTitle, style, 0, 0, 0, 0, 0, HWND_TOP,
                                 idResources, &data, nullptr);
    if (!frame) return 0;
    HWND client = 0;
    if (pszClientClass && *pszClientClass) {
        client = WinCreateWindow(frame, pszClientClass, nullptr, flClientStyle | WS_VISIBLE, 0, 0,
                                 0, 0, frame, HWND_BOTTOM, FID_CLIENT, nullptr, nullptr);
        if (!client) {
            // Read the error first: destroying the frame may replace it.
            ERRORID error = pm::core::currentThread().lastError;
            WinDestroyWindow(frame);
            return pm::core::fail<HWND>(error ? error : PMERR_INVALID_CLASS_NAME);
        }
    }
    if (flags & FCF_SHELLPOSITION) {
        placeByShell(frame, hwndParent);
    } else {
        pm::frame::FrameFormatter::update(frame);
    }
    if (flStyle & WS_VISIBLE) WinShowWindow(frame, TRUE);
    if (phwndClient) *phwndClient = client;
    // Window procedures ran during these steps and may have destroyed the frame, so its handle is
    // checked again.
    return WinIsWindow(0, frame) ? frame : 0;
}

// The frame computes the answer itself, so a program that subclasses it can change the result.
BOOL WinCalcFrameRect(HWND hwndFrame, PRECTL prcl, BOOL fClient) {
    if (!pm::frame::FrameData::of(hwndFrame)) return pm::core::fail(PMERR_INVALID_HWND);
    if (!prcl) return pm::core::fail(PMERR_PARAMETER_OUT_OF_RANGE);
    return WinSendMsg(hwndFrame, WM_CALCFRAMERECT, prcl, MPFROMLONG(fClient)) ? TRUE : FALSE;
}

BOOL WinFlashWindow(HWND hwndFrame, BOOL /*fFlash*/) {
    if (!pm::frame::FrameData::of(hwndFrame)) return pm::core::fail(PMERR_INVALID_HWND);
    return WinAlarm(HWND_DESKTOP, WA_NOTE);
}
