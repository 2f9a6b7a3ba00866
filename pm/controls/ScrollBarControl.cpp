/*
 * Turns mouse, key and wheel input on the bar into WM_VSCROLL or WM_HSCROLL messages to the owner.
 * A press sets pressed_, takes the capture and, off the thumb, starts the repeat timer; moves,
 * ticks and the release act on that state until endPress clears it. Line and page commands leave
 * range_.position alone, so the thumb follows them only once SBM_SETPOS or SBM_SETSCROLLBAR comes
 * in, while a finished drag stores its position itself.
 */
#include "pm/controls/ScrollBarControl.h"

#include <algorithm>
#include <utility>

#include "pm/controls/ScrollBarPainter.h"
#include "pm/pmctls.h"
#include "pm/pmdlg.h"

namespace pm::controls {

namespace {

constexpr ULONG kRepeatTimer = TID_USERMAX + 2;
constexpr ULONG kFirstRepeatMs = 350;
constexpr ULONG kRepeatMs = 60;

// The coordinates are signed because, under capture, the pointer can be left of or below the
// window, where they are negative.
POINTL pointOf(MPARAM mp1) {
    return {SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
}

}  // namespace

ScrollBarControl::ScrollBarControl(HWND hwnd, const CREATESTRUCT& /*create*/)
    : ControlWindow(hwnd) {}

bool ScrollBarControl::vertical() const {
    return (style() & SBS_VERT) != 0;
}

ScrollBarLayout ScrollBarControl::layout() const {
    return ScrollBarLayout(rect(), vertical(), range_);
}

MRESULT ScrollBarControl::handle(ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_PAINT:
            paint();
            return nullptr;
        case WM_BUTTON1DOWN:
        case WM_BUTTON1DBLCLK:
            return press(mp1);
        case WM_MOUSEMOVE:
            return pressed_ != Part::None ? move(mp1) : defaultProcessing(msg, mp1, mp2);
        case WM_BUTTON1UP:
            return pressed_ != Part::None ? release() : defaultProcessing(msg, mp1, mp2);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) != kRepeatTimer) return defaultProcessing(msg, mp1, mp2);
            repeat();
            return nullptr;
        case WM_CHAR:
            return key(mp1, mp2);
        case WM_VSCROLL:
        case WM_HSCROLL:
            return forwardWheel(msg, mp2);
        case WM_QUERYDLGCODE:
            return MRFROMLONG(DLGC_SCROLLBAR);
        case WM_ENABLE:
            // A bar disabled in mid-press drops the capture and the timer here, so the repeats
            // stop.
            if (!SHORT1FROMMP(mp1)) endPress();
            redraw();
            return nullptr;
        case WM_DESTROY:
            endPress();
            return nullptr;
        case SBM_SETSCROLLBAR:
            return setScrollBar(mp1, mp2);
        case SBM_SETPOS:
            return setPosition(SHORT(SHORT1FROMMP(mp1)));
        case SBM_QUERYPOS:
            return MRFROMSHORT(USHORT(range_.position));
        case SBM_QUERYRANGE:
            return MRFROM2SHORT(USHORT(range_.first), USHORT(range_.last));
        case SBM_SETTHUMBSIZE:
            range_.visible = SHORT(SHORT1FROMMP(mp1));
            range_.total = SHORT(SHORT2FROMMP(mp1));
            redraw();
            return MRFROMLONG(TRUE);
        default:
            return defaultProcessing(msg, mp1, mp2);
    }
}

void ScrollBarControl::paint() {
    HPS hps = WinBeginPaint(hwnd(), 0, nullptr);
    if (!hps) return;
    ScrollBarLayout parts = layout();
    // During a drag the thumb is drawn at the tracked pixel offset, not at that of
    // range_.position, so it moves smoothly and an SBM_SETPOS in mid-drag does not make it jump.
    LONG thumb = pressed_ == Part::Thumb ? trackOffset_ : parts.thumbOffset(range_.position);
    Part shownPressed = pressedInside_ ? pressed_ : Part::None;
    ScrollBarPainter(hps, parts, {enabled(), shownPressed, thumb}).paint();
    WinEndPaint(hps);
}

