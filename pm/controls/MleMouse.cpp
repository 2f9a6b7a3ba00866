/*
 * Turns button, move and timer events into cursor moves and selections on the window. A press
 * captures the pointer and starts tracking; from then on both moves and timer ticks extend the
 * selection, until the button goes up or the drag is cancelled. The timer runs only while the last
 * move lay outside the text area.
 */
#include "pm/controls/MleMouse.h"

#include "pm/controls/MleWindow.h"
#include "pm/controls/MleWords.h"

namespace pm::controls {

void MleMouse::buttonDown(POINTL point, USHORT keyFlags) {
    if (WinQueryFocus(HWND_DESKTOP) != window_.hwnd()) WinSetFocus(HWND_DESKTOP, window_.hwnd());
    window_.moveCursor(window_.positionAt(point), (keyFlags & KC_SHIFT) != 0);
    WinSetCapture(HWND_DESKTOP, window_.hwnd());
    tracking_ = true;
}

void MleMouse::doubleClick(POINTL point) {
    if (WinQueryFocus(HWND_DESKTOP) != window_.hwnd()) WinSetFocus(HWND_DESKTOP, window_.hwnd());
    text::TextRange word = MleWords(window_.document().store()).runAt(window_.positionAt(point));
    window_.setSelection(word.from, word.to);
}

bool MleMouse::move(POINTL point) {
    if (!tracking_) return false;
    track(point);
    POINTL beyond = overshoot(point);
    setAutoscroll(beyond.x != 0 || beyond.y != 0);
    return true;
}

void MleMouse::buttonUp() {
    if (!tracking_) return;
    cancel();
}

void MleMouse::cancel() {
    tracking_ = false;
    setAutoscroll(false);
    // The capture is released only if this window still holds it, so one taken by another window
    // is left alone.
    if (WinQueryCapture(HWND_DESKTOP) == window_.hwnd()) WinSetCapture(HWND_DESKTOP, 0);
}

void MleMouse::autoscroll() {
    if (!tracking_) {
        setAutoscroll(false);
        return;
    }
    // A pointer at rest outside the area sends no moves, so each tick asks for its place and maps
    // it from desktop to window coordinates.
    POINTL point;
    WinQueryPointerPos(HWND_DESKTOP, &point);
    WinMapWindowPoints(HWND_DESKTOP, window_.hwnd(), &point, 1);
    POINTL beyond = overshoot(point);
    if (beyond.y) window_.scrollLines(beyond.y);
    if (beyond.x) window_.scrollColumns(int64_t(beyond.x) * window_.metrics().averageWidth());
    // Tracking comes after the scrolling, so the selection reaches the text now under the pointer.
    track(point);
}

void MleMouse::track(POINTL point) {
    window_.moveCursor(window_.positionAt(point), true);
}

POINTL MleMouse::overshoot(POINTL point) const {
    const RECTL& area = window_.view().area();
    LONG lineHeight = window_.metrics().lineHeight();
    LONG charWidth = window_.metrics().averageWidth();
    // Window y grows upwards, so a point above the area gives negative rows. With yTop 200 and
    // rows 16 high, y 200 gives -1 and y 216 gives -2.
    POINTL steps{0, 0};
    // The further past the edge, the faster the text runs.
    if (point.y >= area.yTop) steps.y = -(1 + (point.y - area.yTop) / lineHeight);
    if (point.y < area.yBottom) steps.y = 1 + (area.yBottom - point.y) / lineHeight;
    if (point.x < area.xLeft) steps.x = -(1 + (area.xLeft - point.x) / charWidth);
    if (point.x >= area.xRight) steps.x = 1 + (point.x - area.xRight) / charWidth;
    return steps;
}

void MleMouse::setAutoscroll(bool on) {
    if (on == autoscrolling_) return;
    autoscrolling_ = on;
    HAB hab = WinQueryAnchorBlock(window_.hwnd());
    if (on) {
        WinStartTimer(hab, window_.hwnd(), kTimerId, kAutoscrollMs);
    } else {
        WinStopTimer(hab, window_.hwnd(), kTimerId);
    }
}

}  // namespace pm::controls
