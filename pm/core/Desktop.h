// The desktop window: the screen, parent of every top-level window.
#pragma once

#include "pm/pmwin.h"

namespace pm::core {

class Desktop {
public:
    // Gives the desktop and the object window the size of the display's screen.
    static void ensureSized();
    static LONG width();
    static LONG height();
};

}  // namespace pm::core
