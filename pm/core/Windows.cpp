// Window classes, creation, destruction, window words and the window tree.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "pm/base/HandleTable.h"
#include "pm/core/ClassRegistry.h"
#include "pm/core/Delivery.h"
#include "pm/core/Focus.h"
#include "pm/core/Geometry.h"
#include "pm/core/InputRouter.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/Painting.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowLifecycle.h"
#include "pm/core/WindowStates.h"
#include "pm/core/WindowTable.h"

using namespace pm::core;

namespace {

// Keeps window records behind handles and carries each window from creation to its end. A new
// record is added to the table, linked under its parent and only then sent WM_CREATE; destroyTree
// undoes this in the opposite direction, children included. Calls on a window's own fields run on
// its owner thread through withOwner, while the tree walks and link changes hold the table's
// recursive lock. Any message sent can destroy the window it goes to, so code looks the handle up
// again afterwards and does not trust an earlier record pointer.
WindowTable& table() {
    return WindowTable::instance();
}

bool isRoot(HWND hwnd) {
    return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT;
}

// The creating thread's queue becomes the window's owner queue. WS_VISIBLE is kept out of the
// stored style so that WinCreateWindow can show the window once it is complete: showWindow does
// nothing for a window already marked visible.
std::unique_ptr<WindowRecord> newRecord(const WindowClass* windowClass, HWND parent, HWND owner,
                                        PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                                        ULONG id) {
    auto record = std::make_unique<WindowRecord>();
    record->queue = currentThread().queue;
    record->windowClass = windowClass;
    record->procedure = windowClass->procedure;
    record->owner = owner;
    record->style = style & ~(WS_VISIBLE | WS_MINIMIZED | WS_MAXIMIZED);
    record->id = USHORT(id);
    record->text = text ? text : "";
    record->x = x;
    record->y = y;
    // A size the caller left unset (-1) is an empty window until it is placed.
    SIZEL size = boundedSize(parent, cx, cy);
    record->cx = size.cx;
    record->cy = size.cy;
    // Each four bytes of window data get one zeroed slot, rounded up: 10 bytes give (10 + 3) / 4 =
    // 3 slots. A slot is as wide as a pointer, so a pointer stored at a four-byte index does not
    // spill into the next one.
    record->words.assign((windowClass->windowDataBytes + 3) / 4, 0);
    return record;
}

// Size and move style are read before the first message, because the WM_SIZE handler may destroy
// the window and free the record. An empty window, 0 by 0, gets no WM_SIZE.
void sendInitialPosition(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r) return;
    LONG cx = r->cx, cy = r->cy;
    bool moveNotify = r->windowClass->style & CS_MOVENOTIFY;
    if (cx || cy)
        sendMessage(hwnd, WM_SIZE, MPFROM2SHORT(0, 0), MPFROM2SHORT(USHORT(cx), USHORT(cy)));
    if (moveNotify) sendMessage(hwnd, WM_MOVE, nullptr, nullptr);
}

// A window taken to another parent keeps its size only as far as the new parent allows.
void keepWithinBounds(HWND hwnd) {
    // Reads the parent from the record, so it must run after the window is linked to its new
    // parent.
    WindowRecord* r = table().find(hwnd);
    if (!r) return;
    SIZEL size = boundedSize(r->parent, r->cx, r->cy);
    if (size.cx != r->cx || size.cy != r->cy) {
        WinSetWindowPos(hwnd, 0, 0, 0, size.cx, size.cy, SWP_SIZE | SWP_NOADJUST);
    }
}

// Where the window was, as an area of its parent to paint again.
void exposeParentArea(HWND hwnd) {
    // Needs the window still visible and still linked to the old parent; callers therefore run it
    // before they clear WS_VISIBLE or unlink. Children of the desktop or object window have no
    // parent area to repaint.
    WindowRecord* r = table().find(hwnd);
    if (!r || !(r->style & WS_VISIBLE) || isRoot(r->parent)) return;
    RECTL area{r->x, r->y, r->x + r->cx, r->y + r->cy};
    WinInvalidateRect(r->parent, &area, TRUE);
}

}  // namespace

