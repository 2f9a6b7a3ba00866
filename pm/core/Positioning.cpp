// Positions, sizes, z-order and the minimized, maximized and restored states.
#include <algorithm>
#include <mutex>

#include "pm/core/Delivery.h"
#include "pm/core/ExposedAreas.h"
#include "pm/core/Focus.h"
#include "pm/core/Geometry.h"
#include "pm/core/Painting.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowClass.h"
#include "pm/core/WindowLifecycle.h"
#include "pm/core/WindowTable.h"

using namespace pm::core;

namespace {

WindowTable& table() {
    return WindowTable::instance();
}

// Minimized windows sit in slots along the bottom of their parent, left to right.
constexpr LONG kIconSlotWidth = 80;
// Slots are measured from the parent's lower left corner, so further rows stack upwards.
constexpr LONG kIconSlotHeight = 64;
// The icon is centred in its slot: (80 - 72) / 2 and (64 - 56) / 2 leave 4 free on each side.
constexpr LONG kIconWidth = 72;
constexpr LONG kIconHeight = 56;

// Returns a reference, so the same helper serves both saving and reading back.
USHORT& word(WindowRecord& r, RestoreWord w) {
    return r.restoreWords[size_t(w)];
}

// The words hold 16 bits, so a coordinate of -10 is stored as 65526; takeRestorePosition turns it
// back into -10. The caller holds the table's lock.
void saveRestorePosition(WindowRecord& r) {
    word(r, RestoreWord::X) = USHORT(r.x);
    word(r, RestoreWord::Y) = USHORT(r.y);
    word(r, RestoreWord::Cx) = USHORT(r.cx);
    word(r, RestoreWord::Cy) = USHORT(r.cy);
    r.hasRestorePosition = true;
}

// Worked example: in a parent 200 wide two slots fit in a row, so slot 3 is the second of the
// second row: x = 80 + 4 = 84, y = 64 + 4 = 68, giving {84, 68, 156, 124}.
RECTL slotRect(LONG parentWidth, int slot) {
    // A parent narrower than one slot still gets one column; zero here would divide by zero below.
    int perRow = std::max<LONG>(1, parentWidth / kIconSlotWidth);
    LONG x = (slot % perRow) * kIconSlotWidth + (kIconSlotWidth - kIconWidth) / 2;
    LONG y = (slot / perRow) * kIconSlotHeight + (kIconSlotHeight - kIconHeight) / 2;
    return {x, y, x + kIconWidth, y + kIconHeight};
}

// The first slot that no other minimized sibling covers.
RECTL nextFreeSlot(const WindowRecord& r) {
    // Reads the records of the parent and the siblings, so both callers hold the table's lock.
    WindowRecord* parent = table().find(r.parent);
    if (!parent) return {0, 0, kIconWidth, kIconHeight};
    // Needs no upper limit: rows go on above the parent's top edge, and finitely many siblings
    // cover finitely many slots.
    for (int slot = 0;; ++slot) {
        RECTL rect = slotRect(parent->cx, slot);
        // The strict comparisons let rectangles that only touch share an edge. The window itself
        // is left out because applyStateChange has already set its WS_MINIMIZED while its record
        // still holds the old position.
        bool taken = std::any_of(parent->children.begin(), parent->children.end(), [&](HWND h) {
            WindowRecord* s = table().find(h);
            return s && h != r.handle && (s->style & WS_MINIMIZED) && s->x < rect.xRight &&
                   s->x + s->cx > rect.xLeft && s->y < rect.yTop && s->y + s->cy > rect.yBottom;
        });
        if (!taken) return rect;
    }
}

// Sets the move and size flags too, so that a request with only SWP_MINIMIZE or SWP_MAXIMIZE still
// reaches moveAndSize.
void setRect(SWP& swp, const RECTL& rect) {
    swp.x = rect.xLeft;
    swp.y = rect.yBottom;
    swp.cx = rect.xRight - rect.xLeft;
    swp.cy = rect.yTop - rect.yBottom;
    swp.fl |= SWP_MOVE | SWP_SIZE;
}

// A restore that also moves or sizes the window (arranging maximized windows side by side)
// puts it where the record says; what the record leaves out comes from the saved position.
void takeRestorePosition(WindowRecord& r, SWP& swp) {
    // The cast through SHORT brings the sign back: 65526 becomes -10.
    auto saved = [&](RestoreWord w) { return LONG(SHORT(word(r, w))); };
    if (!(swp.fl & SWP_MOVE)) {
        swp.x = saved(RestoreWord::X);
        swp.y = saved(RestoreWord::Y);
    }
    if (!(swp.fl & SWP_SIZE)) {
        swp.cx = saved(RestoreWord::Cx);
        swp.cy = saved(RestoreWord::Cy);
    }
    // Set only now, because the tests above need to know which parts the caller supplied.
    swp.fl |= SWP_MOVE | SWP_SIZE;
}

// Turns SWP_MINIMIZE, SWP_MAXIMIZE and SWP_RESTORE into the rectangle of the new state.
void applyStateChange(WindowRecord& r, SWP& swp) {
    std::lock_guard lock(table().mutex());
    bool minimized = r.style & WS_MINIMIZED, maximized = r.style & WS_MAXIMIZED;
    if (swp.fl & SWP_MINIMIZE) {
        // Saved only from the normal state. Going from maximized to minimized keeps the earlier
        // rectangle, so that a restore does not return to the full-parent one.
        if (!minimized && !maximized) saveRestorePosition(r);
        r.style = (r.style | WS_MINIMIZED) & ~WS_MAXIMIZED;
        setRect(swp, nextFreeSlot(r));
    } else if (swp.fl & SWP_MAXIMIZE) {
        if (!minimized && !maximized) saveRestorePosition(r);
        r.style = (r.style | WS_MAXIMIZED) & ~WS_MINIMIZED;
        WindowRecord* parent = table().find(r.parent);
        setRect(swp, {0, 0, parent ? parent->cx : 0, parent ? parent->cy : 0});
    } else if (swp.fl & SWP_RESTORE) {
        r.style &= ~(WS_MINIMIZED | WS_MAXIMIZED);
        // Without a saved position only the style changes, and the window keeps its rectangle
        // unless the request itself moves or sizes it.
        if (r.hasRestorePosition) takeRestorePosition(r, swp);
    }
}

// Asking for a state the window is already in is no change, so no WM_MINMAXFRAME goes out and no
// rectangle is recalculated.
bool isMinMaxChange(const WindowRecord& r, ULONG fl) {
    bool minimized = r.style & WS_MINIMIZED, maximized = r.style & WS_MAXIMIZED;
    return ((fl & SWP_MINIMIZE) && !minimized) || ((fl & SWP_MAXIMIZE) && !maximized) ||
           ((fl & SWP_RESTORE) && (minimized || maximized));
}

void reorder(HWND hwnd, HWND insertBehind) {
    HWND parent = table().parentOf(hwnd);
    if (insertBehind == hwnd) return;
    table().restack(hwnd, insertBehind);
    // Top-level windows have surfaces of their own, so the display restacks them; children paint
    // into a shared image and must be drawn again.
    if (parent == HWND_DESKTOP) {
        Surfaces::instance().restack();
    } else {
        invalidate(hwnd, nullptr, true);
    }
}

// The handle must name a live window, which setWindowPos checks just before the call.
void moveAndSize(HWND hwnd, const SWP& swp, ExposedAreas& exposed) {
    WindowRecord* r = table().find(hwnd);
    LONG oldCx = r->cx, oldCy = r->cy, oldX = r->x, oldY = r->y;
    LONG x = (swp.fl & SWP_MOVE) ? swp.x : oldX, y = (swp.fl & SWP_MOVE) ? swp.y : oldY;
    SIZEL size = (swp.fl & SWP_SIZE) ? boundedSize(r->parent, swp.cx, swp.cy) : SIZEL{oldCx, oldCy};
    LONG cx = size.cx, cy = size.cy;
    // Compared after boundedSize, so a request that is limited back to the old size sends no
    // messages.
    bool sized = cx != oldCx || cy != oldCy, moved = x != oldX || y != oldY;
    if (!sized && !moved) return;
    bool topLevel = r->parent == HWND_DESKTOP;
    // Read now, because a WM_SIZE handler may destroy the window and leave r dangling.
    bool moveNotify = r->windowClass && (r->windowClass->style & CS_MOVENOTIFY);
    if (!topLevel && (r->style & WS_VISIBLE)) {
        // The old rectangle is in the parent's coordinates; the caller invalidates it once
        // everything has moved.
        exposed.add(r->parent, RECTL{oldX, oldY, oldX + oldCx, oldY + oldCy});
    }
    {
        std::lock_guard lock(table().mutex());
        r->x = x, r->y = y, r->cx = cx, r->cy = cy;
    }
    // Reads the new position back from the record, so it has to follow the write above.
    if (topLevel) Surfaces::instance().update(hwnd);
    // A top-level window that only moves keeps its image; a child must be painted at its new
    // place.
    if (sized || !topLevel) invalidate(hwnd, nullptr, true);
    if (sized) {
        sendMessage(hwnd, WM_SIZE, MPFROM2SHORT(USHORT(oldCx), USHORT(oldCy)),
                    MPFROM2SHORT(USHORT(cx), USHORT(cy)));
    }
    if (moved && moveNotify && table().find(hwnd)) sendMessage(hwnd, WM_MOVE, nullptr, nullptr);
}

// Takes the SWP by value: the state change and the handlers of the two messages below edit this
// copy, not the caller's structure.
BOOL setWindowPos(SWP swp, ExposedAreas& exposed) {
    HWND hwnd = swp.hwnd;
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    if (isMinMaxChange(*r, swp.fl)) {
        applyStateChange(*r, swp);
        // By now the style is changed and swp holds the new rectangle, which the handler can still
        // alter through the pointer.
        sendMessage(hwnd, WM_MINMAXFRAME, &swp, nullptr);
    } else if ((swp.fl & SWP_MOVE) && (r->style & WS_MINIMIZED) && swp.x == 0 && swp.y == 0 &&
               !(swp.fl & SWP_SIZE)) {
        // Moving a minimized window to the origin asks for the next free icon slot.
        std::lock_guard lock(table().mutex());
        setRect(swp, nextFreeSlot(*r));
    }
    // Tested after the state change, whose rectangle therefore passes through WM_ADJUSTWINDOWPOS
    // as well.
    if (!(swp.fl & SWP_NOADJUST) && (swp.fl & (SWP_MOVE | SWP_SIZE))) {
        sendMessage(hwnd, WM_ADJUSTWINDOWPOS, &swp, nullptr);
    }
    // Either message may have destroyed the window, so the handle is looked up again and r is not
    // used from here on.
    if (!table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    if (swp.fl & (SWP_MOVE | SWP_SIZE)) moveAndSize(hwnd, swp, exposed);
    if (swp.fl & SWP_ZORDER) reorder(hwnd, swp.hwndInsertBehind);
    // Shown after the move, so that the window appears directly at its new place and depth.
    if (swp.fl & SWP_SHOW) showWindow(hwnd, true);
    if (swp.fl & SWP_HIDE) showWindow(hwnd, false);
    if (swp.fl & SWP_ACTIVATE) Focus::activate(hwnd);
    if (swp.fl & SWP_DEACTIVATE) Focus::deactivate(hwnd);
    return TRUE;
}

BOOL setWindowPosOnOwner(const SWP& swp, ExposedAreas& exposed) {
    if (swp.hwnd == HWND_DESKTOP || swp.hwnd == HWND_OBJECT) return fail(PMERR_INVALID_HWND);
    return withOwner(
        swp.hwnd, [&] { return setWindowPos(swp, exposed); }, FALSE);
}

}  // namespace

BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
    ExposedAreas exposed;
    // SWP starts with the flags and lists size before position, hence the reversed order of the
    // arguments.
    BOOL done = setWindowPosOnOwner(SWP{fl, cy, cx, y, x, hwndInsertBehind, hwnd, 0, 0}, exposed);
    exposed.invalidate();
    return done;
}

