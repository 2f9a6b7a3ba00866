/*
 * Keeps the focus, active and capture windows in three shared atomics and tells the windows
 * concerned when focus or activation moves. Activation, presses and windows that die, hide or are
 * disabled lead to setFocus, which stores the new focus first and sends its messages after. A
 * handler may therefore move the focus again in the middle of a change, and the code checks for
 * that between its steps. The Win functions at the end that set something check the handle before
 * they hand over to Focus.
 */
#include "pm/core/Focus.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "pm/core/ClassRegistry.h"
#include "pm/core/Delivery.h"
#include "pm/core/Geometry.h"
#include "pm/core/Surfaces.h"
#include "pm/core/ThreadContext.h"
#include "pm/core/WindowTable.h"

using namespace pm::core;

namespace {

// 0 means that no window has it. The three change one by one: while the old window hears that it
// loses the focus, the active window is still the former one.
std::atomic<HWND> focusWindow{0};
std::atomic<HWND> activeWindow{0};
std::atomic<HWND> captureWindow{0};

WindowTable& table() {
    return WindowTable::instance();
}

bool isFrame(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    WindowRecord* r = table().find(hwnd);
    return r && r->windowClass && (r->windowClass->style & CS_FRAME);
}

// The window and its ancestors below the desktop, innermost first.
std::vector<HWND> chainOf(HWND hwnd) {
    // For a button in a dialog in a top-level frame this gives button, dialog, frame, so back() is
    // the top-level window. A handle of 0 gives an empty chain.
    std::vector<HWND> chain;
    for (HWND h = hwnd; h && h != HWND_DESKTOP && h != HWND_OBJECT; h = table().parentOf(h)) {
        chain.push_back(h);
    }
    return chain;
}

bool contains(const std::vector<HWND>& chain, HWND hwnd) {
    return std::find(chain.begin(), chain.end(), hwnd) != chain.end();
}

void sendActivate(HWND frame, bool active) {
    sendMessage(frame, WM_ACTIVATE, MPFROMSHORT(active ? TRUE : FALSE), MPFROMHWND(frame));
}

// A window that becomes active comes to the top of its siblings, at every level, so that the
// window the keys go to is the one on screen.
void raiseAmongSiblings(HWND hwnd) {
    std::vector<HWND> order = table().children(table().parentOf(hwnd));
    if (!order.empty() && order.front() != hwnd) {
        // With SWP_ZORDER alone the zero position and size are ignored.
        WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    }
}

// The active top-level window also takes the system's keyboard.
void putInFront(HWND topLevel) {
    raiseAmongSiblings(topLevel);
    Surfaces::instance().activate(topLevel);
}

// Where the focus should go when it has to leave the window: its parent, unless that is the
// desktop, else nowhere.
HWND fallbackFor(HWND hwnd) {
    HWND parent = table().parentOf(hwnd);
    return parent == HWND_DESKTOP || parent == HWND_OBJECT ? 0 : parent;
}

void leaveIfInside(HWND hwnd) {
    HWND focus = focusWindow.load();
    // The focus goes to the parent of the window that leaves, not to the parent of the focused
    // descendant, which leaves with it.
    if (focus && WinIsChild(focus, hwnd)) Focus::setFocus(fallbackFor(hwnd));
}

}  // namespace

namespace pm::core {

HWND Focus::focus() {
    return focusWindow.load();
}
HWND Focus::active() {
    return activeWindow.load();
}
HWND Focus::capture() {
    return captureWindow.load();
}

bool Focus::setFocus(HWND hwnd) {
    if (hwnd == HWND_DESKTOP) hwnd = 0;
    if (hwnd && !table().find(hwnd)) return false;
    HWND old = focusWindow.load();
    if (old == hwnd) return true;
    // Both chains are taken before any message goes out, since handlers may destroy or move
    // windows.
    std::vector<HWND> oldChain = chainOf(old), newChain = chainOf(hwnd);
    focusWindow = hwnd;
    HWND newTop = newChain.empty() ? 0 : newChain.back();
    if (newTop) {
        std::lock_guard lock(table().mutex());
        // Remembered so that activate can give the focus back to this window later.
        if (WindowRecord* top = table().find(newTop)) top->lastFocus = hwnd;
    }
    if (old && table().find(old)) {
        sendMessage(old, WM_FOCUSCHANGE, MPFROMHWND(hwnd), MPFROM2SHORT(FALSE, 0));
        sendMessage(old, WM_SETFOCUS, MPFROMHWND(hwnd), MPFROMSHORT(FALSE));
    }
    for (HWND h : oldChain) {
        // Only frames that do not also hold the new focus are deactivated. When the focus goes
        // from a dialog to its owner frame's list, and the dialog lies inside that frame, the
        // dialog hears of it and the frame does not.
        if (!contains(newChain, h) && isFrame(h) && table().find(h)) sendActivate(h, false);
    }
    if (newTop && activeWindow.load() != newTop) {
        activeWindow = newTop;
        putInFront(newTop);
    } else if (!newTop) {
        activeWindow = 0;
    }
    // Outermost first, so that a frame hears of its activation after the frames around it.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (focusWindow.load() != hwnd) return true;  // a handler moved the focus on
        if (contains(oldChain, *it) || !isFrame(*it)) continue;
        if (*it != newTop) raiseAmongSiblings(*it);
        sendActivate(*it, true);
    }
    // Checked once more, as the last WM_ACTIVATE may have moved the focus too.
    if (hwnd && focusWindow.load() == hwnd) {
        sendMessage(hwnd, WM_FOCUSCHANGE, MPFROMHWND(old), MPFROM2SHORT(TRUE, 0));
        sendMessage(hwnd, WM_SETFOCUS, MPFROMHWND(old), MPFROMSHORT(TRUE));
    }
    return true;
}

