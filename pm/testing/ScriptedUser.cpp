/*
 * Turns gestures aimed at a window into display input events and hands them to the input router,
 * as if they came from a real mouse and keyboard. Mouse gestures map their point to the screen,
 * and every event passes through one function that stamps it with a simulated clock. That clock
 * moves only when a gesture advances it, so timing does not depend on how fast a test runs. Queued
 * steps run separately, through the idle hook set for the object's lifetime.
 */
#include "pm/testing/ScriptedUser.h"

#include <memory>

#include "pm/core/Desktop.h"
#include "pm/core/InputRouter.h"
#include "pm/core/Observers.h"
#include "pm/testing/ScreenSnapshot.h"

namespace pm::testing {

namespace {

// Far enough apart that two separate clicks never count as a double click.
constexpr std::uint32_t kPauseMs = 1000;
constexpr std::uint32_t kQuickMs = 50;

}  // namespace

ScriptedUser::ScriptedUser(HAB hab, int screenWidth, int screenHeight) : hab_(hab) {
    auto screen = std::make_unique<display::HeadlessBackend>(screenWidth, screenHeight);
    screen_ = screen.get();
    // The backend takes ownership here, so the raw pointer for later queries has to be taken
    // before the move.
    display::installBackend(std::move(screen));
    core::Desktop::ensureSized();
    core::setIdleHook([this] { return takeStep(); });
}

ScriptedUser::~ScriptedUser() {
    // The hook captured this object, and an idle loop would otherwise call into it after its
    // destruction.
    core::setIdleHook(nullptr);
}

display::InputEvent ScriptedUser::mouseEvent(display::InputKind kind, HWND hwnd, LONG x, LONG y,
                                             int button) {
    POINTL at{x, y};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &at, 1);
    display::InputEvent event;
    event.kind = kind;
    const POINTL onScreen = core::Desktop::toScreen(at);
    event.x = onScreen.x;
    event.y = onScreen.y;
    event.button = button;
    return event;
}

// The pointer is placed before the event is routed, so code that asks for its position while
// handling the event finds the event's own point. Keys carry no point and leave it alone.
void ScriptedUser::deliver(display::InputEvent event) {
    event.timeMs = clockMs_;
    if (event.kind != display::InputKind::Key) screen_->setPointerPosition(event.x, event.y);
    core::InputRouter::instance().deliver(event);
}

void ScriptedUser::moveTo(HWND hwnd, LONG x, LONG y) {
    deliver(mouseEvent(display::InputKind::MouseMove, hwnd, x, y, 0));
}

void ScriptedUser::press(HWND hwnd, LONG x, LONG y, int button) {
    moveTo(hwnd, x, y);
    deliver(mouseEvent(display::InputKind::ButtonDown, hwnd, x, y, button));
}

void ScriptedUser::release(HWND hwnd, LONG x, LONG y, int button) {
    clockMs_ += kQuickMs;
    deliver(mouseEvent(display::InputKind::ButtonUp, hwnd, x, y, button));
}

void ScriptedUser::click(HWND hwnd, LONG x, LONG y, int button) {
    clockMs_ += kPauseMs;
    press(hwnd, x, y, button);
    release(hwnd, x, y, button);
}

void ScriptedUser::tap(HWND hwnd, LONG x, LONG y, int button) {
    clockMs_ += kPauseMs;
    deliver(mouseEvent(display::InputKind::ButtonDown, hwnd, x, y, button));
    release(hwnd, x, y, button);
}

// On a fresh clock of 1000 the first click goes down at 2000 and up at 2050, the second down at
// 2100 and up at 2150.
void ScriptedUser::doubleClick(HWND hwnd, LONG x, LONG y, int button) {
    click(hwnd, x, y, button);
    clockMs_ += kQuickMs;
    press(hwnd, x, y, button);
    release(hwnd, x, y, button);
}

void ScriptedUser::drag(HWND hwnd, POINTL from, POINTL to, int button) {
    clockMs_ += kPauseMs;
    press(hwnd, from.x, from.y, button);
    const int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        clockMs_ += kQuickMs;
        // Multiplying before dividing makes the last move land exactly on the target: from 0 to 10
        // the stops are 2, 5, 7 and 10.
        moveTo(hwnd, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    }
    release(hwnd, to.x, to.y, button);
}

void ScriptedUser::wheel(HWND hwnd, LONG x, LONG y, int steps) {
    moveTo(hwnd, x, y);
    display::InputEvent event = mouseEvent(display::InputKind::Wheel, hwnd, x, y, 0);
    event.wheel = steps;
    deliver(event);
}

void ScriptedUser::keyEvent(bool down, USHORT virtualKey, unsigned modifiers,
                            std::uint8_t character) {
    display::InputEvent event;
    event.kind = display::InputKind::Key;
    event.keyDown = down;
    event.virtualKey = virtualKey;
    event.character = character;
    event.modifiers = modifiers;
    event.scanCode = 1;
    clockMs_ += kQuickMs;
    deliver(event);
}

void ScriptedUser::keyDown(USHORT virtualKey, unsigned modifiers, std::uint8_t character) {
    keyEvent(true, virtualKey, modifiers, character);
}

void ScriptedUser::keyUp(USHORT virtualKey, unsigned modifiers, std::uint8_t character) {
    keyEvent(false, virtualKey, modifiers, character);
}

void ScriptedUser::key(USHORT virtualKey, unsigned modifiers, std::uint8_t character) {
    keyDown(virtualKey, modifiers, character);
    keyUp(virtualKey, modifiers, character);
}

void ScriptedUser::type(std::string_view text) {
    for (char c : text) {
        // Unsigned, so that bytes above 127 do not turn negative. A CR LF pair in the text gives
        // two Enters.
        auto byte = static_cast<std::uint8_t>(c);
        if (byte == '\r' || byte == '\n') {
            key(VK_NEWLINE, 0, '\r');
        } else if (byte == ' ') {
            key(VK_SPACE, 0, ' ');
        } else {
            key(0, 0, byte);
        }
    }
}

void ScriptedUser::chord(std::uint8_t character, unsigned modifiers) {
    key(0, modifiers, character);
}

void ScriptedUser::runUntilIdle() {
    QMSG message;
    while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) {
        if (message.msg == WM_QUIT) {
            // Leave the quit for the loop that owns it.
            WinPostMsg(0, WM_QUIT, message.mp1, message.mp2);
            // Going on would fetch the reposted quit again and never end.
            return;
        }
        WinDispatchMsg(hab_, &message);
    }
}

void ScriptedUser::whenIdle(std::function<void()> step) {
    steps_.push_back(std::move(step));
}

bool ScriptedUser::takeStep() {
    if (steps_.empty()) return false;
    // The step leaves the queue before it runs, because it may add steps or enter a nested loop
    // whose idle turn must take the next one, not this one again.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
}

bool ScriptedUser::saveScreenshot(const std::string& path) const {
    return screen_->saveScreenshot(path);
}

size_t ScriptedUser::beepCount() const {
    return screen_->beeps().size();
}

std::uint32_t ScriptedUser::pixel(HWND hwnd, LONG x, LONG y) {
    return ScreenSnapshot(*this).pixel(hwnd, x, y);
}

}  // namespace pm::testing
