#include "pm/display/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "pm/display/SdlKeyMap.h"
#include "pm/display/SurfaceStacking.h"
#include "pm/display/XErrorLog.h"

// Last: the X headers it brings define short macro names (None, Bool, ...).
#include <SDL_syswm.h>

namespace pm::display {

namespace {

SDL_SystemCursor systemCursorOf(PointerShape shape) {
    switch (shape) {
        case PointerShape::Text:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case PointerShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case PointerShape::Move:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        case PointerShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case PointerShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case PointerShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case PointerShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case PointerShape::Arrow:
        case PointerShape::Hidden:
            break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

struct SdlSurfaceRelease {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceRelease>;

bool instanceOpen = false;

void setHints() {
    // The program's own signal handling stays as it is: SDL must not turn Ctrl+C into a quit
    // event nobody asked for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Window surfaces go to X directly (shared memory images). The default copies them through an
    // OpenGL texture, which loads a GL driver for nothing better.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An editor has no business keeping the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// X's buttons 1 to 3 are left, middle and right; 4 and 5 are the wheel turned up and down, one
// press per step. The platform's buttons are 1 left, 2 right, 3 middle. Answers false for what
// is no input of the platform's (wheel releases, sideways wheels, extra buttons).
bool describeButton(unsigned xButton, bool pressed, InputEvent& input) {
    static constexpr int platformButton[] = {0, 1, 3, 2};
    if (xButton >= 1 && xButton <= 3) {
        input.kind = pressed ? InputKind::ButtonDown : InputKind::ButtonUp;
        input.button = platformButton[xButton];
        return true;
    }
    if ((xButton == 4 || xButton == 5) && pressed) {
        input.kind = InputKind::Wheel;
        input.wheel = xButton == 4 ? 1 : -1;
        return true;
    }
    return false;
}

// What the display reports about a surface rather than a person's input.
InputEvent displayEvent(InputKind kind, SurfaceId id, std::uint32_t timeMs) {
    InputEvent event;
    event.kind = kind;
    event.surface = id;
    event.timeMs = timeMs;
    return event;
}

bool sameRect(const ScreenRect& a, const ScreenRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The parts of a region that lie inside both the image and the window, as SDL rectangles.
std::vector<SDL_Rect> clippedRects(const cairo_region_t* damage, int width, int height) {
    std::vector<SDL_Rect> rects;
    auto add = [&](cairo_rectangle_int_t r) {
        int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        int x1 = std::min(r.x + r.width, width), y1 = std::min(r.y + r.height, height);
        if (x1 > x0 && y1 > y0) rects.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    if (!damage) {
        add({0, 0, width, height});
        return rects;
    }
    for (int i = 0, n = cairo_region_num_rectangles(damage); i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(damage, i, &r);
        add(r);
    }
    return rects;
}

// Wraps a cairo image without copying. Both 32-bit cairo formats keep a pixel as one native
// word 0xAARRGGBB, which is SDL's RGB888 when the alpha byte is ignored.
SdlSurfacePtr wrapImage(cairo_surface_t* image) {
    cairo_format_t format = cairo_image_surface_get_format(image);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return nullptr;
    cairo_surface_flush(image);
    SdlSurfacePtr wrapped(SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(image), cairo_image_surface_get_width(image),
        cairo_image_surface_get_height(image), 32, cairo_image_surface_get_stride(image),
        SDL_PIXELFORMAT_RGB888));
    // Windows are opaque: the image replaces what the window showed, whatever its alpha.
    if (wrapped) SDL_SetSurfaceBlendMode(wrapped.get(), SDL_BLENDMODE_NONE);
    return wrapped;
}

// SDL's video is started once per process and kept: starting X11 again after SDL_Quit fails now
// and then, and SDL then quietly falls back to a display that shows nothing.
struct SdlVideo {
    std::string error;  // empty when the display is usable
    std::uint32_t wakeEventType = 0;
};

SdlVideo startVideo() {
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return {std::string("cannot open the display: ") + SDL_GetError()};
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
        std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {"the display must be X11 (or XWayland), not " + driver};
    }
    std::uint32_t wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == std::uint32_t(-1))
        return {std::string("cannot use the display: ") + SDL_GetError()};
    // SDL's own handler ends the process on any X error, after the first one it set out to catch.
    XErrorLog::install();
    SDL_StartTextInput();
    // The pointer is read from X's own events: see handlePointer.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return {"", wakeEvent};
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
    if (instanceOpen) {
        error = "the display is already open";
        return nullptr;
    }
    static const SdlVideo video = startVideo();
    SDL_Rect bounds;
    if (!video.error.empty() || SDL_GetDisplayBounds(0, &bounds) != 0) {
        error = video.error.empty() ? std::string("cannot use the display: ") + SDL_GetError()
                                    : video.error;
        return nullptr;
    }
    std::unique_ptr<X11Clipboard> clipboard = X11Clipboard::open(error);
    if (!clipboard) return nullptr;
    // Whatever an earlier backend left unread is not input for this one.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    instanceOpen = true;
    return std::unique_ptr<SdlBackend>(new SdlBackend(video.wakeEventType, bounds.x, bounds.y,
                                                      bounds.w, bounds.h, std::move(clipboard)));
}

SdlBackend::SdlBackend(std::uint32_t wakeEventType, int originX, int originY, int width, int height,
                       std::unique_ptr<X11Clipboard> clipboard)
    : wakeEventType_(wakeEventType),
      originX_(originX),
      originY_(originY),
      screenWidth_(width),
      screenHeight_(height),
      clipboard_(std::move(clipboard)),
      modifiers_(modifiersFrom(SDL_GetModState())) {}

SdlBackend::~SdlBackend() {
    for (auto& [id, window] : windows_) {
        if (window.native) SDL_DestroyWindow(window.native);
    }
    for (auto& [shape, cursor] : cursors_) SDL_FreeCursor(cursor);
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    instanceOpen = false;
}

SdlBackend::Window* SdlBackend::find(SurfaceId id) {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
}

SdlBackend::Window* SdlBackend::findNative(std::uint32_t windowId, SurfaceId* id) {
    SDL_Window* native = SDL_GetWindowFromID(windowId);
    if (!native) return nullptr;
    for (auto& [surfaceId, window] : windows_) {
        if (window.native != native) continue;
        if (id) *id = surfaceId;
        return &window;
    }
    return nullptr;
}

// ---- Surfaces ----------------------------------------------------------------------------------

void SdlBackend::surfaceCreated(SurfaceId id, const ScreenRect& rect) {
    if (find(id)) {
        surfaceMoved(id, rect);
        return;
    }
    // X has no empty windows; an empty surface gets one pixel and stays hidden.
    SDL_Window* native =
        SDL_CreateWindow("Quorvane", originX_ + rect.x, originY_ + rect.y, std::max(1, rect.width),
                         std::max(1, rect.height), SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!native) {
        std::fprintf(stderr, "Quorvane: cannot create a window: %s\n", SDL_GetError());
        return;
    }
    Window& window = windows_[id];
    window.native = native;
    window.rect = rect;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(native, &info) && info.subsystem == SDL_SYSWM_X11) {
        xDisplay_ = info.info.x11.display;
        window.xWindow = info.info.x11.window;
    }
    stacking_.insert(stacking_.begin(), id);
}

void SdlBackend::notePlaceRequest(Window& window) {
    if (xDisplay_) window.placeRequest = NextRequest(xDisplay_);
}

void SdlBackend::surfaceMoved(SurfaceId id, const ScreenRect& rect) {
    Window* window = find(id);
    if (!window) return;
    ScreenRect old = window->rect;
    window->rect = rect;
    notePlaceRequest(*window);
    if (old.x != rect.x || old.y != rect.y) {
        SDL_SetWindowPosition(window->native, originX_ + rect.x, originY_ + rect.y);
    }
    if ((old.width != rect.width || old.height != rect.height) && rect.width > 0 &&
        rect.height > 0) {
        SDL_SetWindowSize(window->native, rect.width, rect.height);
    }
    updateShown(id, *window);
}

void SdlBackend::surfaceShown(SurfaceId id, bool visible) {
    Window* window = find(id);
    if (!window) return;
    window->visible = visible;
    updateShown(id, *window);
}

void SdlBackend::updateShown(SurfaceId id, Window& window) {
    bool show = window.visible && window.rect.width > 0 && window.rect.height > 0;
    if (show == window.shown) return;
    window.shown = show;
    if (show) {
        // A window manager places a window it maps as it sees fit.
        notePlaceRequest(window);
        SDL_ShowWindow(window.native);
        // Showing maps the window on top of all others; the wanted order is restored below.
        nativeStacking_.insert(nativeStacking_.begin(), id);
        copyToScreen(window, nullptr);
        applyStacking();
        if (id == active_) keepKeyboardWithActive();
    } else {
        SDL_HideWindow(window.native);
        std::erase(nativeStacking_, id);
        keepKeyboardWithActive();
    }
}

// Without a window manager, SDL gives the keyboard to every window it shows (a pull-down menu,
// say; the window system routes keys by its own focus whichever window X gives them to), and X
// gives it to nobody once that window goes: the active window takes it back then.
void SdlBackend::keepKeyboardWithActive() {
    Window* active = find(active_);
    if (active && active->shown) SDL_SetWindowInputFocus(active->native);
}

void SdlBackend::surfaceDestroyed(SurfaceId id) {
    Window* window = find(id);
    if (!window) return;
    SDL_DestroyWindow(window->native);
    windows_.erase(id);
    if (active_ == id) active_ = 0;
    std::erase(stacking_, id);
    std::erase(nativeStacking_, id);
    keepKeyboardWithActive();
}

void SdlBackend::surfaceSizable(SurfaceId id, bool sizable) {
    if (Window* window = find(id)) SDL_SetWindowResizable(window->native, SDL_bool(sizable));
}

void SdlBackend::stackingChanged(const std::vector<SurfaceId>& topToBottom) {
    stacking_ = restacked(topToBottom, stacking_);
    applyStacking();
}

// X gives the keyboard to a mapped window only, so a window activated before it shows gets it
// when it shows.
void SdlBackend::surfaceActivated(SurfaceId id) {
    if (!find(id)) return;
    active_ = id;
    keepKeyboardWithActive();
}

// Raises only the windows above the part of the stack that is already right, bottom first, so
// that an unchanged order costs nothing and a change does not make every window flicker.
void SdlBackend::applyStacking() {
    std::vector<SurfaceId> wanted;
    for (SurfaceId id : stacking_) {
        if (find(id)->shown) wanted.push_back(id);
    }
    auto [wantedBottom, nativeBottom] = std::mismatch(
        wanted.rbegin(), wanted.rend(), nativeStacking_.rbegin(), nativeStacking_.rend());
    for (auto it = wantedBottom; it != wanted.rend(); ++it) {
        SDL_RaiseWindow(find(*it)->native);
    }
    nativeStacking_ = std::move(wanted);
}

void SdlBackend::present(SurfaceId id, cairo_surface_t* image, const cairo_region_t* damage) {
    Window* window = find(id);
    if (!window || !image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return;
    // The image is kept so that a window uncovered later can be shown again without asking the
    // window system to paint.
    if (window->image.get() != image) window->image = shareSurface(image);
    if (window->shown) copyToScreen(*window, damage);
}

void SdlBackend::copyToScreen(Window& window, const cairo_region_t* damage) {
    if (!window.image) return;
    SdlSurfacePtr source = wrapImage(window.image.get());
    // The window's surface is fetched each time: SDL replaces it when the window's size changes.
    SDL_Surface* target = SDL_GetWindowSurface(window.native);
    if (!source || !target) return;
    std::vector<SDL_Rect> rects =
        clippedRects(damage, std::min(source->w, target->w), std::min(source->h, target->h));
    for (SDL_Rect rect : rects) {
        SDL_Rect to = rect;
        SDL_BlitSurface(source.get(), &rect, target, &to);
    }
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window.native, rects.data(), int(rects.size()));
}

// ---- Input -------------------------------------------------------------------------------------

void SdlBackend::waitForInput(int timeoutMs, InputSink& sink) {
    SDL_Event event;
    bool arrived = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (arrived) {
        handle(event, sink);
        while (SDL_PollEvent(&event)) handle(event, sink);
    }
    if (keys_.hasPending()) {
        // The text a key types is read from the same X event as the key; give it one more look.
        SDL_PumpEvents();
        while (SDL_PollEvent(&event)) handle(event, sink);
        keys_.flush(sink);
    }
    ringBellIfAsked();
}

void SdlBackend::wake() {
    // One wake event in the queue is enough to end a wait; more would only fill the queue.
    if (wakePending_.exchange(true)) return;
    SDL_Event event{};
    event.type = wakeEventType_;
    if (SDL_PushEvent(&event) != 1) wakePending_ = false;
}

void SdlBackend::handle(const SDL_Event& event, InputSink& sink) {
    if (event.type == wakeEventType_) {
        wakePending_ = false;
        return;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!isRealKey(event.key)) break;
            // SDL's own modifier state is that of the last event it fetched from X, which may be
            // well ahead of this one; mouse events take the state the keys handed on left.
            modifiers_ = modifiersFrom(event.key.keysym.mod);
            keys_.key(keyStrokeFrom(event.key), sink);
            break;
        case SDL_TEXTINPUT:
            keys_.text(event.text.text, event.text.timestamp, sink);
            break;
        case SDL_SYSWMEVENT:
            if (event.syswm.msg->subsystem == SDL_SYSWM_X11)
                handleXEvent(event.syswm.msg->msg.x11.event, event.syswm.timestamp, sink);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event, sink);
            break;
        default:
            break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_Event& event, InputSink& sink) {
    SurfaceId id = 0;
    Window* window = findNative(event.window.windowID, &id);
    if (!window) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            sink.deliver(displayEvent(InputKind::CloseRequested, id, event.window.timestamp));
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // X keeps no pixels of covered windows; show the kept image again.
            if (window->shown) copyToScreen(*window, nullptr);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // A window manager raises the window it focuses; the native stack is no longer
            // known, so the next change of the wanted order restacks every window.
            nativeStacking_.clear();
            break;
        default:
            break;
    }
}

void SdlBackend::handleXEvent(const XEvent& x, std::uint32_t timeMs, InputSink& sink) {
    switch (x.type) {
        case KeyPress:
        case KeyRelease:
            ++unmatchedXKeys_;
            break;
        case ConfigureNotify:
            handleConfigure(x, sink);
            return;
        case FocusOut:
            // A key another program grabbed (a window manager's Alt+F4) takes the keyboard while
            // it is down; SDL says nothing of it.
            if (x.xfocus.mode == NotifyGrab) {
                keys_.flush(sink);
                sink.deliver(displayEvent(InputKind::KeysTaken, 0, timeMs));
            }
            return;
        default:
            break;
    }
    handlePointer(x, timeMs, sink);
}

// X reports every change of a window's place and size, the window system's own included. What
// it reports with a serial older than the latest request of ours is a state already overtaken;
// any other report that differs from what the window system asked for is a window manager's (or
// another program's) doing. A hidden window is moved by nobody but us.
void SdlBackend::handleConfigure(const XEvent& x, InputSink& sink) {
    const XConfigureEvent& configure = x.xconfigure;
    for (auto& [id, window] : windows_) {
        if (window.xWindow != configure.window) continue;
        if (!window.shown || long(configure.serial - window.placeRequest) < 0) return;
        // Inside a window manager's frame the event's position is the frame's business.
        int rootX = 0, rootY = 0;
        ::Window child = 0;
        if (!XTranslateCoordinates(xDisplay_, window.xWindow, DefaultRootWindow(xDisplay_), 0, 0,
                                   &rootX, &rootY, &child))
            return;
        ScreenRect now{rootX - originX_, rootY - originY_, configure.width, configure.height};
        if (sameRect(now, window.rect)) return;
        window.rect = now;
        InputEvent placed = displayEvent(InputKind::Placed, id, SDL_GetTicks());
        placed.x = now.x;
        placed.y = now.y;
        placed.width = now.width;
        placed.height = now.height;
        sink.deliver(placed);
        return;
    }
}

// When the keyboard moves between windows, SDL presses again the modifier keys still held on
// the window that gets it: a held Alt would come back as a fresh press, and its release then
// looks like Alt pressed alone. Such a press has no X key event behind it; a real one follows its
// own, which comes first as X's event. (Keys the input method takes, such as dead keys, come
// without one, so only modifiers are checked.)
bool SdlBackend::isRealKey(const SDL_KeyboardEvent& key) {
    bool xEventBehind = unmatchedXKeys_ > 0;
    if (xEventBehind) --unmatchedXKeys_;
    SDL_Scancode code = key.keysym.scancode;
    bool modifier =
        (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) || code == SDL_SCANCODE_MODE;
    return xEventBehind || !modifier || key.state != SDL_PRESSED;
}

// SDL's own mouse events name the window after SDL's idea of which window has the pointer, which
// lags behind when the pointer crosses between windows (and pins positions to the window left),
// while their positions are relative to the window X reported them for. X's events carry the
// screen position itself, so they are taken instead.
void SdlBackend::handlePointer(const XEvent& x, std::uint32_t timeMs, InputSink& sink) {
    InputEvent input;
    input.timeMs = timeMs;
    input.modifiers = modifiers_;
    int rootX = 0, rootY = 0;
    switch (x.type) {
        case MotionNotify:
            rootX = x.xmotion.x_root, rootY = x.xmotion.y_root;
            break;
        case EnterNotify:
        case LeaveNotify:
            // Where the pointer went when it left for the desktop, which reports no motion.
            rootX = x.xcrossing.x_root, rootY = x.xcrossing.y_root;
            break;
        case ButtonPress:
        case ButtonRelease:
            if (!describeButton(x.xbutton.button, x.type == ButtonPress, input)) return;
            rootX = x.xbutton.x_root, rootY = x.xbutton.y_root;
            break;
        default:
            return;
    }
    input.x = rootX - originX_;
    input.y = rootY - originY_;
    sink.deliver(input);
}

// SDL's global pointer state is what SDL last heard of, which under some X servers is where the
// pointer was long ago: the X server itself is asked where it is now.
bool SdlBackend::pointerPosition(int& x, int& y) const {
    ::Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (!xDisplay_ || !XQueryPointer(xDisplay_, DefaultRootWindow(xDisplay_), &root, &child, &x, &y,
                                     &windowX, &windowY, &buttons)) {
        SDL_GetGlobalMouseState(&x, &y);
    }
    x -= originX_;
    y -= originY_;
    return true;
}

// Each mouse move shows a pointer: only a change of shape goes to the X server.
void SdlBackend::showPointer(PointerShape shape) {
    if (shape == pointerShape_) return;
    pointerShape_ = shape;
    if (shape == PointerShape::Hidden) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    SDL_Cursor*& cursor = cursors_[shape];
    if (!cursor) cursor = SDL_CreateSystemCursor(systemCursorOf(shape));
    // Without the cursor the pointer keeps its shape; it still shows.
    if (cursor) SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
}

// ---- Clipboard ---------------------------------------------------------------------------------

bool SdlBackend::setClipboardText(std::string utf8, std::string& failure) {
    return clipboard_->setText(std::move(utf8), failure);
}

std::shared_ptr<ClipboardFetch> SdlBackend::fetchClipboardText(std::size_t largestText) {
    return clipboard_->fetchText(largestText);
}

bool SdlBackend::clipboardHasText() {
    return clipboard_->hasText();
}

// ---- Beep --------------------------------------------------------------------------------------

void SdlBackend::beep(unsigned frequencyHz, unsigned durationMs) {
    ++beepCount_;
    if (frequencyHz == 0 || durationMs == 0 || playTone(frequencyHz, durationMs)) return;
    bellAsked_ = true;
    wake();
}

// The bell goes through SDL's X connection, which only the display's thread may use.
void SdlBackend::ringBellIfAsked() {
    if (!bellAsked_.exchange(false) || !xDisplay_) return;
    XBell(xDisplay_, 0);
    XFlush(xDisplay_);
}

bool SdlBackend::openAudio() {
    if (audioTried_) return audioDevice_ != 0;
    audioTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Where the system lists no sound device, opening one only has the sound library print its
    // complaints on the terminal. (A count below 0 means the system cannot tell: try.)
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 22050;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    audioRate_ = obtained.freq;
    return audioDevice_ != 0;
}

// Queues a square wave on the audio device; false when there is no device to play it on.
bool SdlBackend::playTone(unsigned frequencyHz, unsigned durationMs) {
    constexpr unsigned longestMs = 5000;
    std::lock_guard lock(audioMutex_);
    if (!openAudio()) return false;
    if (frequencyHz * 2 > unsigned(audioRate_)) return true;  // beyond what the device plays
    std::size_t count = std::size_t(audioRate_) * std::min(durationMs, longestMs) / 1000;
    std::vector<std::int16_t> samples(count);
    double halfPeriod = audioRate_ / (2.0 * frequencyHz);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = (std::size_t(i / halfPeriod) % 2) ? -6000 : 6000;
    }
    SDL_QueueAudio(audioDevice_, samples.data(), std::uint32_t(count * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(audioDevice_, 0);
    return true;
}

}  // namespace pm::display