void Focus::activate(HWND hwnd) {
    HWND top = topLevelOf(hwnd);
    if (!top) return;
    HWND target = top;
    {
        // The lock ends with this block, so that setFocus sends its messages without it. The
        // remembered window counts only while it is still inside this top-level window; otherwise
        // the top-level window itself takes the focus.
        std::lock_guard lock(table().mutex());
        WindowRecord* r = table().find(top);
        if (r && r->lastFocus && WinIsChild(r->lastFocus, top)) target = r->lastFocus;
    }
    HWND focus = focusWindow.load();
    // The focus is already inside: it stays where it is, no messages are sent, and the window only
    // comes to the front.
    if (focus && WinIsChild(focus, top)) {
        putInFront(top);
        return;
    }
    setFocus(target);
    putInFront(top);
}

void Focus::pressed(HWND hwnd) {
    if (HWND top = topLevelOf(hwnd); top && activeWindow.load() != top) activate(top);
    HWND frame = hwnd;
    while (frame && frame != HWND_DESKTOP && !isFrame(frame)) frame = table().parentOf(frame);
    if (!frame || frame == HWND_DESKTOP) return;
    HWND focus = focusWindow.load();
    // A focus already inside the frame stays put, so pressing a button does not by itself take the
    // focus from an entry field beside it.
    if (!focus || !WinIsChild(focus, frame)) setFocus(frame);
}

void Focus::deactivate(HWND hwnd) {
    HWND top = topLevelOf(hwnd);
    // No other window is activated in its place.
    if (top && activeWindow.load() == top) setFocus(0);
}

void Focus::setCapture(HWND hwnd) {
    captureWindow = hwnd;
}

void Focus::windowDying(HWND hwnd) {
    HWND capture = captureWindow.load();
    if (capture && WinIsChild(capture, hwnd)) captureWindow = 0;
    leaveIfInside(hwnd);
    // Needed when the focus was not inside the dying window, as leaveIfInside then changes
    // nothing.
    if (activeWindow.load() == hwnd) activeWindow = 0;
}

void Focus::windowHidden(HWND hwnd) {
    leaveIfInside(hwnd);
}

void Focus::windowDisabled(HWND hwnd) {
    leaveIfInside(hwnd);
}

}  // namespace pm::core

BOOL WinSetFocus(HWND /*hwndDesktop*/, HWND hwndNewFocus) {
    // Both 0 and the desktop pass, and both mean that no window has the focus.
    if (hwndNewFocus && hwndNewFocus != HWND_DESKTOP && !table().find(hwndNewFocus)) {
        return fail(PMERR_INVALID_HWND);
    }
    return Focus::setFocus(hwndNewFocus) ? TRUE : FALSE;
}

HWND WinQueryFocus(HWND /*hwndDesktop*/) {
    return Focus::focus();
}

HWND WinQueryActiveWindow(HWND /*hwndDesktop*/) {
    return Focus::active();
}

BOOL WinSetActiveWindow(HWND /*hwndDesktop*/, HWND hwnd) {
    if (!table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    Focus::activate(hwnd);
    return TRUE;
}

BOOL WinSetCapture(HWND /*hwndDesktop*/, HWND hwnd) {
    // 0 passes the check and releases the capture.
    if (hwnd && !table().find(hwnd)) return fail(PMERR_INVALID_HWND);
    Focus::setCapture(hwnd);
    return TRUE;
}

HWND WinQueryCapture(HWND /*hwndDesktop*/) {
    return Focus::capture();
}
