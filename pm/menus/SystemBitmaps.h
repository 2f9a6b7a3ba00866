// The pictures of the system menu and the window buttons. Their handles lie in a range of their
// own, so that a menu recognises them among the bitmaps a program gives its items.
#pragma once

#include "pm/pmmenu.h"

namespace pm::menus {

class SystemBitmaps {
  public:
    static HBITMAP handleOf(ULONG ibm);
    static bool isSystem(HBITMAP bitmap);
    // The picture's natural size in pixels.
    static SIZEL sizeOf(HBITMAP bitmap);
    // Draws the picture filling the rectangle; pressed buttons look pushed in.
    static void draw(HPS hps, HBITMAP bitmap, const RECTL& rect, bool pressed);
};

}  // namespace pm::menus
