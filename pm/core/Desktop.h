// The desktop window: the screen, parent of every top-level window.
#pragma once

#include <cairo.h>

#include "pm/pmwin.h"

namespace pm::core {

class Desktop {
  public:
    // Gives the desktop and the object window the size of the display's screen.
    static void ensureSized();
    static LONG width();
    static LONG height();

    // The platform counts rows up from the bottom of the screen, the display down from its top.
    // These are the only places where one becomes the other. A point names a pixel; a
    // rectangle's right and top edges are exclusive, as the platform keeps them.
    static POINTL toScreen(POINTL point);
    static POINTL fromScreen(POINTL pixel);
    static cairo_rectangle_int_t toScreen(const RECTL& rect);
    static RECTL fromScreen(const cairo_rectangle_int_t& rect);
};

}  // namespace pm::core
