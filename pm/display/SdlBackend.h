// The real screen, through SDL2 on X11 (or XWayland). Every surface is a borderless native window
// at the surface's screen position; the window system draws everything inside it, frame included.
//
// Input comes as the platform knows it: buttons 1 (left), 2 (right) and 3 (middle); keys with
// their virtual key (the main Enter key is VK_NEWLINE, the keypad's VK_ENTER; Enter, Tab,
// Backspace and Esc also carry their control character), the PC scan code and the typed
// character in code page 850, one event per press; with Ctrl or Alt held the character is the
// one on the key (letters in lower case). Releases carry the virtual key and scan code only.
// Keys are not tied to a window: the window system sends them to its focus window.
//
// The system clipboard is X's CLIPBOARD selection, served by X11Clipboard: SDL's own clipboard
// puts a whole text into one request, which the X server refuses beyond its request size, and it
// cannot take another program's text in chunks. X errors are recorded in XErrorLog, never fatal.
//
// Under a window manager, what it does to a window reaches the window system with the input: its
// close (button, key or task bar) as a close request, a move or size from outside as the surface
// placed anew (only windows the window system calls sizable can be sized by a person), and a key
// it took while one of ours was held (Alt+F4) as keys taken.
//
// The beep is a tone on the sound device; where there is none, the display's bell.
//
// All calls except wake() and beep() belong to the thread that opened the backend.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "pm/cairo/CairoPtr.h"
#include "pm/display/DisplayBackend.h"
#include "pm/display/KeyComposer.h"
#include "pm/display/X11Clipboard.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_KeyboardEvent;
union SDL_Event;
union _XEvent;
using XEvent = _XEvent;
struct _XDisplay;

namespace pm::display {

class SdlBackend final : public DisplayBackend {
  public:
    // Connects to the display; none, with the reason in `error`, when there is no display. Only
    // one may be open at a time.
    static std::unique_ptr<SdlBackend> open(std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    int screenWidth() const override { return screenWidth_; }
    int screenHeight() const override { return screenHeight_; }

    void surfaceCreated(SurfaceId id, const ScreenRect& rect) override;
    void surfaceMoved(SurfaceId id, const ScreenRect& rect) override;
    void surfaceShown(SurfaceId id, bool visible) override;
    void surfaceDestroyed(SurfaceId id) override;
    void surfaceSizable(SurfaceId id, bool sizable) override;
    void stackingChanged(const std::vector<SurfaceId>& topToBottom) override;
    void surfaceActivated(SurfaceId id) override;
    void present(SurfaceId id, cairo_surface_t* image, const cairo_region_t* damage) override;

    void waitForInput(int timeoutMs, InputSink& sink) override;
    void wake() override;

    bool pointerPosition(int& x, int& y) const override;
    void showPointer(PointerShape shape) override;
    void beep(unsigned frequencyHz, unsigned durationMs) override;
    bool setClipboardText(std::string utf8, std::string& failure) override;
    std::shared_ptr<ClipboardFetch> fetchClipboardText(std::size_t largestText) override;
    bool clipboardHasText() override;

    unsigned beepCount() const { return beepCount_; }

  private:
    struct Window {
        SDL_Window* native = nullptr;
        ScreenRect rect;
        bool visible = false;
        bool shown = false;  // what the native window currently is
        CairoSurfacePtr image;
        unsigned long xWindow = 0;
        // The X request that last changed the window's place, size or mapping: X reports what
        // the window was before then with an older serial, and that is no news.
        unsigned long placeRequest = 0;
    };

    SdlBackend(std::uint32_t wakeEventType, int originX, int originY, int width, int height,
               std::unique_ptr<X11Clipboard> clipboard);

    Window* find(SurfaceId id);
    Window* findNative(std::uint32_t windowId, SurfaceId* id = nullptr);
    void updateShown(SurfaceId id, Window& window);
    void applyStacking();
    void keepKeyboardWithActive();
    void copyToScreen(Window& window, const cairo_region_t* damage);

    void handle(const SDL_Event& event, InputSink& sink);
    void handleWindowEvent(const SDL_Event& event, InputSink& sink);
    void handleXEvent(const XEvent& x, std::uint32_t timeMs, InputSink& sink);
    void handlePointer(const XEvent& x, std::uint32_t timeMs, InputSink& sink);
    void handleConfigure(const XEvent& x, InputSink& sink);
    void notePlaceRequest(Window& window);
    bool isRealKey(const SDL_KeyboardEvent& key);

    bool playTone(unsigned frequencyHz, unsigned durationMs);
    bool openAudio();
    void ringBellIfAsked();

    const std::uint32_t wakeEventType_;
    const int originX_;  // where the platform's screen begins on the X screen
    const int originY_;
    const int screenWidth_;
    const int screenHeight_;
    std::map<SurfaceId, Window> windows_;
    std::vector<SurfaceId> stacking_;        // as the window system wants it, topmost first
    std::vector<SurfaceId> nativeStacking_;  // the shown native windows as they are stacked
    SurfaceId active_ = 0;                   // gets the keyboard whenever it is shown
    const std::unique_ptr<X11Clipboard> clipboard_;
    KeyComposer keys_;
    unsigned modifiers_ = 0;       // as of the input handed on last
    unsigned unmatchedXKeys_ = 0;  // X key events whose SDL key event has not come yet
    std::atomic<bool> wakePending_ = false;
    _XDisplay* xDisplay_ = nullptr;  // SDL's own connection, known once a window exists

    // The system's cursors, each made when first shown.
    std::map<PointerShape, SDL_Cursor*> cursors_;
    PointerShape pointerShape_ = PointerShape::Arrow;

    std::atomic<unsigned> beepCount_ = 0;
    std::atomic<bool> bellAsked_ = false;  // rung by the display's thread, whoever beeped
    std::mutex audioMutex_;
    bool audioTried_ = false;
    std::uint32_t audioDevice_ = 0;
    int audioRate_ = 0;
};

}  // namespace pm::display