namespace pm::core {

// Hiding exposes the parent's area while the window still counts as visible, then clears the bit;
// showing sets the bit before it invalidates. The style changes under the table's lock because
// other threads read it in their window searches. WM_SHOW goes last, and nothing touches the
// record after it.
void showWindow(HWND hwnd, bool show) {
    WindowRecord* r = table().find(hwnd);
    if (!r || ((r->style & WS_VISIBLE) != 0) == show) return;
    if (!show) exposeParentArea(hwnd);
    {
        std::lock_guard lock(table().mutex());
        if (show) {
            r->style |= WS_VISIBLE;
        } else {
            r->style &= ~WS_VISIBLE;
        }
    }
    if (r->parent == HWND_DESKTOP) Surfaces::instance().update(hwnd);
    if (show) invalidate(hwnd, nullptr, true);
    if (!show) Focus::windowHidden(hwnd);
    sendMessage(hwnd, WM_SHOW, MPFROMSHORT(show ? TRUE : FALSE), nullptr);
}

// Destroys the window and its descendants on their owner threads; false means the handle named no
// window. A parent handles WM_DESTROY before its children do, and its record outlives theirs.
bool destroyTree(HWND hwnd) {
    WindowRecord* r = table().find(hwnd);
    if (!r || r->destroying) return r != nullptr;
    // Set before any message goes out: a WM_DESTROY handler that destroys the same window again
    // gets true at once instead of starting a second teardown.
    r->destroying = true;
    exposeParentArea(hwnd);
    // A window being destroyed is no longer visible: whatever its WM_DESTROY sets off (a frame
    // laying out its controls again) leaves it out.
    {
        std::lock_guard lock(table().mutex());
        r->style &= ~WS_VISIBLE;
    }
    Focus::windowDying(hwnd);
    InputRouter::instance().windowDying(hwnd);
    sendMessage(hwnd, WM_DESTROY, nullptr, nullptr);
    // The window's states are past use once it has handled WM_DESTROY; they go with it.
    WindowStates::Pin states = WindowStates::release(hwnd);
    // The list is a copy, which the loop needs because each child unlinks itself from this parent
    // as it goes. A child may belong to another thread, so its teardown runs there.
    for (HWND child : table().children(hwnd)) {
        MRESULT ignored;
        runOnOwner(
            child,
            [child] {
                destroyTree(child);
                return MRESULT{};
            },
            ignored);
    }
    // Window procedures have run since the first lookup, so the old pointer may be stale.
    r = table().find(hwnd);
    if (!r) return true;
    // Timers and posted messages go before the handle does, so the queue keeps none for a window
    // that no longer exists. Windows without a queue have nothing to drop.
    if (r->queue) {
        r->queue->stopTimersOf(hwnd);
        r->queue->discardPostedFor(hwnd);
    }
    forgetUpdate(hwnd);
    // Asked while the window is still linked; the surface is destroyed after the unlink, and the
    // record is freed last.
    bool topLevel = r->parent == HWND_DESKTOP;
    table().unlink(hwnd);
    if (topLevel) Surfaces::instance().destroy(hwnd);
    table().remove(hwnd);
    return true;
}

}  // namespace pm::core

BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData) {
    if (hab != currentThread().hab || hab == 0) return fail(PMERR_INVALID_HAB);
    if (!pszClassName || !pfnWndProc) return fail(PMERR_INVALID_CLASS_NAME);
    return ClassRegistry::instance().registerClass(pszClassName, pfnWndProc, flStyle, cbWindowData)
               ? TRUE
               : fail(PMERR_INVALID_CLASS_NAME);
}

BOOL WinQueryClassInfo(HAB /*hab*/, PCSZ pszClassName, PCLASSINFO pClassInfo) {
    const WindowClass* c = pszClassName ? ClassRegistry::instance().find(pszClassName) : nullptr;
    if (!c) return fail(PMERR_INVALID_CLASS_NAME);
    // A null pClassInfo is allowed, which makes the call a plain test of whether the class exists.
    if (pClassInfo) *pClassInfo = {c->style, c->procedure, c->windowDataBytes};
    return TRUE;
}