// The places the windows leave are repainted once for the whole set, not once per window.
BOOL WinSetMultWindowPos(HAB /*hab*/, PSWP pswp, ULONG cswp) {
    // A null array is accepted with a count of zero; the call then answers TRUE.
    if (!pswp && cswp) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    notifyObservers([&](Observer& observer) { observer.positionsSetting(pswp, cswp); });
    ExposedAreas exposed;
    BOOL all = TRUE;
    for (ULONG i = 0; i < cswp; ++i) {
        // One failure does not stop the loop: the remaining windows are still placed, and the
        // answer is FALSE.
        if (!setWindowPosOnOwner(pswp[i], exposed)) all = FALSE;
    }
    exposed.invalidate();
    return all;
}

BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r || !pswp) return fail(PMERR_INVALID_HWND);
    ULONG fl = (r->style & WS_VISIBLE) ? SWP_SHOW : SWP_HIDE;
    // A window in neither state answers SWP_RESTORE: callers ask for the normal state by it.
    if (r->style & WS_MINIMIZED) {
        fl |= SWP_MINIMIZE;
    } else if (r->style & WS_MAXIMIZED) {
        fl |= SWP_MAXIMIZE;
    } else {
        fl |= SWP_RESTORE;
    }
    // The sibling directly in front: with children A, B, C, topmost first, C answers B and A
    // answers HWND_TOP.
    HWND above = 0;
    if (WindowRecord* p = table().find(r->parent)) {
        auto it = std::find(p->children.begin(), p->children.end(), hwnd);
        above = it == p->children.begin() || it == p->children.end() ? HWND_TOP : *(it - 1);
    }
    *pswp = SWP{fl, r->cy, r->cx, r->y, r->x, above, hwnd, 0, 0};
    return TRUE;
}

