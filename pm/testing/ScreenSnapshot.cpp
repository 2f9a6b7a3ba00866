/*
 * Composes the whole screen into one image when made and answers colour queries from it. The image
 * is fixed, but a window's position is looked up at each query, so a window moved since then reads
 * from the wrong place.
 */
#include "pm/testing/ScreenSnapshot.h"

#include "pm/core/Desktop.h"
#include "pm/testing/ScriptedUser.h"

namespace pm::testing {

ScreenSnapshot::ScreenSnapshot(ScriptedUser& user) {
    user.runUntilIdle();
    image_ = user.screen().composeScreen();
}

std::uint32_t ScreenSnapshot::pixel(HWND hwnd, LONG x, LONG y) const {
    POINTL at{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
    const POINTL onScreen = core::Desktop::toScreen(at);
    cairo_surface_t* image = image_.get();
    if (onScreen.x < 0 || onScreen.y < 0 || onScreen.x >= cairo_image_surface_get_width(image) ||
        onScreen.y >= cairo_image_surface_get_height(image)) {
        return kOffScreen;
    }
    const unsigned char* row =
        cairo_image_surface_get_data(image) + onScreen.y * cairo_image_surface_get_stride(image);
    // Masking off the top byte also keeps real pixels distinct from kOffScreen.
    return reinterpret_cast<const std::uint32_t*>(row)[onScreen.x] & 0xFFFFFF;
}

// Right and top edges are exclusive: 0..10 by 0..5 covers 50 pixels.
int ScreenSnapshot::count(HWND hwnd, const RECTL& rect, std::uint32_t rgb) const {
    int n = 0;
    for (LONG y = rect.yBottom; y < rect.yTop; ++y) {
        for (LONG x = rect.xLeft; x < rect.xRight; ++x) n += pixel(hwnd, x, y) == rgb;
    }
    return n;
}

}  // namespace pm::testing