LONG WinQueryClassName(HWND hwnd, LONG cchMax, PCH pch) {
    WindowRecord* r = table().find(hwnd);
    if (!r || !r->windowClass || !pch || cchMax <= 0) return fail<LONG>(PMERR_INVALID_HWND);
    // cchMax counts the closing zero: with cchMax 5, the six letters of "Button" are cut to "Butt"
    // and the answer is 4.
    LONG n = std::min<LONG>(cchMax - 1, LONG(r->windowClass->name.size()));
    std::memcpy(pch, r->windowClass->name.data(), n);
    pch[n] = 0;
    return n;
}

// Arguments are checked before anything is made, so a bad one leaves nothing to undo. From the
// table entry on, the window can vanish inside any message it is sent, and the caller then gets 0.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    if (!currentQueue()) return fail<HWND>(PMERR_NO_MSG_QUEUE);
    if (!table().find(hwndParent)) return fail<HWND>(PMERR_INVALID_HWND);
    if (hwndOwner && !table().find(hwndOwner)) return fail<HWND>(PMERR_INVALID_HWND);
    const WindowClass* windowClass = pszClass ? ClassRegistry::instance().find(pszClass) : nullptr;
    if (!windowClass) return fail<HWND>(PMERR_INVALID_CLASS_NAME);

    HWND hwnd = table().add(
        newRecord(windowClass, hwndParent, hwndOwner, pszName, flStyle, x, y, cx, cy, id));
    if (!hwnd) return fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    // Linked before WM_CREATE, so that the handler can already find its parent and create children
    // of its own.
    table().link(hwnd, hwndParent, hwndInsertBehind == HWND_BOTTOM ? HWND_BOTTOM : HWND_TOP);
    if (hwndParent == HWND_DESKTOP && currentQueue()->ownsDisplay())
        Surfaces::instance().create(hwnd);

    // The fields run in reverse order of this function's parameters. They carry the caller's raw
    // values: flStyle may still hold WS_VISIBLE and a size may still be -1, while the record has
    // the stripped style and the bounded size.
    CREATESTRUCT create{pPresParams, pCtlData, id,      hwndInsertBehind, hwndOwner, cy,        cx,
                        y,           x,        flStyle, pszName,          pszClass,  hwndParent};
    // A nonzero answer refuses the creation. The handler may also have destroyed the window
    // itself, so the lookup comes before the refusal is acted on.
    MRESULT refused = sendMessage(hwnd, WM_CREATE, pCtlData, &create);
    if (!table().find(hwnd)) return 0;
    if (refused) {
        destroyTree(hwnd);
        return 0;
    }
    sendInitialPosition(hwnd);
    if (flStyle & WS_VISIBLE) showWindow(hwnd, true);
    return table().find(hwnd) ? hwnd : 0;
}

BOOL WinDestroyWindow(HWND hwnd) {
    if (isRoot(hwnd)) return fail(PMERR_INVALID_HWND);
    return withOwner(
        hwnd, [hwnd] { return BOOL(destroyTree(hwnd)); }, FALSE);
}

BOOL WinIsWindow(HAB /*hab*/, HWND hwnd) {
    return table().find(hwnd) ? TRUE : FALSE;
}

// Answers the procedure it replaced; the new one must pass on to it what it does not handle
// itself, as editorFrameProcedure does with frameProcedure.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
    if (!pfnwp || isRoot(hwnd)) return fail<PFNWP>(PMERR_PARAMETER_OUT_OF_RANGE);
    return withOwner(
        hwnd,
        [&]() -> PFNWP {
            WindowRecord* r = table().find(hwnd);
            PFNWP previous = r->procedure;
            r->procedure = pfnwp;
            return previous;
        },
        PFNWP{});
}

// ---- Window words ----------------------------------------------------------------------------

