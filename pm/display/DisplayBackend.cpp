#include "pm/display/DisplayBackend.h"

#include <mutex>

#include "pm/display/HeadlessBackend.h"

namespace pm::display {

namespace {

std::mutex installedMutex;
std::unique_ptr<DisplayBackend> installed;

}  // namespace

DisplayBackend& backend() {
    std::lock_guard lock(installedMutex);
    if (!installed) installed = std::make_unique<HeadlessBackend>();
    return *installed;
}

void installBackend(std::unique_ptr<DisplayBackend> replacement) {
    std::lock_guard lock(installedMutex);
    // Installing nothing goes back to a fresh headless screen on the next use.
    installed = std::move(replacement);
}

}  // namespace pm::display
