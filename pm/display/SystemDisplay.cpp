/*
 * Opens the SDL backend and hands its ownership to the installer; a failed open installs nothing.
 */
#include "pm/display/SystemDisplay.h"

#include <utility>

#include "pm/display/SdlBackend.h"

namespace pm::display {

bool openSystemDisplay(std::string& error) {
    auto screen = SdlBackend::open(error);
    if (!screen) return false;
    installBackend(std::move(screen));
    return true;
}

}  // namespace pm::display