namespace {

// The index is a byte offset, so 4 to 7 all name slot 1. The sign is tested first because division
// rounds toward zero: -3 / 4 is 0 and would otherwise pass as slot 0. Callers must deal with the
// predefined negative indexes before they come here.
std::uintptr_t* wordSlot(WindowRecord& r, LONG index) {
    if (index < 0 || size_t(index / 4) >= r.words.size()) return nullptr;
    return &r.words[index / 4];
}

// These indexes count downward: QWS_XRESTORE is element 0, the index one below it element 1, and
// so on to QWS_YMINIMIZE. None tells the caller to try the ordinary slots.
USHORT* restoreWord(WindowRecord& r, LONG index) {
    if (index > QWS_XRESTORE || index < QWS_YMINIMIZE) return nullptr;
    return &r.restoreWords[QWS_XRESTORE - index];
}

// Runs the access on the window's owner thread, with a record looked up there. The type of failure
// follows from what the access returns, so both outcomes have one type; failure is also the answer
// when the window has gone by then.
template <typename Access>
auto accessWords(HWND hwnd, Access&& access,
                 decltype(access(std::declval<WindowRecord&>())) failure) {
    return withOwner(
        hwnd,
        [&] {
            WindowRecord* r = table().find(hwnd);
            return r ? access(*r) : failure;
        },
        failure);
}

}  // namespace

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> BOOL {
            // Replaces the style bits and nothing more: no WM_SHOW, surface update or repaint
            // follows as it does from showWindow.
            if (index == QWL_STYLE) {
                // Other threads read the style under the table's lock as they look for windows.
                std::lock_guard lock(table().mutex());
                r.style = ul;
                return TRUE;
            }
            std::uintptr_t* slot = wordSlot(r, index);
            if (!slot) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
            *slot = ul;
            return TRUE;
        },
        FALSE);
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> ULONG {
            if (index == QWL_STYLE) return r.style;
            if (index == QWS_ID) return r.id;
            if (index == QWL_HMQ) return r.queue ? r.queue->handle() : 0;
            std::uintptr_t* slot = wordSlot(r, index);
            return slot ? ULONG(*slot) : fail<ULONG>(PMERR_PARAMETER_OUT_OF_RANGE);
        },
        ULONG{0});
}

BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> BOOL {
            if (index == QWS_ID) {
                r.id = us;
                return TRUE;
            }
            if (USHORT* word = restoreWord(r, index)) {
                *word = us;
                // Only the words from QWS_XRESTORE down to QWS_CYRESTORE mark a restore position
                // as set; the minimize words below them do not.
                if (index <= QWS_XRESTORE && index >= QWS_CYRESTORE) r.hasRestorePosition = true;
                return TRUE;
            }
            std::uintptr_t* slot = wordSlot(r, index);
            if (!slot) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
            // Two 16-bit words share a slot's low 32 bits. Index 6 is slot 1 with 6 % 4 = 2, the
            // upper half: storing 0x1234 over 0xAAAABBBB leaves 0x1234BBBB. WinQueryWindowUShort
            // must pick the half by the same rule.
            int shift = (index % 4) >= 2 ? 16 : 0;
            *slot = (*slot & ~(std::uintptr_t(0xFFFF) << shift)) | (std::uintptr_t(us) << shift);
            return TRUE;
        },
        FALSE);
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> USHORT {
            if (index == QWS_ID) return r.id;
            if (USHORT* word = restoreWord(r, index)) return *word;
            std::uintptr_t* slot = wordSlot(r, index);
            if (!slot) return fail<USHORT>(PMERR_PARAMETER_OUT_OF_RANGE);
            return USHORT(*slot >> ((index % 4) >= 2 ? 16 : 0));
        },
        USHORT{0});
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> BOOL {
            if (index == QWP_PFNWP) {
                r.procedure = reinterpret_cast<PFNWP>(p);
                return TRUE;
            }
            std::uintptr_t* slot = wordSlot(r, index);
            if (!slot) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
            *slot = reinterpret_cast<std::uintptr_t>(p);
            return TRUE;
        },
        FALSE);
}

PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    return accessWords(
        hwnd,
        [&](WindowRecord& r) -> PVOID {
            if (index == QWP_PFNWP) return reinterpret_cast<PVOID>(r.procedure);
            std::uintptr_t* slot = wordSlot(r, index);
            return slot ? reinterpret_cast<PVOID>(*slot)
                        : fail<PVOID>(PMERR_PARAMETER_OUT_OF_RANGE);
        },
        PVOID{});
}

