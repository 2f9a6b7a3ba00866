// The graphics calls that make presentation spaces on device contexts and bind them to one.
#include "pm/dev/Association.h"
#include "pm/dev/DeviceContextTable.h"
#include "pm/gpi/PresentationSpaceTable.h"
#include "pm/pmgpi.h"

using pm::dev::Association;
using pm::dev::DeviceContextTable;
using pm::gpi::PresentationSpace;
using pm::gpi::PresentationSpaceTable;

namespace {

constexpr ULONG unitsMask = 0x001C;
constexpr ULONG formatMask = 0x0300;  // GPIF_: coordinates are 32-bit here whatever is asked
// An option bit outside this set makes GpiCreatePS fail instead of being ignored.
constexpr ULONG knownOptions = unitsMask | formatMask | GPIT_MICRO | GPIA_ASSOC;

}  // namespace

HPS GpiCreatePS(HAB /*hab*/, HDC hdc, const SIZEL* psizlSize, ULONG flOptions) {
    if (flOptions & ~knownOptions) return 0;
    if (psizlSize && (psizlSize->cx < 0 || psizlSize->cy < 0)) return 0;
    std::unique_ptr<PresentationSpace> space;
    {
        // The context is held only within this block; adding and binding the space happen after it
        // is released.
        auto context = DeviceContextTable::instance().use(hdc);
        if (!context) return 0;
        // Refused before a space is made, so there is nothing to undo.
        if ((flOptions & GPIA_ASSOC) && context->space()) return 0;
        const auto units = context->unitsOf(flOptions & unitsMask);
        if (!units) return 0;
        space = context->isMemory() ? PresentationSpace::memory(*units)
                                    : PresentationSpace::forDevice(*units);
    }
    const HPS hps = PresentationSpaceTable::instance().add(std::move(space));
    // The context was free in the meantime, so bind can fail despite the test above. The new space
    // is then removed, since the caller gets no handle to destroy it with.
    if (hps && (flOptions & GPIA_ASSOC) && !Association::bind(hps, hdc)) {
        PresentationSpaceTable::instance().remove(hps);
        return 0;
    }
    return hps;
}

BOOL GpiAssociate(HPS hps, HDC hdc) {
    if (!hdc) return Association::releaseSpace(hps) ? TRUE : FALSE;
    return Association::bind(hps, hdc) ? TRUE : FALSE;
}

BOOL GpiDestroyPS(HPS hps) {
    {
        auto space = PresentationSpaceTable::instance().use(hps);
        // A space that belongs to a window is not destroyed by this call.
        if (!space || space->window()) return FALSE;
    }
    // Done while the handle still names a space; the result is ignored because a space need not be
    // associated.
    Association::releaseSpace(hps);
    return PresentationSpaceTable::instance().remove(hps) ? TRUE : FALSE;
}
