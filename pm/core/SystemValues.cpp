// System values, audible signals and rectangle arithmetic.
#include <algorithm>

#include "pm/core/Desktop.h"
#include "pm/core/ThreadContext.h"
#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

using namespace pm::core;

// Apart from the screen sizes, which come from Desktop, the answers are constants. An unknown
// index answers 0, which is also a valid value for SV_SWAPBUTTON, so only the recorded error tells
// the two apart.
LONG WinQuerySysValue(HWND /*hwndDesktop*/, LONG iSysValue) {
    switch (iSysValue) {
        case SV_SWAPBUTTON:
            return 0;
        case SV_DBLCLKTIME:
            return 500;
        case SV_CXDBLCLK:
        case SV_CYDBLCLK:
            return 4;
        case SV_CXSIZEBORDER:
        case SV_CYSIZEBORDER:
            return 4;
        case SV_ALARM:
            return 1;
        case SV_CURSORRATE:
            return 500;
        case SV_CXSCREEN:
        case SV_CXFULLSCREEN:
            return Desktop::width();
        case SV_CYSCREEN:
            return Desktop::height();
        case SV_CYFULLSCREEN:
            // The 22 taken off equals the height answered for SV_CYTITLEBAR: a desktop 768 high
            // gives 746.
            return Desktop::height() - 22;
        case SV_CXVSCROLL:
        case SV_CYHSCROLL:
            return 16;
        case SV_CYVSCROLLARROW:
        case SV_CXHSCROLLARROW:
            return 16;
        case SV_CXBORDER:
        case SV_CYBORDER:
            return 1;
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME:
            return 3;
        case SV_CYTITLEBAR:
            return 22;
        case SV_CYVSLIDER:
        case SV_CXHSLIDER:
            return 12;
        case SV_CXMINMAXBUTTON:
        case SV_CYMINMAXBUTTON:
            return 20;
        case SV_CYMENU:
            return 22;
        case SV_CXICON:
        case SV_CYICON:
            return 32;
        case SV_CXPOINTER:
        case SV_CYPOINTER:
            return 32;
        case SV_CMOUSEBUTTONS:
            return 3;
        case SV_CXDRAG:
        case SV_CYDRAG:
            return 3;
        default:
            return fail<LONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    }
}

BOOL WinAlarm(HWND /*hwndDesktop*/, ULONG rgfType) {
    // The whole value is compared, not single bits, so a combination of WA_ values fails unless it
    // equals one of the three.
    switch (rgfType) {
        case WA_WARNING:
            pm::display::backend().beep(1000, 75);
            return TRUE;
        case WA_NOTE:
            pm::display::backend().beep(2000, 40);
            return TRUE;
        case WA_ERROR:
            pm::display::backend().beep(440, 150);
            return TRUE;
        default:
            return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    }
}

BOOL WinSetRect(HAB /*hab*/, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
    // Like the other rectangle calls that change or test something here, a null pointer answers
    // FALSE without recording an error.
    if (!prcl) return FALSE;
    *prcl = {xLeft, yBottom, xRight, yTop};
    return TRUE;
}

// The left and bottom edges belong to the rectangle, the right and top ones do not: from 0 to 10,
// 0 is inside and 10 is outside. Neighbours that share an edge therefore share no point.
BOOL WinPtInRect(HAB /*hab*/, const RECTL* prcl, const POINTL* pptl) {
    if (!prcl || !pptl) return FALSE;
    return pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom &&
                   pptl->y < prcl->yTop
               ? TRUE
               : FALSE;
}

// A null pointer counts as empty, and so do equal or crossed edges.
BOOL WinIsRectEmpty(HAB /*hab*/, const RECTL* prcl) {
    return !prcl || prcl->xLeft >= prcl->xRight || prcl->yBottom >= prcl->yTop ? TRUE : FALSE;
}

BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2) {
    if (!prclDst || !prcl1 || !prcl2) return FALSE;
    // Built in a local, so the destination may be one of the sources. {0, 0, 10, 10} and {5, 5,
    // 20, 20} give {5, 5, 10, 10}.
    RECTL r{std::max(prcl1->xLeft, prcl2->xLeft), std::max(prcl1->yBottom, prcl2->yBottom),
            std::min(prcl1->xRight, prcl2->xRight), std::min(prcl1->yTop, prcl2->yTop)};
    // Rectangles that do not meet give crossed edges, as {0, 0, 5, 5} and {8, 8, 9, 9} give {8, 8,
    // 5, 5}; these are stored as zeros.
    if (WinIsRectEmpty(hab, &r)) r = {0, 0, 0, 0};
    *prclDst = r;
    return WinIsRectEmpty(hab, &r) ? FALSE : TRUE;
}

BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prcl1, const RECTL* prcl2) {
    if (!prclDst || !prcl1 || !prcl2) return FALSE;
    // An empty rectangle adds nothing; otherwise {0, 0, 0, 0} would stretch {5, 5, 9, 9} to the
    // origin. If both are empty, the second is copied and the answer is FALSE.
    if (WinIsRectEmpty(hab, prcl1)) {
        *prclDst = *prcl2;
    } else if (WinIsRectEmpty(hab, prcl2)) {
        *prclDst = *prcl1;
    } else {
        *prclDst = {std::min(prcl1->xLeft, prcl2->xLeft), std::min(prcl1->yBottom, prcl2->yBottom),
                    std::max(prcl1->xRight, prcl2->xRight), std::max(prcl1->yTop, prcl2->yTop)};
    }
    return WinIsRectEmpty(hab, prclDst) ? FALSE : TRUE;
}

BOOL WinOffsetRect(HAB /*hab*/, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) return FALSE;
    *prcl = {prcl->xLeft + cx, prcl->yBottom + cy, prcl->xRight + cx, prcl->yTop + cy};
    return TRUE;
}

// Moves each edge outwards: {0, 0, 10, 10} with 2 and 3 becomes {-2, -3, 12, 13}. Negative amounts
// shrink it, and -6 would cross the edges at 6 and 4, which WinIsRectEmpty treats as empty.
BOOL WinInflateRect(HAB /*hab*/, PRECTL prcl, LONG cx, LONG cy) {
    if (!prcl) return FALSE;
    *prcl = {prcl->xLeft - cx, prcl->yBottom - cy, prcl->xRight + cx, prcl->yTop + cy};
    return TRUE;
}
