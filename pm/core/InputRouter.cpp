/*
 * Takes display events one at a time, finds the window each is meant for and posts the matching
 * messages to the queue of that window's thread. Events may wait in held_ until routeHeldInput
 * passes the oldest to deliver, which picks a handler by kind. The pointer handlers first store
 * the new position and report windows left and entered, because target search and posting both
 * read that position. What is remembered per button between press, motion and release decides on
 * drags, clicks and double clicks. Enter and leave follow the window really under the pointer,
 * while moves and buttons go to the capture if there is one.
 */
#include "pm/core/InputRouter.h"

#include <algorithm>
#include <cstdlib>

#include "pm/core/Desktop.h"
#include "pm/core/Focus.h"
#include "pm/core/MessageQueue.h"
#include "pm/core/Observers.h"
#include "pm/core/Surfaces.h"
#include "pm/core/WindowTable.h"
#include "pm/pmframe.h"

namespace pm::core {

namespace {

// These tables are indexed by the button number less one, as buttons_ is.
constexpr ULONG kDownMessage[3] = {WM_BUTTON1DOWN, WM_BUTTON2DOWN, WM_BUTTON3DOWN};
constexpr ULONG kUpMessage[3] = {WM_BUTTON1UP, WM_BUTTON2UP, WM_BUTTON3UP};
constexpr ULONG kDoubleMessage[3] = {WM_BUTTON1DBLCLK, WM_BUTTON2DBLCLK, WM_BUTTON3DBLCLK};
constexpr ULONG kClickMessage[3] = {WM_BUTTON1CLICK, WM_BUTTON2CLICK, WM_BUTTON3CLICK};
constexpr ULONG kMotionStart[3] = {WM_BUTTON1MOTIONSTART, WM_BUTTON2MOTIONSTART,
                                   WM_BUTTON3MOTIONSTART};
constexpr ULONG kMotionEnd[3] = {WM_BUTTON1MOTIONEND, WM_BUTTON2MOTIONEND, WM_BUTTON3MOTIONEND};

WindowTable& table() {
    return WindowTable::instance();
}

// One disabled ancestor is enough to keep input from a window, even if the window itself is
// enabled.
bool enabledChain(HWND hwnd) {
    std::lock_guard lock(table().mutex());
    for (WindowRecord* r = table().find(hwnd); r && r->handle != HWND_DESKTOP;
         r = table().find(r->parent)) {
        if (r->style & WS_DISABLED) return false;
    }
    return true;
}

void postTo(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, const display::InputEvent& event,
            POINTL at) {
    // The shared pointer keeps the queue alive while the message is put in, even if its thread
    // ends meanwhile.
    std::shared_ptr<MessageQueue> queue;
    if (!hwnd || !table().ownerOf(hwnd, queue) || !queue) return;
    QMSG message{hwnd, msg, mp1, mp2, event.timeMs, at, 0};
    bool merged = queue->postInput(message);
    notifyObservers([&](Observer& o) { o.inputQueued(message, merged); });
}

// Either axis is enough, and the limit itself is still within: with dx 4, a shift of 4 is not
// beyond and one of 5 is.
bool beyond(POINTL a, POINTL b, LONG dx, LONG dy) {
    return std::labs(long(a.x - b.x)) > dx || std::labs(long(a.y - b.y)) > dy;
}

}  // namespace

InputRouter& InputRouter::instance() {
    static InputRouter router;
    return router;
}

void InputRouter::deliver(const display::InputEvent& event) {
    notifyObservers([&](Observer& o) { o.inputArrived(event); });
    switch (event.kind) {
        case display::InputKind::MouseMove:
            mouseMoved(event);
            break;
        case display::InputKind::ButtonDown:
            buttonDown(event);
            break;
        case display::InputKind::ButtonUp:
            buttonUp(event);
            break;
        case display::InputKind::Wheel:
            wheel(event);
            break;
        case display::InputKind::Key:
            key(event);
            break;
        case display::InputKind::CloseRequested:
            closeRequested(event);
            break;
        case display::InputKind::Placed:
            Surfaces::instance().followDisplay(HWND(event.surface),
                                               {event.x, event.y, event.width, event.height});
            break;
        case display::InputKind::KeysTaken:
            // The keys went to another program: what was held before was not pressed alone.
            altAlone_ = false;
            break;
    }
}

// Motion held behind more motion is only a way the pointer went: it goes on to the latest
// position at once, as waiting motion does in the queues.
bool InputRouter::routeHeldInput() {
    std::deque<display::InputEvent>& events = held_.events;
    if (events.empty()) return false;
    // Of move, move, move, press, the first two moves are dropped, the third is delivered now and
    // the press on the next call. The last move before a press is kept, so the order of motion and
    // buttons holds.
    while (events.size() > 1 && events[0].kind == display::InputKind::MouseMove &&
           events[1].kind == display::InputKind::MouseMove) {
        events.pop_front();
    }
    // Copied and removed before delivery, so that nothing done meanwhile finds the event still in
    // line.
    const display::InputEvent event = events.front();
    events.pop_front();
    deliver(event);
    return true;
}

bool InputRouter::takeHeldKeyPress(USHORT virtualKey) {
    std::deque<display::InputEvent>& events = held_.events;
    // Only the press is taken: the key's release stays in line and is routed as usual.
    auto press = std::find_if(events.begin(), events.end(), [&](const display::InputEvent& e) {
        return e.kind == display::InputKind::Key && e.keyDown && e.virtualKey == virtualKey;
    });
    if (press == events.end()) return false;
    events.erase(press);
    return true;
}

void InputRouter::windowDying(HWND hwnd) {
    if (pointerWindow_ && WinIsChild(pointerWindow_, hwnd)) pointerWindow_ = 0;
    for (ButtonState& b : buttons_) {
        // Without a window the coming release of this button posts no click and no end of a drag.
        if (b.window && WinIsChild(b.window, hwnd)) b.window = 0;
    }
}

// A press or release can come where no move went first (a touch screen, a remote desktop, an X
// server that reports a warped pointer only by its crossings): the windows left and entered are
// told then too, before the button's own message.
void InputRouter::movePointer(const display::InputEvent& event) {
    // Stored before the tracking, which reads it through pointer().
    pointer_.store(Desktop::fromScreen(POINTL{event.x, event.y}));
    trackPointerWindow(windowAt(pointer()), event);
}

HWND InputRouter::windowAt(POINTL desktopPoint) const {
    // The list runs from the topmost window down, so the first hit is the one on screen. A window
    // that answers 0 for the point lets the search go on to those below it.
    for (HWND top : table().children(HWND_DESKTOP)) {
        std::lock_guard lock(table().mutex());
        WindowRecord* r = table().find(top);
        if (!r || !(r->style & WS_VISIBLE)) continue;
        POINTL inner{desktopPoint.x - r->x, desktopPoint.y - r->y};
        if (HWND hit = WinWindowFromPoint(top, &inner, TRUE)) return hit;
    }
    return 0;
}

HWND InputRouter::mouseTarget() const {
    HWND capture = Focus::capture();
    return capture ? capture : windowAt(pointer());
}

USHORT InputRouter::keyFlags(const display::InputEvent& event) const {
    USHORT flags = 0;
    if (event.modifiers & display::ModShift) flags |= KC_SHIFT;
    if (event.modifiers & display::ModCtrl) flags |= KC_CTRL;
    if (event.modifiers & display::ModAlt) flags |= KC_ALT;
    return flags;
}

void InputRouter::postMouse(HWND hwnd, ULONG msg, const display::InputEvent& event, MPARAM mp2) {
    POINTL local = pointer();
    // The window gets the point relative to its own lower left corner. Under capture it can be
    // negative: -5 is packed as 65531, which reads as -5 again when taken as a signed 16-bit
    // value.
    WinMapWindowPoints(HWND_DESKTOP, hwnd, &local, 1);
    postTo(hwnd, msg, MPFROM2SHORT(USHORT(local.x), USHORT(local.y)), mp2, event, pointer());
}

void InputRouter::postMouse(HWND hwnd, ULONG msg, const display::InputEvent& event) {
    postMouse(hwnd, msg, event, MPFROM2SHORT(USHORT(HT_NORMAL), keyFlags(event)));
}

void InputRouter::trackPointerWindow(HWND hwnd, const display::InputEvent& event) {
    if (hwnd == pointerWindow_) return;
    HWND left = pointerWindow_;
    // Updated before the posts; the old window is then told first, if it still exists, and the new
    // one after it.
    pointerWindow_ = hwnd;
    if (left && table().find(left))
        postTo(left, WM_MOUSELEAVE, MPFROMHWND(left), nullptr, event, pointer());
    if (hwnd) postTo(hwnd, WM_MOUSEENTER, MPFROMHWND(hwnd), nullptr, event, pointer());
}

void InputRouter::mouseMoved(const display::InputEvent& event) {
    movePointer(event);
    LONG dragX = WinQuerySysValue(HWND_DESKTOP, SV_CXDRAG),
         dragY = WinQuerySysValue(HWND_DESKTOP, SV_CYDRAG);
    for (int i = 0; i < 3; ++i) {
        ButtonState& b = buttons_[size_t(i)];
        // The distance is measured from the press, not from the last move, so a slow drag counts
        // too. The dragging flag lets each press start one drag at most, and it is reported to the
        // window pressed, wherever the pointer is now.
        if (!b.down || b.dragging || !b.window || !beyond(pointer(), b.downAt, dragX, dragY))
            continue;
        b.dragging = true;
        postMouse(b.window, kMotionStart[i], event);
        if (i == 0) postMouse(b.window, WM_BEGINSELECT, event, MPFROM2SHORT(TRUE, 0));
    }
    HWND target = mouseTarget();
    if (target && enabledChain(target)) postMouse(target, WM_MOUSEMOVE, event);
}

void InputRouter::buttonDown(const display::InputEvent& event) {
    int i = event.button - 1;
    if (i < 0 || i > 2) return;
    movePointer(event);
    HWND target = mouseTarget();
    if (!target || !enabledChain(target)) {
        // The refused press is not recorded in the button's state, so it cannot become a drag or
        // the first half of a double click.
        if (target) WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    // Comes before the post, so that activation and focus messages are sent before the button
    // message is queued.
    Focus::pressed(target);
    ButtonState& b = buttons_[size_t(i)];
    LONG cx = WinQuerySysValue(HWND_DESKTOP, SV_CXDBLCLK),
         cy = WinQuerySysValue(HWND_DESKTOP, SV_CYDBLCLK);
    // A double click needs the same window, a short enough time and a small enough distance since
    // the last press, and a run not yet ended. With a limit of 500 ms, presses at 1000 and 1400
    // qualify, and at 1000 and 1501 they do not.
    bool isDouble =
        b.lastDownWindow == target &&
        event.timeMs - b.lastDownTime <= ULONG(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME)) &&
        !beyond(pointer(), b.lastDownAt, cx, cy) && !b.endsClickRun;
    // isDouble goes into endsClickRun: after a double click the release posts no click, and a
    // third quick press is a plain button down again instead of a second double click.
    b = ButtonState{true, false, target, pointer(), event.timeMs, pointer(), target, isDouble};
    postMouse(target, isDouble ? kDoubleMessage[i] : kDownMessage[i], event);
    // Whichever of the two buttons goes down second posts the chord, after its own button message.
    bool otherDown = buttons_[0].down && buttons_[1].down;
    if (otherDown && (i == 0 || i == 1)) postMouse(target, WM_CHORD, event);
}

void InputRouter::buttonUp(const display::InputEvent& event) {
    int i = event.button - 1;
    if (i < 0 || i > 2) return;
    movePointer(event);
    ButtonState& b = buttons_[size_t(i)];
    HWND target = mouseTarget();
    bool wasDown = b.down;
    // Cleared ahead of the early returns, so that the button never stays down after its release.
    b.down = false;
    if (target && enabledChain(target)) postMouse(target, kUpMessage[i], event);
    if (!wasDown || !b.window) return;
    if (b.dragging) {
        // The end of the drag goes to the window where it began, while the button-up message went
        // to the current target.
        postMouse(b.window, kMotionEnd[i], event);
        if (i == 0) postMouse(b.window, WM_ENDSELECT, event, MPFROM2SHORT(TRUE, 0));
        b.endsClickRun = true;  // a drag ends any double click
        return;
    }
    // A click needs press and release on the same window; it follows the button-up message.
    if (target != b.window || b.endsClickRun) return;
    postMouse(b.window, kClickMessage[i], event);
    if (i == 1) postMouse(b.window, WM_CONTEXTMENU, event, MPFROM2SHORT(TRUE, 0));
}

void InputRouter::wheel(const display::InputEvent& event) {
    // The wheel goes to the window under the pointer, whatever the capture or the focus.
    HWND target = windowAt(pointer());
    if (!target || !enabledChain(target) || event.wheel == 0) return;
    USHORT command = event.wheel > 0 ? SB_LINEUP : SB_LINEDOWN;
    // The sign gives the direction and the amount the count: a wheel value of -2 posts six
    // SB_LINEDOWN messages.
    int steps = 3 * std::abs(event.wheel);
    for (int n = 0; n < steps; ++n) {
        postTo(target, WM_VSCROLL, MPFROMSHORT(0), MPFROM2SHORT(0, command), event, pointer());
    }
}

void InputRouter::key(const display::InputEvent& event) {
    HWND target = Focus::focus();
    // With no focus window the keys fall to the active window.
    if (!target) target = Focus::active();
    USHORT flags = keyFlags(event);
    if (event.scanCode) flags |= KC_SCANCODE;
    if (event.virtualKey) flags |= KC_VIRTUALKEY;
    if (event.character && event.keyDown) flags |= KC_CHAR;
    if (!event.keyDown) flags |= KC_KEYUP;
    if (event.repeat) flags |= KC_PREVDOWN;
    // Alt pressed and released with nothing in between is a key of its own (it enters the menu).
    if (event.keyDown && !event.repeat) altAlone_ = event.virtualKey == VK_ALT;
    // Alt down, F down, Alt up: the F press clears altAlone_, so the release carries no
    // KC_LONEKEY. Repeats of Alt leave it set. This is settled before the target check, so it
    // stays right even when no window takes the key.
    if (!event.keyDown && event.virtualKey == VK_ALT && altAlone_) flags |= KC_LONEKEY;
    if (!target || !enabledChain(target)) return;
    postTo(target, WM_CHAR, MPFROMSH2CH(flags, 1, event.scanCode),
           MPFROM2SHORT(event.character, event.virtualKey), event, pointer());
}

// The display's close is the system's own Close, as chosen from the window's system menu, so that
// the window's program asks what it asks before closing. A window disabled under a modal dialog
// is not closed behind the dialog's back.
void InputRouter::closeRequested(const display::InputEvent& event) {
    HWND top = HWND(event.surface);
    // The window may have gone since the event was made, and only a child of the desktop can be
    // closed this way.
    if (!table().find(top) || table().parentOf(top) != HWND_DESKTOP) return;
    if (!enabledChain(top)) {
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        return;
    }
    postTo(top, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, FALSE), event,
           pointer());
}

}  // namespace pm::core
