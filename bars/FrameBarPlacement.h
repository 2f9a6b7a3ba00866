// Where a frame bar goes among the records of a frame's formatting: a strip of the bar's
// thickness taken from one side of the client's record, next to the frame's own scroll bars.
#pragma once

#include "pm/pmwin.h"

class WindowObject;

// The records of the frame's own scroll bars, among the records the standard formatting filled;
// none for a scroll bar the frame does not have. The bar reaches over the vertical one's column
// and stays next to the horizontal one; both give up the bar's thickness.
struct FrameScrollBars {
    SWP* vertical = nullptr;
    SWP* horizontal = nullptr;
};
FrameScrollBars frameScrollBars(const WindowObject* frameObject, ULONG count, SWP* entries);

// The bar's record becomes the strip on that side of the client's record, which shrinks by it.
void placeOnTop(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll);
void placeAtBottom(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll);
void placeOnLeft(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll);
void placeOnRight(SWP& bar, SWP& client, LONG thickness, FrameScrollBars scroll);
