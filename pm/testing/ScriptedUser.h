// A person at the keyboard and mouse, for tests on the headless screen: input at a point of a
// window, the loop run until nothing is left to do, steps taken whenever a (possibly nested,
// modal) message loop becomes idle, screenshots and the beeps heard.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "pm/display/DisplayBackend.h"
#include "pm/display/HeadlessBackend.h"
#include "pm/pmwin.h"

namespace pm::testing {

class ScriptedUser {
  public:
    // Installs a fresh headless screen of the given size; the thread must have a queue.
    explicit ScriptedUser(HAB hab, int screenWidth = 1024, int screenHeight = 768);
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // Mouse input at a point in the window's own coordinates (origin lower left).
    void moveTo(HWND hwnd, LONG x, LONG y);
    void press(HWND hwnd, LONG x, LONG y, int button = 1);
    void release(HWND hwnd, LONG x, LONG y, int button = 1);
    void click(HWND hwnd, LONG x, LONG y, int button = 1);
    void doubleClick(HWND hwnd, LONG x, LONG y, int button = 1);
    void drag(HWND hwnd, POINTL from, POINTL to, int button = 1);
    // A click at a point no move went to, as a touch screen, a remote desktop or an X server
    // that reports a warped pointer only by its crossings gives it.
    void tap(HWND hwnd, LONG x, LONG y, int button = 1);
    void wheel(HWND hwnd, LONG x, LONG y, int steps);

    // Keys go to the focus window. Modifiers are display::Modifier bits.
    void key(USHORT virtualKey, unsigned modifiers = 0, std::uint8_t character = 0);
    void keyDown(USHORT virtualKey, unsigned modifiers = 0, std::uint8_t character = 0);
    void keyUp(USHORT virtualKey, unsigned modifiers = 0, std::uint8_t character = 0);
    // Types code page 850 text, one character key per byte ('\r' as Enter).
    void type(std::string_view text);
    // A character key with modifiers, such as Ctrl+C.
    void chord(std::uint8_t character, unsigned modifiers);

    // Dispatches messages until none is waiting and every window is painted.
    void runUntilIdle();
    // Runs the step the next time a blocking message loop of this thread has nothing to do;
    // steps run one per idle turn, in the order given.
    void whenIdle(std::function<void()> step);
    bool hasPendingSteps() const { return !steps_.empty(); }

    display::HeadlessBackend& screen() { return *screen_; }
    bool saveScreenshot(const std::string& path) const;
    size_t beepCount() const;
    // The colour (0xRRGGBB) of a window's pixel as the screen shows it now.
    std::uint32_t pixel(HWND hwnd, LONG x, LONG y);

  private:
    display::InputEvent mouseEvent(display::InputKind kind, HWND hwnd, LONG x, LONG y, int button);
    void deliver(display::InputEvent event);
    void keyEvent(bool down, USHORT virtualKey, unsigned modifiers, std::uint8_t character);
    bool takeStep();

    HAB hab_;
    display::HeadlessBackend* screen_;
    std::uint32_t clockMs_ = 1000;
    std::deque<std::function<void()>> steps_;
};

}  // namespace pm::testing
