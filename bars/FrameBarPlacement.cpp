/*
 * Splits a strip off the client's record during a frame's layout and moves the scroll bars'
 * records to match. The records are looked up first; the result then goes by value to one of the
 * four placing functions, which write through its pointers into the caller's array. Coordinates
 * grow upwards, so a strip at the bottom raises the client's y while one at the top leaves it
 * alone.
 */
#include "bars/FrameBarPlacement.h"

#include "mdi/FrameWindow.h"

namespace {

// Answers a pointer into the caller's array, not a copy. The test for 0 keeps a missing window
// from matching a record whose handle is 0.
SWP* recordOf(HWND hwnd, ULONG count, SWP* entries) {
    if (hwnd == 0) return nullptr;
    for (ULONG index = 0; index < count; ++index) {
        if (entries[index].hwnd == hwnd) return &entries[index];
    }
    return nullptr;
}

}  // namespace

FrameScrollBars frameScrollBars(const WindowObject* frameObject, ULONG count, SWP* entries) {
    // A null object or one that is not a frame window fails the cast and yields no scroll bars, so
    // the strip then comes from the client alone.
    const auto* frameWindow = dynamic_cast<const FrameWindow*>(frameObject);
    if (frameWindow == nullptr || entries == nullptr) return {};
    const HWND frame = frameWindow->handle();
    ULONG flags = frameWindow->frameFlags();
    FrameScrollBars bars;
    if (flags & FCF_VERTSCROLL) {
        bars.vertical = recordOf(WinWindowFromID(frame, FID_VERTSCROLL), count, entries);
    }
    if (flags & FCF_HORZSCROLL) {
        bars.horizontal = recordOf(WinWindowFromID(frame, FID_HORZSCROLL), count, entries);
    }
    return bars;
}

// A scroll bar's edge and the bar's overlap by one pixel, so that their borders make one line.
void placeOnTop(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll) {
    bar.x = client.x;
    bar.cx = client.cx;
    // With client y 20, height 100 and thickness 24, the bar starts at 96 and the client keeps
    // height 76.
    bar.y = client.y + client.cy - thickness;
    bar.cy = thickness;
    client.cy -= thickness;
    if (SWP* vertical = scroll.vertical) {
        bar.cx += vertical->cx - 1;
        vertical->cy -= thickness;
    }
}

void placeAtBottom(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll) {
    bar.x = client.x;
    bar.cx = client.cx;
    bar.y = client.y;
    bar.cy = thickness;
    client.y += thickness;
    client.cy -= thickness;
    if (SWP* horizontal = scroll.horizontal) {
        // The bar moves below the horizontal scroll bar, which rises by the full thickness. With
        // client y 20, scroll bar height 16 and thickness 24, the bar lands at y 5.
        bar.y -= horizontal->cy - 1;
        horizontal->y += thickness;
    }
    if (SWP* vertical = scroll.vertical) {
        bar.cx += vertical->cx - 1;
        vertical->y += thickness;
        vertical->cy -= thickness;
        // The vertical bar also grows down beside the raised horizontal one. Both adjustments
        // change y and cy by opposite amounts, so its top edge stays put.
        if (scroll.horizontal != nullptr) {
            vertical->y -= scroll.horizontal->cy - 1;
            vertical->cy += scroll.horizontal->cy - 1;
        }
    }
}

void placeOnLeft(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll) {
    bar.x = client.x;
    bar.cx = thickness;
    bar.y = client.y;
    bar.cy = client.cy;
    client.x += thickness;
    client.cx -= thickness;
    if (SWP* horizontal = scroll.horizontal) {
        bar.y -= horizontal->cy - 1;
        bar.cy += horizontal->cy - 1;
        horizontal->x += thickness;
        horizontal->cx -= thickness;
    }
}

void placeOnRight(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll) {
    bar.x = client.x + client.cx - thickness;
    bar.cx = thickness;
    bar.y = client.y;
    bar.cy = client.cy;
    client.cx -= thickness;
    if (SWP* horizontal = scroll.horizontal) {
        bar.y -= horizontal->cy - 1;
        bar.cy += horizontal->cy - 1;
        horizontal->cx -= thickness;
    }
    if (SWP* vertical = scroll.vertical) {
        // The strip lies outside the vertical scroll bar, which moves left by the thickness to
        // stay against the narrowed client.
        bar.x += vertical->cx - 1;
        vertical->x -= thickness;
        if (scroll.horizontal != nullptr) {
            vertical->y -= scroll.horizontal->cy - 1;
            vertical->cy += scroll.horizontal->cy - 1;
        }
    }
}
