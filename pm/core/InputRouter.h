// Turns the display's raw input into the platform's input messages: it finds the window under
// the pointer (or the capture, or the focus for keys), judges clicks, double clicks and drags,
// reports the pointer entering and leaving windows, and flips y to bottom-up coordinates.
#pragma once

#include <array>
#include <atomic>
#include <deque>

#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

namespace pm::core {

class InputRouter : public display::InputSink {
  public:
    static InputRouter& instance();

    void deliver(const display::InputEvent& event) override;

    // What the display reports waits here until the thread that owns the display has nothing
    // posted left; only then does the oldest event go to the focus, the capture or the window
    // under the pointer. Keys typed ahead thus reach the menu or dialog that the keys before
    // them opened, not the window that had the focus when they were typed.
    display::InputSink& heldInput() { return held_; }
    bool routeHeldInput();  // false when nothing is held
    // Takes the earliest held press of the key out of the line, so that it acts on a wait
    // instead of reaching a window; false when none is held.
    bool takeHeldKeyPress(USHORT virtualKey);

    // The last pointer position in desktop coordinates; any thread (every post carries it).
    POINTL pointer() const { return pointer_.load(); }
    void windowDying(HWND hwnd);

  private:
    // The display owner's alone: filled by its waits, emptied by its message loop.
    struct HeldInput : display::InputSink {
        void deliver(const display::InputEvent& event) override { events.push_back(event); }
        std::deque<display::InputEvent> events;
    };

    struct ButtonState {
        bool down = false;
        bool dragging = false;
        HWND window = 0;
        POINTL downAt{0, 0};
        std::uint32_t lastDownTime = 0;
        POINTL lastDownAt{0, 0};
        HWND lastDownWindow = 0;
        bool endsClickRun = false;
    };

    void mouseMoved(const display::InputEvent& event);
    void buttonDown(const display::InputEvent& event);
    void buttonUp(const display::InputEvent& event);
    void wheel(const display::InputEvent& event);
    void key(const display::InputEvent& event);
    void closeRequested(const display::InputEvent& event);

    HWND windowAt(POINTL desktopPoint) const;
    HWND mouseTarget() const;
    void trackPointerWindow(HWND hwnd, const display::InputEvent& event);
    void postMouse(HWND hwnd, ULONG msg, const display::InputEvent& event, MPARAM mp2);
    void postMouse(HWND hwnd, ULONG msg, const display::InputEvent& event);
    USHORT keyFlags(const display::InputEvent& event) const;

    void movePointer(const display::InputEvent& event);

    std::atomic<POINTL> pointer_{POINTL{0, 0}};
    HWND pointerWindow_ = 0;
    std::array<ButtonState, 3> buttons_{};
    bool altAlone_ = false;
    HeldInput held_;
};

}  // namespace pm::core
