// The pixels of the top-level windows. Each child of the desktop that belongs to the display's
// thread has one image; its descendants paint into it. Changed parts are collected and shown
// through the display backend once the thread has nothing else to do.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

namespace pm::core {

class Surfaces {
  public:
    static Surfaces& instance();

    void create(HWND topLevel);
    void destroy(HWND topLevel);
    // Follows the window's current position, size and visibility.
    void update(HWND topLevel);
    // The display placed the window's surface anew (a window manager moved or sized it): the
    // window moves there and takes the size if a person may size it. The display then hears
    // where the window is, so that a size the window did not take is undone there too.
    void followDisplay(HWND topLevel, const display::ScreenRect& rect);
    void restack();
    // The window whose surface gets the system's keyboard.
    void activate(HWND topLevel);

    cairo_surface_t* image(HWND topLevel);
    void addDamage(HWND topLevel, const cairo_region_t* region);
    void presentAll();

  private:
    struct Surface {
        CairoSurfacePtr image;
        CairoRegionPtr damage;
        int x = 0, y = 0, width = 0, height = 0;
        bool shown = false;
        bool sizable = false;
    };

    void resizeImage(Surface& surface, int width, int height);

    std::recursive_mutex mutex_;
    std::map<HWND, Surface> surfaces_;
};

}  // namespace pm::core