USHORT ScrollBarControl::commandOf(Part part) {
    switch (part) {
        case Part::LineBack:
            return SB_LINEUP;
        case Part::LineForward:
            return SB_LINEDOWN;
        case Part::PageBack:
            return SB_PAGEUP;
        case Part::PageForward:
            return SB_PAGEDOWN;
        default:
            return 0;
    }
}

// The message is sent, not posted, so the owner has dealt with it, and may have set a new
// position, before this returns. Without an owner nothing is sent.
void ScrollBarControl::notify(USHORT command, SHORT position) {
    if (HWND to = owner()) {
        WinSendMsg(to, vertical() ? WM_VSCROLL : WM_HSCROLL, MPFROMSHORT(id()),
                   MPFROM2SHORT(USHORT(position), command));
    }
}

MRESULT ScrollBarControl::press(MPARAM mp1) {
    ScrollBarLayout parts = layout();
    POINTL at = pointOf(mp1);
    Part part = parts.partAt(at);
    // A click on no part, or on a bar without a thumb, is answered as handled but starts no press.
    if (part == Part::None || !parts.hasThumb()) return MRFROMLONG(TRUE);
    pressed_ = part;
    pressedInside_ = true;
    WinSetCapture(HWND_DESKTOP, hwnd());
    if (part == Part::Thumb) {
        trackOffset_ = parts.thumbOffset(range_.position);
        trackPosition_ = range_.position;
        // Remembers where the thumb was grabbed: with the thumb at offset 30 and the pointer at 35
        // this is 5, so a move to 50 puts the thumb at 45 instead of under the pointer.
        grabOffset_ = parts.intoTrack(at) - trackOffset_;
    } else {
        // The first command goes out at once; the longer first wait keeps a short click to a
        // single step.
        WinStartTimer(anchorBlock(), hwnd(), kRepeatTimer, kFirstRepeatMs);
        notify(commandOf(part));
    }
    redraw();
    return MRFROMLONG(TRUE);
}

// Dragging the thumb reports every new position; over an arrow or the track the button shows
// pressed only while the pointer is still on the part it went down on.
MRESULT ScrollBarControl::move(MPARAM mp1) {
    ScrollBarLayout parts = layout();
    POINTL at = pointOf(mp1);
    if (pressed_ != Part::Thumb) {
        bool inside = parts.partAt(at) == pressed_;
        if (inside != pressedInside_) {
            pressedInside_ = inside;
            redraw();
        }
        return MRFROMLONG(TRUE);
    }
    trackOffset_ = std::clamp<LONG>(parts.intoTrack(at) - grabOffset_, 0, parts.maxThumbOffset());
    SHORT position = parts.positionForOffset(trackOffset_);
    redraw();
    // Several pixel offsets can map to one position, so the owner hears only of a change.
    if (position != trackPosition_) {
        trackPosition_ = position;
        notify(SB_SLIDERTRACK, position);
    }
    return MRFROMLONG(TRUE);
}

MRESULT ScrollBarControl::release() {
    // Kept aside because endPress resets pressed_.
    Part part = pressed_;
    endPress();
    if (part == Part::Thumb) {
        // Stored before the owner is told, so an SBM_QUERYPOS sent in answer already gets the new
        // position.
        range_.position = trackPosition_;
        notify(SB_SLIDERPOSITION, trackPosition_);
    }
    notify(SB_ENDSCROLL);
    return MRFROMLONG(TRUE);
}

