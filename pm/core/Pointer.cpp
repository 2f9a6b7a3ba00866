// Where the pointer is.
#include "pm/core/Desktop.h"
#include "pm/core/InputRouter.h"
#include "pm/core/ThreadContext.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

using namespace pm::core;

BOOL WinQueryPointerPos(HWND /*hwndDesktop*/, PPOINTL pptl) {
    if (!pptl) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    int x, y;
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
    const POINTL onScreen = Desktop::toScreen(POINTL{x, y});
    move.x = onScreen.x;
    move.y = onScreen.y;
    InputRouter::instance().deliver(move);
    return TRUE;
}
