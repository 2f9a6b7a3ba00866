// The one seam between the window system and whatever shows it: a real screen through SDL2, or
// a virtual screen in memory for tests. The window system owns every pixel (one image per
// top-level window); a backend only shows those images where the windows are and turns the
// user's actions into raw input events.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pm/display/ClipboardFetch.h"

namespace pm::display {

// Identifies one top-level surface; the window system uses the top-level window's handle.
using SurfaceId = std::uint32_t;

// A rectangle in screen pixels, origin at the upper left corner, y downwards. Only the window
// system flips to the platform's bottom-up coordinates.
struct ScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Besides a person's own input, the display reports what it (through its window manager) did or
// asks of the program's windows, in order with that input: a close request for a surface (its
// close button, the manager's close key, a task bar's Close), a surface placed or sized anew from
// outside, and keys pressed while another program took the keyboard (a manager's shortcut), so
// that a key held before then no longer counts as pressed alone.
enum class InputKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    Key,
    CloseRequested,
    Placed,
    KeysTaken
};

// Modifier keys held while an event happened.
enum Modifier : unsigned { ModShift = 1, ModCtrl = 2, ModAlt = 4 };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    std::uint32_t timeMs = 0;  // monotonic milliseconds; double clicks are judged by it
    unsigned modifiers = 0;    // Modifier bits
    // Mouse: screen position, button 1 (left), 2 (right) or 3 (middle), wheel steps (up > 0).
    int x = 0;
    int y = 0;
    int button = 0;
    int wheel = 0;
    // Keys: pressed or released, auto-repeat, the platform's virtual key (VK_…, 0 for none),
    // the character in code page 850 (0 for none) and the hardware scan code.
    bool keyDown = true;
    bool repeat = false;
    std::uint16_t virtualKey = 0;
    std::uint8_t character = 0;
    std::uint8_t scanCode = 0;
    // CloseRequested and Placed: the surface; Placed: its screen position (x, y) and size now.
    SurfaceId surface = 0;
    int width = 0;
    int height = 0;
};

// The shapes of the mouse pointer that the system itself offers; Hidden shows none.
enum class PointerShape { Arrow, Text, Wait, Move, SizeNWSE, SizeNESW, SizeWE, SizeNS, Hidden };

class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void deliver(const InputEvent& event) = 0;
};

class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;

    virtual void surfaceCreated(SurfaceId id, const ScreenRect& rect) = 0;
    virtual void surfaceMoved(SurfaceId id, const ScreenRect& rect) = 0;
    virtual void surfaceShown(SurfaceId id, bool visible) = 0;
    virtual void surfaceDestroyed(SurfaceId id) = 0;
    // Whether a person may size the surface with the display's own means (a window manager's
    // border or keys); surfaces start fixed. A backend without such means ignores it.
    virtual void surfaceSizable(SurfaceId /*id*/, bool /*sizable*/) {}
    // The visible stacking order of all surfaces, topmost first.
    virtual void stackingChanged(const std::vector<SurfaceId>& topToBottom) = 0;
    // The surface of the active window: the system's keyboard goes to it, shown now or once it
    // shows. Without it, a closed dialog or menu would leave the keyboard with no window of ours.
    virtual void surfaceActivated(SurfaceId id) = 0;
    // Shows the changed part of a surface's image (image pixels, y downwards).
    virtual void present(SurfaceId id, cairo_surface_t* image, const cairo_region_t* damage) = 0;

    // Waits at most timeoutMs (negative: no limit) for input or a wake(), handing every input
    // event that is ready to the sink. Called only on the thread that owns the display.
    virtual void waitForInput(int timeoutMs, InputSink& sink) = 0;
    // Ends a waitForInput early; callable from any thread.
    virtual void wake() = 0;

    // Where the pointer is, in screen pixels; false when the backend cannot tell.
    virtual bool pointerPosition(int& x, int& y) const = 0;

    // Shows the pointer in the shape from now on, over every surface. A backend that cannot
    // change the pointer leaves it as it is.
    virtual void showPointer(PointerShape /*shape*/) {}

    virtual void beep(unsigned frequencyHz, unsigned durationMs) = 0;

    // The system clipboard as UTF-8 text; a headless backend keeps it in the process. Setting
    // answers false, with a reason a person can read in `failure`, when the system clipboard
    // could not be used.
    virtual bool setClipboardText(std::string utf8, std::string& failure) = 0;
    // Starts reading the system clipboard's text, which another program may take its time to
    // deliver. The fetch ends with "" when the clipboard holds no text, and fails with a reason
    // a person can read when the clipboard could not be used or its text has more than
    // `largestText` bytes.
    virtual std::shared_ptr<ClipboardFetch> fetchClipboardText(std::size_t largestText) = 0;
    // Whether the system clipboard holds text, found out without fetching the text, so that
    // asking is quick whatever the program holding it does.
    virtual bool clipboardHasText() = 0;
};

// The backend in use. Unless a program installs one before its first window system call, the
// headless backend with a 1024 x 768 screen is used.
DisplayBackend& backend();
void installBackend(std::unique_ptr<DisplayBackend> backend);

}  // namespace pm::display