// Held on an arrow or the track, the bar keeps asking, and stops paging once the thumb has come
// to the pointer.
void ScrollBarControl::repeat() {
    // Starting the same timer again replaces the first wait of 350 ms with the shorter 60 ms.
    WinStartTimer(anchorBlock(), hwnd(), kRepeatTimer, kRepeatMs);
    POINTL at;
    WinQueryPointerPos(HWND_DESKTOP, &at);
    WinMapWindowPoints(HWND_DESKTOP, hwnd(), &at, 1);
    // A pointer off the pressed part only skips this tick; the timer runs on, and the commands
    // resume when the pointer is back on it.
    if (pressed_ == Part::None || pressed_ == Part::Thumb || layout().partAt(at) != pressed_)
        return;
    notify(commandOf(pressed_));
}

// May be called with no press running, as on WM_DESTROY. The capture is given up only while this
// window still holds it, so another window's capture is left alone.
void ScrollBarControl::endPress() {
    if (pressed_ != Part::None && WinQueryCapture(HWND_DESKTOP) == hwnd())
        WinSetCapture(HWND_DESKTOP, 0);
    WinStopTimer(anchorBlock(), hwnd(), kRepeatTimer);
    if (pressed_ != Part::None) redraw();
    pressed_ = Part::None;
    pressedInside_ = false;
}

// Arrow keys count only along the bar's own direction, page keys in both. A command of 0 means the
// key is not for the bar and goes on to the default processing.
MRESULT ScrollBarControl::key(MPARAM mp1, MPARAM mp2) {
    USHORT flags = SHORT1FROMMP(mp1);
    if ((flags & KC_KEYUP) || !(flags & KC_VIRTUALKEY) || (flags & (KC_ALT | KC_CTRL))) {
        return defaultProcessing(WM_CHAR, mp1, mp2);
    }
    bool v = vertical();
    USHORT command = 0;
    switch (SHORT2FROMMP(mp2)) {
        case VK_UP:
            command = v ? SB_LINEUP : 0;
            break;
        case VK_DOWN:
            command = v ? SB_LINEDOWN : 0;
            break;
        case VK_LEFT:
            command = v ? 0 : SB_LINELEFT;
            break;
        case VK_RIGHT:
            command = v ? 0 : SB_LINERIGHT;
            break;
        case VK_PAGEUP:
            command = SB_PAGEUP;
            break;
        case VK_PAGEDOWN:
            command = SB_PAGEDOWN;
            break;
        default:
            break;
    }
    if (!command) return defaultProcessing(WM_CHAR, mp1, mp2);
    notify(command);
    // A key has no release step here, so each one closes its own scroll.
    notify(SB_ENDSCROLL);
    return MRFROMLONG(TRUE);
}

// The wheel turned over the bar scrolls what the bar scrolls, across for a horizontal bar.
MRESULT ScrollBarControl::forwardWheel(ULONG /*msg*/, MPARAM mp2) {
    if (!enabled() || !layout().hasThumb()) return nullptr;
    // The command is in the high word of mp2 and the position in the low one. The incoming message
    // is ignored because notify picks one by the bar's direction.
    notify(SHORT2FROMMP(mp2), SHORT(SHORT1FROMMP(mp2)));
    return nullptr;
}

MRESULT ScrollBarControl::setScrollBar(MPARAM mp1, MPARAM mp2) {
    SHORT first = SHORT(SHORT1FROMMP(mp2)), last = SHORT(SHORT2FROMMP(mp2));
    // std::clamp in setPosition needs first to be no greater than last.
    if (last < first) std::swap(first, last);
    range_.first = first;
    range_.last = last;
    // Comes after the range is stored, as the position is clamped to it: with a range of 0 to 20,
    // 50 becomes 20.
    return setPosition(SHORT(SHORT1FROMMP(mp1)));
}

MRESULT ScrollBarControl::setPosition(SHORT position) {
    range_.position = std::clamp(position, range_.first, range_.last);
    redraw();
    return MRFROMLONG(TRUE);
}

}  // namespace pm::controls
