/*
 * Opens the SDL screen and, only if that succeeds, hands over its ownership.
 */
#include <utility>

#include "pm/display/SdlBackend.h"
#include "pm/pmwin.h"

bool pm::openSystemDisplay(std::string& error) {
    auto screen = display::SdlBackend::open(error);
    if (!screen) return false;
    display::installBackend(std::move(screen));
    return true;
}
