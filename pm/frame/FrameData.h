// What a frame window keeps besides its window record: its creation flags, accelerator table,
// icon, activation and where the focus was inside it. The frame window keeps it and frees it
// with itself, so that the frame's window words stay free for programs.
#pragma once

#include "pm/pmframe.h"

namespace pm::frame {

struct FrameData {
    ULONG createFlags = 0;
    HACCEL accelTable = 0;
    HPOINTER icon = 0;
    // What the frame loaded from the resources for itself goes with it; a table or an icon the
    // program sets stays the program's to destroy.
    HACCEL loadedAccelTable = 0;
    HPOINTER loadedIcon = 0;
    bool active = false;
    HWND lastFocus = 0;
    bool tracking = false;

    // The data of a frame window; none for any other window.
    static FrameData* of(HWND frame);
    static void create(HWND frame);
};

}  // namespace pm::frame