BOOL WinQueryWindowRect(HWND hwnd, PRECTL prcl) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r || !prcl) return fail(PMERR_INVALID_HWND);
    *prcl = {0, 0, r->cx, r->cy};
    return TRUE;
}

// Converts in place through desktop coordinates: with origins (100, 50) and (30, 20), the point
// (5, 5) becomes (75, 35). Both handles and the count are checked before any point changes.
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt) {
    POINTL from, to;
    if (!desktopOrigin(hwndFrom, from) || !desktopOrigin(hwndTo, to))
        return fail(PMERR_INVALID_HWND);
    if (cwpt < 0 || (cwpt && !prgptl)) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    for (LONG i = 0; i < cwpt; ++i) {
        prgptl[i].x += from.x - to.x;
        prgptl[i].y += from.y - to.y;
    }
    return TRUE;
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return fail(PMERR_INVALID_HWND);
    return withOwner(
        hwnd,
        [&] {
            showWindow(hwnd, fShow != FALSE);
            return TRUE;
        },
        FALSE);
}

BOOL WinIsWindowVisible(HWND hwnd) {
    // An unknown handle answers FALSE like a hidden window; only the recorded error tells them
    // apart.
    if (!table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    return isShowing(hwnd) ? TRUE : FALSE;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
    if (hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT) return fail(PMERR_INVALID_HWND);
    return withOwner(
        hwnd,
        [&]() -> BOOL {
            WindowRecord* r = table().find(hwnd);
            bool enabled = !(r->style & WS_DISABLED);
            // Already in the wanted state: no WM_ENABLE and no repaint.
            if (enabled == (fEnable != FALSE)) return TRUE;
            {
                std::lock_guard lock(table().mutex());
                // Flipping the bit is enough, since the test above has shown that it has the wrong
                // value.
                r->style ^= WS_DISABLED;
            }
            if (!fEnable) Focus::windowDisabled(hwnd);
            sendMessage(hwnd, WM_ENABLE, MPFROMSHORT(fEnable ? TRUE : FALSE), nullptr);
            invalidate(hwnd, nullptr, true);
            return TRUE;
        },
        FALSE);
}

BOOL WinIsWindowEnabled(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail(PMERR_INVALID_HWND);
    return (r->style & WS_DISABLED) ? FALSE : TRUE;
}
