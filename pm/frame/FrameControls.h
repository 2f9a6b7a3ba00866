// Makes a frame's controls from its creation flags: title bar, system menu, window buttons,
// menu bar, scroll bars, and loads its accelerator table and icon from the resources.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

class FrameControls {
  public:
    static bool create(HWND frame, const FRAMECDATA& data, PCSZ title);
    // The frame style bits that the creation flags stand for.
    static ULONG frameStyleFor(ULONG createFlags);

  private:
    static HWND createSystemMenu(HWND frame, ULONG flags);
    static HWND createMinMax(HWND frame, ULONG flags);
    static bool loadResources(HWND frame, const FRAMECDATA& data);
};

}  // namespace pm::frame
