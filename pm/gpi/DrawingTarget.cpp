/*
 * Passes each request to the one presentation space table: the create calls add a space and answer
 * its handle, and the queries hold the space only until they return, answering 0 or null when the
 * handle finds none.
 */
#include "pm/gpi/DrawingTarget.h"

#include <memory>

#include "pm/gpi/PresentationSpaceTable.h"

namespace pm::gpi {

HPS createWindowPS(HWND hwnd, const DrawingTarget& target) {
    return PresentationSpaceTable::instance().add(
        std::make_unique<PresentationSpace>(hwnd, target));
}

HPS createMemoryPS() {
    return PresentationSpaceTable::instance().add(PresentationSpace::memory());
}

bool destroyWindowPS(HPS hps) {
    return PresentationSpaceTable::instance().remove(hps);
}

HWND windowOfPS(HPS hps) {
    const auto space = PresentationSpaceTable::instance().use(hps);
    return space ? space->window() : 0;
}

CairoRegionPtr drawnRegionOfPS(HPS hps) {
    const auto space = PresentationSpaceTable::instance().use(hps);
    return space ? space->drawnRegion() : nullptr;
}

}  // namespace pm::gpi
