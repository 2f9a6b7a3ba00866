// Where the pointer is and what it shows.
#include "pm/core/Desktop.h"
#include "pm/core/InputRouter.h"
#include "pm/core/PointerTable.h"
#include "pm/core/ThreadContext.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

using namespace pm::core;

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, PPOINTL pptl) {
    if (!pptl) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    int x, y;
    // The display is asked first, and its screen coordinates are converted to desktop ones. If it
    // cannot tell, the position the input router holds is used.
    if (pm::display::backend().pointerPosition(x, y)) {
        *pptl = Desktop::fromScreen(POINTL{x, y});
    } else {
        *pptl = InputRouter::instance().pointer();
    }
    return TRUE;
}

BOOL WinSetPointerPos(HWND /*hwndDesktop*/, LONG x, LONG y) {
    pm::display::InputEvent move;
    move.kind = pm::display::InputKind::MouseMove;
    // The display's events carry screen coordinates, so the desktop position is converted before
    // it goes in.
    const POINTL onScreen = Desktop::toScreen(POINTL{x, y});
    move.x = onScreen.x;
    move.y = onScreen.y;
    // Handing the move to the router as an input event lets it take the path of input from the
    // display, rather than changing a stored position behind the router's back.
    InputRouter::instance().deliver(move);
    return TRUE;
}

HPOINTER WinQuerySysPointer(HWND /*hwndDesktop*/, LONG iptr, BOOL fCopy) {
    const HPOINTER pointer = PointerTable::instance().systemPointer(iptr, fCopy != FALSE);
    return pointer ? pointer : fail<HPOINTER>(PMERR_PARAMETER_OUT_OF_RANGE);
}

BOOL WinSetPointer(HWND /*hwndDesktop*/, HPOINTER hptrNew) {
    return PointerTable::instance().show(hptrNew) ? TRUE : fail(PMERR_PARAMETER_OUT_OF_RANGE);
}

HPOINTER WinQueryPointer(HWND /*hwndDesktop*/) {
    return PointerTable::instance().shown();
}
