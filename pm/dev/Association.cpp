/*
 * Ties a presentation space to a device context by keeping two handles in agreement: the context's
 * space and the space's device. Binding checks both sides before it writes either. Releasing, from
 * whichever side, clears the context first and then the space through forgetDevice.
 */
#include "pm/dev/Association.h"

#include <cmath>

#include "pm/dev/DeviceContextTable.h"
#include "pm/gpi/PresentationSpaceTable.h"

namespace pm::dev {

namespace {

using gpi::PresentationSpace;
using gpi::PresentationSpaceTable;

// A space fits a context when it was made for that kind of device at its resolution.
bool fits(const PresentationSpace& space, const DeviceContext& context) {
    if (space.window() || space.isMemory() != context.isMemory()) return false;
    const auto& units = space.units();
    // Units per inch times pixels per unit gives pels per inch; the tolerance absorbs the rounding
    // of a pixelsPerUnit that was itself a quotient.
    return std::abs(units.resolution * units.pixelsPerUnit - context.pelsPerInch()) < 1e-6;
}

}  // namespace

bool Association::bind(HPS hps, HDC hdc) {
    auto context = DeviceContextTable::instance().use(hdc);
    if (!context || (context->space() && context->space() != hps)) return false;
    {
        // This block ends before associate, which looks the same space up again.
        auto space = PresentationSpaceTable::instance().use(hps);
        if (!space || !fits(*space, *context)) return false;
        if (space->device() && space->device() != hdc) return false;
        space->setDevice(hdc);
    }
    return context->associate(hps);
}

bool Association::releaseSpace(HPS hps) {
    HDC hdc = 0;
    {
        auto space = PresentationSpaceTable::instance().use(hps);
        if (!space) return false;
        hdc = space->device();
    }
    if (!hdc) return true;
    if (auto context = DeviceContextTable::instance().use(hdc)) {
        if (context->space() == hps) context->associate(0);
    }
    forgetDevice(hps, hdc);
    return true;
}

void Association::releaseContext(HDC hdc) {
    HPS hps = 0;
    if (auto context = DeviceContextTable::instance().use(hdc)) {
        hps = context->space();
        context->associate(0);
    }
    if (hps) forgetDevice(hps, hdc);
}

void Association::forgetDevice(HPS hps, HDC hdc) {
    auto space = PresentationSpaceTable::instance().use(hps);
    // No lock spans both steps of a release, so a space bound to another context meanwhile keeps
    // its new device.
    if (space && space->device() == hdc) space->setDevice(0);
}

}  // namespace pm::dev
