// Turns the display's raw input into the platform's input messages: it finds the window under
// the pointer (or the capture, or the focus for keys), judges clicks, double clicks and drags,
// reports the pointer entering and leaving windows, and flips y to bottom-up coordinates.
#pragma once

#include <array>
#include <atomic>

#include "pm/display/DisplayBackend.h"
#include "pm/pmwin.h"

namespace pm::core {

class InputRouter : public display::InputSink {
  public:
    static InputRouter& instance();

    void deliver(const display::InputEvent& event) override;

    // The last pointer position in desktop coordinates; any thread (every post carries it).
    POINTL pointer() const { return pointer_.load(); }
    void windowDying(HWND hwnd);

  private:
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
};

}  // namespace pm::core
