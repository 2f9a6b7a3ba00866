/*
 * Runs a modal message loop that turns pointer moves and arrow keys into a new rectangle. track
 * and trackFrame build a tracker and call run, which takes the capture; pointerMoved and
 * keyPressed keep separate offsets, and apply has constrained add both to the starting rectangle,
 * then stores the result in the caller's TRACKINFO and shows it. That rectangle is therefore live
 * while tracking goes on. Other messages are still dispatched, so windows may change or vanish
 * during the loop.
 */
#include "pm/frame/FrameTracker.h"

#include <algorithm>

#include "pm/core/MessageQueue.h"
#include "pm/core/ThreadContext.h"
#include "pm/frame/FrameData.h"

namespace pm::frame {

namespace {

bool isButtonUp(ULONG msg) {
    return msg == WM_BUTTON1UP || msg == WM_BUTTON2UP || msg == WM_BUTTON3UP;
}
// The double click of button 1 counts as a press because it arrives in place of the second down
// message.
bool isButtonDown(ULONG msg) {
    return msg == WM_BUTTON1DOWN || msg == WM_BUTTON2DOWN || msg == WM_BUTTON3DOWN ||
           msg == WM_BUTTON1DBLCLK;
}

// The tracking loop reads this thread's queue, so the pointer and the keys reach it only
// through a window of this thread; the desktop and the object window belong to no thread.
bool isOfThisThread(HWND hwnd) {
    const pm::core::MessageQueue* queue = pm::core::currentQueue();
    return queue && WinIsWindow(0, hwnd) &&
           HMQ(WinQueryWindowULong(hwnd, QWL_HMQ)) == queue->handle();
}

}  // namespace

// info_ refers to the caller's structure, whose rectangle changes during tracking, so start_ takes
// a copy first: it is the base for the offsets and the value to go back to on cancel.
FrameTracker::FrameTracker(HWND space, HWND input, TRACKINFO& info, bool byMouse, HWND follower)
    : input_(input),
      info_(info),
      byMouse_(byMouse),
      follower_(follower),
      outline_(space, {info.cxBorder, info.cyBorder}),
      start_(info.rclTrack) {}

bool FrameTracker::track(HWND space, HWND input, TRACKINFO& info, bool byMouse) {
    if (!isOfThisThread(input)) return false;
    FrameTracker tracker(space, input, info, byMouse, 0);
    return tracker.run();
}

bool FrameTracker::run() {
    HAB hab = WinQueryAnchorBlock(input_);
    if (byMouse_) {
        // The pointer may have moved on since the button message was queued; the message's own
        // position keeps that movement in the first offset.
        WinQueryMsgPos(hab, &anchor_);
    } else {
        WinQueryPointerPos(HWND_DESKTOP, &anchor_);
    }
    HWND oldCapture = WinQueryCapture(HWND_DESKTOP);
    WinSetCapture(HWND_DESKTOP, input_);
    showFeedback();
    QMSG message;
    while (!done_) {
        if (!WinGetMsg(hab, &message, 0, 0, 0)) {
            // Leave the quit for the program's own loop.
            WinPostMsg(0, WM_QUIT, message.mp1, message.mp2);
            // done_ and accepted_ are still false here, so quitting counts as a cancel and the old
            // rectangle comes back.
            break;
        }
        if (message.msg == WM_MOUSEMOVE) {
            pointerMoved(message.ptl);
        } else if (isButtonUp(message.msg)) {
            // The release has a position of its own, which may be newer than the last move taken.
            pointerMoved(message.ptl);
            if (byMouse_) done_ = accepted_ = true;
        } else if (isButtonDown(message.msg)) {
            // Without byMouse a release just moves the rectangle, and a press accepts it.
            if (!byMouse_) done_ = accepted_ = true;
        } else if (message.msg == WM_CHAR) {
            keyPressed(SHORT1FROMMP(message.mp1), SHORT2FROMMP(message.mp2));
        } else {
            dispatch(hab, message);
        }
        // A dispatched message may have destroyed the input window, and then tracking cannot go
        // on.
        if (!WinIsWindow(0, input_)) return false;
    }
    // Must come before endFeedback, which sends a follower to whatever rclTrack holds.
    if (!accepted_) info_.rclTrack = start_;
    endFeedback();
    // If another window took the capture during the loop, it keeps it. The earlier holder may be
    // gone by now, and then 0 releases the capture.
    if (WinQueryCapture(HWND_DESKTOP) == input_)
        WinSetCapture(HWND_DESKTOP, WinIsWindow(0, oldCapture) ? oldCapture : 0);
    return accepted_;
}

// The outline is inverted pixels: a window that paints under it must find its own pixels there,
// or taking the outline away would invert what it just painted.
void FrameTracker::dispatch(HAB hab, QMSG& message) {
    if (follower_) {
        WinDispatchMsg(hab, &message);
        return;
    }
    outline_.hide();
    WinDispatchMsg(hab, &message);
    outline_.show(info_.rclTrack);
}

void FrameTracker::showFeedback() {
    const RECTL& r = info_.rclTrack;
    if (!follower_) {
        outline_.show(r);
    } else if (WinIsWindow(0, follower_)) {
        WinSetWindowPos(follower_, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                        SWP_MOVE | SWP_SIZE);
    }
}

// A follower is already where the rectangle is, unless the user cancelled: then it goes back.
void FrameTracker::endFeedback() {
    if (!follower_) {
        outline_.hide();
    } else if (!accepted_) {
        showFeedback();
    }
}

void FrameTracker::pointerMoved(POINTL desktopPoint) {
    // Measured from the anchor, not from the last move, so a pointer that overshoots a limit and
    // returns picks the edge up where it left it. A difference is the same in desktop and window
    // coordinates, so nothing needs mapping.
    pointerDelta_ = {desktopPoint.x - anchor_.x, desktopPoint.y - anchor_.y};
    apply();
}

void FrameTracker::keyPressed(USHORT flags, USHORT virtualKey) {
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY)) return;
    LONG dx = std::max<LONG>(1, info_.cxKeyboard), dy = std::max<LONG>(1, info_.cyKeyboard);
    // Sizing by keyboard without a chosen edge: the first arrow chooses it.
    if (!(info_.fs & TF_MOVE)) {
        // TF_MOVE is the edge flags together, so no edge is set here. The arrow that picks one
        // does not move it yet; Enter and Esc go on to the switch below.
        switch (virtualKey) {
            case VK_LEFT:
                info_.fs |= TF_LEFT;
                return;
            case VK_RIGHT:
                info_.fs |= TF_RIGHT;
                return;
            case VK_UP:
                info_.fs |= TF_TOP;
                return;
            case VK_DOWN:
                info_.fs |= TF_BOTTOM;
                return;
            default:
                break;
        }
    }
    switch (virtualKey) {
        case VK_LEFT:
            keyDelta_.x -= dx;
            break;
        case VK_RIGHT:
            keyDelta_.x += dx;
            break;
        case VK_UP:
            keyDelta_.y += dy;
            break;
        case VK_DOWN:
            keyDelta_.y -= dy;
            break;
        case VK_ENTER:
        case VK_NEWLINE:
            done_ = accepted_ = true;
            return;
        case VK_ESC:
            done_ = true;
            return;
        default:
            return;
    }
    apply();
}

