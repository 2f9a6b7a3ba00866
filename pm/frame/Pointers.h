// Icons and pointers loaded from icon resources, drawn pixel by pixel in the nearest colours of
// the presentation space's colour table; transparent pixels leave the background alone.
#pragma once

#include "pm/pmframe.h"
#include "pm/pmres.h"

namespace pm::frame {

class Pointers {
  public:
    static HPOINTER add(const PixelArt& picture);
    static bool remove(HPOINTER pointer);
    static bool draw(HPS hps, LONG x, LONG y, HPOINTER pointer);
    static SIZEL sizeOf(HPOINTER pointer);
    // The picture frames show when they have no icon of their own: a small window.
    static void drawDefaultIcon(HPS hps, LONG x, LONG y, LONG size);
};

}  // namespace pm::frame
