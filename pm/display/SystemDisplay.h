// The program's way onto the user's screen: the SDL2 backend installed in place of the headless
// screen the platform otherwise uses. Kept apart from the backend's own header so that the
// program entry reaches it without the drawing libraries' headers.
#pragma once

#include <string>

namespace pm::display {

// Opens the display (X11 or Wayland) and installs it for the calling thread's windows; false,
// with the reason in `error`, when there is none to open.
bool openSystemDisplay(std::string& error);

}  // namespace pm::display
