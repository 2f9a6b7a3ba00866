// What a frame asks of its frame bars (windows flagged frameControl that the frame lays out next
// to its client, as it lays out its own title bar and menu): a place in each formatting, and the
// space they take when a frame rectangle is turned into a client rectangle or back.
#pragma once

#include "pm/pmwin.h"

class FrameBarInterface {
  public:
    // Fills the entry with the bar's place and takes that space from the client's record.
    // `count` records of `entries` hold the frame's own controls, the client's the last of them.
    // False when the bar takes no space (hidden, or no room): the entry is not used.
    virtual bool placeInFrame(SWP& entry, SWP& client, ULONG count, SWP* entries) = 0;
    // Grows a client rectangle by the bar's strip into the frame rectangle (growing), or shrinks
    // a frame rectangle by it; answers whether the rectangle changed.
    virtual bool adjustFrameRect(RECTL& rectangle, bool growing) = 0;

  protected:
    ~FrameBarInterface() = default;
};