// ---- The window tree -------------------------------------------------------------------------

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r) return fail<HWND>(PMERR_INVALID_HWND);
    // Children are kept topmost first, so +1 steps toward the bottom and -1 toward the top.
    // Stepping past either end gives 0: for the first child, 0 - 1 = -1 is out of range.
    auto sibling = [&](int step) -> HWND {
        WindowRecord* p = table().find(r->parent);
        if (!p) return 0;
        auto it = std::find(p->children.begin(), p->children.end(), hwnd);
        long at = long(it - p->children.begin()) + step;
        return at >= 0 && at < long(p->children.size()) ? p->children[size_t(at)] : 0;
    };
    switch (cmd) {
        case QW_PARENT:
            return r->parent;
        case QW_OWNER:
        case QW_FRAMEOWNER:
            return r->owner;
        case QW_NEXT:
        case QW_NEXTTOP:
            return sibling(+1);
        case QW_PREV:
        case QW_PREVTOP:
            return sibling(-1);
        case QW_TOP:
            return r->children.empty() ? 0 : r->children.front();
        case QW_BOTTOM:
            return r->children.empty() ? 0 : r->children.back();
        default:
            return fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    }
}

// Looks at direct children alone, topmost first, so the upper of two with the same id wins. The id
// is cut to 16 bits as newRecord cuts it; without that, an id above 0xFFFF would not match the
// window created with it.
HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    std::lock_guard lock(table().mutex());
    WindowRecord* p = table().find(hwndParent);
    if (!p) return fail<HWND>(PMERR_INVALID_HWND);
    for (HWND child : p->children) {
        WindowRecord* c = table().find(child);
        if (c && c->id == USHORT(id)) return child;
    }
    return 0;
}

HWND WinWindowFromPoint(HWND hwnd, const POINTL* pptl, BOOL fChildren) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r || !pptl) return fail<HWND>(PMERR_INVALID_HWND);
    // The point is relative to this window, and the right and top edges are outside: in a window
    // 100 wide, x 99 hits and x 100 misses.
    if (pptl->x < 0 || pptl->y < 0 || pptl->x >= r->cx || pptl->y >= r->cy) return 0;
    for (HWND child : r->children) {
        WindowRecord* c = table().find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        // Moves the point into the child's coordinates: (50, 30) over a child at (40, 20) becomes
        // (10, 10). The first visible child hit is the topmost there. The recursive call takes the
        // lock again, which works because the mutex is recursive.
        POINTL inner{pptl->x - c->x, pptl->y - c->y};
        if (inner.x < 0 || inner.y < 0 || inner.x >= c->cx || inner.y >= c->cy) continue;
        return fChildren ? WinWindowFromPoint(child, &inner, TRUE) : child;
    }
    return hwnd;
}

BOOL WinIsChild(HWND hwnd, HWND hwndParent) {
    std::lock_guard lock(table().mutex());
    if (!table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    // The walk starts at the window itself, so a window counts as its own child. WinSetParent
    // relies on this to refuse a window as its own parent, as well as any of its descendants,
    // which would close the tree into a loop.
    for (WindowRecord* r = table().find(hwnd); r; r = table().find(r->parent)) {
        if (r->handle == hwndParent) return TRUE;
    }
    return FALSE;
}

BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw) {
    if (isRoot(hwnd) || !table().find(hwndNewParent)) return fail(PMERR_INVALID_HWND);
    if (WinIsChild(hwndNewParent, hwnd)) return fail(PMERR_PARAMETER_OUT_OF_RANGE);
    return withOwner(
        hwnd,
        [&]() -> BOOL {
            // Top-level state and old area must be taken before the unlink, and the size check
            // needs the new link. Surfaces follow the change: one is dropped when the window
            // leaves the desktop, and one is made when it arrives there on a thread whose queue
            // owns the display.
            bool wasTopLevel = table().parentOf(hwnd) == HWND_DESKTOP;
            if (fRedraw) exposeParentArea(hwnd);
            table().unlink(hwnd);
            table().link(hwnd, hwndNewParent, HWND_TOP);
            keepWithinBounds(hwnd);
            bool isTopLevel = hwndNewParent == HWND_DESKTOP;
            if (wasTopLevel && !isTopLevel) Surfaces::instance().destroy(hwnd);
            if (!wasTopLevel && isTopLevel && currentQueue() && currentQueue()->ownsDisplay()) {
                Surfaces::instance().create(hwnd);
            }
            if (fRedraw) invalidate(hwnd, nullptr, true);
            return TRUE;
        },
        FALSE);
}

BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner) {
    if (hwndNewOwner && !table().find(hwndNewOwner)) return fail(PMERR_INVALID_HWND);
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    if (!r || isRoot(hwnd)) return fail(PMERR_INVALID_HWND);
    // Zero is accepted and leaves the window without an owner. The owner is a tree link, so the
    // table's lock guards it and no call to the owner thread is needed.
    r->owner = hwndNewOwner;
    return TRUE;
}

HWND WinQueryDesktopWindow(HAB /*hab*/, HDC /*hdc*/) {
    return HWND_DESKTOP;
}

HWND WinQueryObjectWindow(HWND /*hwndDesktop*/) {
    return HWND_OBJECT;
}

// ---- Enumeration -----------------------------------------------------------------------------

namespace {

// An enumeration walks a snapshot of the children taken when it began.
struct Enumeration {
    std::vector<HWND> windows;
    size_t next = 0;
};

struct Enumerations {
    std::mutex mutex;
    pm::base::HandleTable<Enumeration> open{pm::base::HandleKind::WindowEnumeration};
};

Enumerations& enumerations() {
    static Enumerations instance;
    return instance;
}

}  // namespace

HENUM WinBeginEnumWindows(HWND hwnd) {
    if (!table().find(hwnd)) return fail<HENUM>(PMERR_INVALID_HWND);
    Enumerations& e = enumerations();
    std::lock_guard lock(e.mutex);
    // The children are read while the enumeration lock is held. Code holding the table's lock must
    // not wait for the enumeration lock, or the two orders could deadlock.
    return e.open.add({table().children(hwnd), 0});
}

HWND WinGetNextWindow(HENUM henum) {
    Enumerations& e = enumerations();
    std::lock_guard lock(e.mutex);
    Enumeration* enumeration = e.open.find(henum);
    if (!enumeration) return fail<HWND>(PMERR_PARAMETER_OUT_OF_RANGE);
    // Windows destroyed since the snapshot are skipped.
    while (enumeration->next < enumeration->windows.size()) {
        // The position advances before the test, so a dead window is passed once. With A, B, C in
        // the snapshot and B destroyed, the calls answer A, C and then 0; the handle stays open
        // until WinEndEnumWindows.
        HWND hwnd = enumeration->windows[enumeration->next++];
        if (table().find(hwnd)) return hwnd;
    }
    return 0;
}

BOOL WinEndEnumWindows(HENUM henum) {
    Enumerations& e = enumerations();
    std::lock_guard lock(e.mutex);
    return e.open.take(henum) ? TRUE : fail(PMERR_PARAMETER_OUT_OF_RANGE);
}

// ---- Window text -----------------------------------------------------------------------------

BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    if (!table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    // WNDPARAMS needs writable characters, so the text is copied; the copy lives until the message
    // has been answered. A null text sets an empty one.
    std::string text = pszText ? pszText : "";
    WNDPARAMS params{
        WPM_TEXT | WPM_CCHTEXT, ULONG(text.size()), text.data(), 0, nullptr, 0, nullptr};
    return sendMessage(hwnd, WM_SETWINDOWPARAMS, &params, nullptr) ? TRUE : FALSE;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
    if (!table().find(hwnd)) return fail<LONG>(PMERR_INVALID_HWND);
    // The length starts at 0, which is the answer if the window procedure leaves the field alone.
    WNDPARAMS params{WPM_CCHTEXT, 0, nullptr, 0, nullptr, 0, nullptr};
    sendMessage(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr);
    return LONG(params.cchText);
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    if (!table().find(hwnd)) return fail<LONG>(PMERR_INVALID_HWND);
    if (!pchBuffer || cchBufferMax <= 0) return fail<LONG>(PMERR_PARAMETER_OUT_OF_RANGE);
    WNDPARAMS params{WPM_TEXT, ULONG(cchBufferMax), pchBuffer, 0, nullptr, 0, nullptr};
    // Emptied first in case the procedure writes nothing, and closed at the last byte afterwards
    // in case it fills the buffer. The count therefore stays inside it: a buffer of 8 gives at
    // most 7.
    pchBuffer[0] = 0;
    sendMessage(hwnd, WM_QUERYWINDOWPARAMS, &params, nullptr);
    pchBuffer[cchBufferMax - 1] = 0;
    return LONG(std::strlen(pchBuffer));
}