// Works from start_ each time, so clamping adds up no errors. Edges whose flag is not set stay
// put.
RECTL FrameTracker::constrained() const {
    LONG dx = pointerDelta_.x + keyDelta_.x, dy = pointerDelta_.y + keyDelta_.y;
    RECTL r = start_;
    ULONG fs = info_.fs;
    if ((fs & TF_MOVE) == TF_MOVE) {
        r = {r.xLeft + dx, r.yBottom + dy, r.xRight + dx, r.yTop + dy};
        if (fs & TF_ALLINBOUNDARY) {
            // The shift is clamped, not the edges, so the size is kept: in a boundary of 0 to 500,
            // a rectangle at 350 to 550 gets ox = -50 and lands on 300 to 500. One larger than the
            // boundary is aligned with its lower left corner, as std::max keeps the clamp's upper
            // limit from falling below the lower.
            const RECTL& b = info_.rclBoundary;
            LONG ox =
                std::clamp(r.xLeft, b.xLeft, std::max(b.xLeft, b.xRight - (r.xRight - r.xLeft))) -
                r.xLeft;
            LONG oy = std::clamp(r.yBottom, b.yBottom,
                                 std::max(b.yBottom, b.yTop - (r.yTop - r.yBottom))) -
                      r.yBottom;
            r = {r.xLeft + ox, r.yBottom + oy, r.xRight + ox, r.yTop + oy};
        }
        return r;
    }
    LONG minW = info_.ptlMinTrackSize.x, minH = info_.ptlMinTrackSize.y;
    // Raising the maximum to the minimum keeps the limits of std::clamp in order. With edges at
    // 100 and 300 and minW = 50, dragging the left edge by 180 stops at 250 instead of 280.
    LONG maxW = std::max(minW, info_.ptlMaxTrackSize.x),
         maxH = std::max(minH, info_.ptlMaxTrackSize.y);
    if (fs & TF_LEFT) r.xLeft = std::clamp(r.xLeft + dx, r.xRight - maxW, r.xRight - minW);
    if (fs & TF_RIGHT) r.xRight = std::clamp(r.xRight + dx, r.xLeft + minW, r.xLeft + maxW);
    if (fs & TF_BOTTOM) r.yBottom = std::clamp(r.yBottom + dy, r.yTop - maxH, r.yTop - minH);
    if (fs & TF_TOP) r.yTop = std::clamp(r.yTop + dy, r.yBottom + minH, r.yBottom + maxH);
    return r;
}

