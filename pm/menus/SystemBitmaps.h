// The pictures of the system menu and the window buttons. Their handles lie in a range of their
// own, so that a menu recognises them among the bitmaps a program gives its items and draws them
// itself, at any size and pushed in while pressed. Each is also a real bitmap of its natural
// size, painted as a menu paints it unpressed, so that a program can query and copy it (the
// merged menu bar of a maximized child does); the system owns those bitmaps for the whole run.
#pragma once

#include "pm/pmmenu.h"

namespace pm::menus {

class SystemBitmaps {
  public:
    // The picture's handle, 0 for an unknown one; the first call paints the bitmaps.
    static HBITMAP handleOf(ULONG ibm);
    static bool isSystem(HBITMAP bitmap);
    // The picture's natural size in pixels.
    static SIZEL sizeOf(HBITMAP bitmap);
    // Draws the picture filling the rectangle; pressed buttons look pushed in.
    static void draw(HPS hps, HBITMAP bitmap, const RECTL& rect, bool pressed);
};

}  // namespace pm::menus