void FrameTracker::apply() {
    RECTL next = constrained();
    if (next.xLeft == info_.rclTrack.xLeft && next.yBottom == info_.rclTrack.yBottom &&
        next.xRight == info_.rclTrack.xRight && next.yTop == info_.rclTrack.yTop) {
        return;
    }
    // Stored first, because showFeedback draws from info_.
    info_.rclTrack = next;
    showFeedback();
}

bool FrameTracker::trackFrame(HWND frame, ULONG flags, bool byMouse) {
    FrameData* data = FrameData::of(frame);
    // The tracking flag stops a message dispatched by the running loop from starting a second one
    // on the same frame.
    if (!data || data->tracking) return false;
    TRACKINFO info{};
    // Asked by message, so a subclassed frame can set its own limits or refuse by answering FALSE.
    if (!WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(flags), &info)) return false;
    data->tracking = true;
    HWND parent = WinQueryWindow(frame, QW_PARENT);
    // A frame on the desktop takes the pointer itself (the desktop cannot hold the capture) and
    // follows the rectangle.
    bool onDesktop = parent == HWND_DESKTOP;
    bool accepted = false;
    if (WinIsWindow(0, frame)) {
        FrameTracker tracker(parent, onDesktop ? frame : parent, info, byMouse,
                             onDesktop ? frame : 0);
        accepted = tracker.run();
    }
    // Looked up anew, since the frame and its data may have gone while the loop ran.
    if (FrameData* still = FrameData::of(frame)) still->tracking = false;
    if (accepted) {
        const RECTL& r = info.rclTrack;
        WinSetWindowPos(frame, 0, r.xLeft, r.yBottom, r.xRight - r.xLeft, r.yTop - r.yBottom,
                        SWP_MOVE | SWP_SIZE);
    }
    return accepted;
}

}  // namespace pm::frame

BOOL WinTrackRect(HWND hwnd, HPS /*hps*/, PTRACKINFO pti) {
    if (!pti || !WinIsWindow(0, hwnd)) return FALSE;
    // TF_SETPOINTERPOS selects keyboard tracking, where Enter or a press ends the loop instead of
    // the button's release.
    bool byMouse = !(pti->fs & TF_SETPOINTERPOS);
    return pm::frame::FrameTracker::track(hwnd, hwnd, *pti, byMouse) ? TRUE : FALSE;
}
