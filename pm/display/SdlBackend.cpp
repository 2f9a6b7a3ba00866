#include "pm/display/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "pm/display/SdlKeyMap.h"
#include "pm/display/SurfaceStacking.h"

namespace pm::display {

namespace {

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
    // A click that activates a window is still a click the window system must see.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Window surfaces go to X directly (shared memory images). The default copies them through an
    // OpenGL texture, which loads a GL driver for nothing better.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // An editor has no business keeping the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

int platformButton(std::uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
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

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(std::string& error) {
    if (instanceOpen) {
        error = "the display is already open";
        return nullptr;
    }
    setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Rect bounds;
    std::uint32_t wakeEvent = SDL_RegisterEvents(1);
    if (SDL_GetDisplayBounds(0, &bounds) != 0 || wakeEvent == std::uint32_t(-1)) {
        error = std::string("cannot use the display: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    instanceOpen = true;
    return std::unique_ptr<SdlBackend>(
        new SdlBackend(wakeEvent, bounds.x, bounds.y, bounds.w, bounds.h));
}

SdlBackend::SdlBackend(std::uint32_t wakeEventType, int originX, int originY, int width, int height)
    : wakeEventType_(wakeEventType),
      originX_(originX),
      originY_(originY),
      screenWidth_(width),
      screenHeight_(height) {}

SdlBackend::~SdlBackend() {
    for (auto& [id, window] : windows_) {
        if (window.native) SDL_DestroyWindow(window.native);
    }
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    SDL_Quit();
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
    stacking_.insert(stacking_.begin(), id);
}

void SdlBackend::surfaceMoved(SurfaceId id, const ScreenRect& rect) {
    Window* window = find(id);
    if (!window) return;
    ScreenRect old = window->rect;
    window->rect = rect;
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
        SDL_ShowWindow(window.native);
        // Showing maps the window on top of all others; the wanted order is restored below.
        nativeStacking_.insert(nativeStacking_.begin(), id);
        copyToScreen(window, nullptr);
        applyStacking();
    } else {
        SDL_HideWindow(window.native);
        std::erase(nativeStacking_, id);
    }
}

void SdlBackend::surfaceDestroyed(SurfaceId id) {
    Window* window = find(id);
    if (!window) return;
    SDL_DestroyWindow(window->native);
    windows_.erase(id);
    std::erase(stacking_, id);
    std::erase(nativeStacking_, id);
}

void SdlBackend::stackingChanged(const std::vector<SurfaceId>& topToBottom) {
    stacking_ = restacked(topToBottom, stacking_);
    applyStacking();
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
            keys_.key(keyStrokeFrom(event.key), sink);
            break;
        case SDL_TEXTINPUT:
            keys_.text(event.text.text, event.text.timestamp, sink);
            break;
        case SDL_MOUSEMOTION:
            if (!precedesLeave(event)) handleMouse(event, sink);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            handleMouse(event, sink);
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event, sink);
            break;
        default:
            break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_Event& event, InputSink& sink) {
    Window* window = findNative(event.window.windowID);
    if (!window) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            // X keeps no pixels of covered windows; show the kept image again.
            if (window->shown) copyToScreen(*window, nullptr);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // A window manager raises the window it focuses; the native stack is no longer
            // known, so the next change of the wanted order restacks every window.
            nativeStacking_.clear();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // Leaving for the desktop brings no motion event; the window system still has to
            // learn that the pointer is no longer over the window.
            reportPointer(event.window.timestamp, sink);
            break;
        default:
            break;
    }
}

// When the pointer leaves a window, SDL reports one last motion with the position pinned to the
// window's edge, which is not where the pointer is; the leave event reports the real position.
bool SdlBackend::precedesLeave(const SDL_Event& motion) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return false;
    return next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE &&
           next.window.windowID == motion.motion.windowID;
}

bool SdlBackend::toScreen(std::uint32_t windowId, int& x, int& y) {
    Window* window = findNative(windowId);
    if (!window) return false;
    int left = 0, top = 0;
    SDL_GetWindowPosition(window->native, &left, &top);
    x += left - originX_;
    y += top - originY_;
    return true;
}

void SdlBackend::handleMouse(const SDL_Event& event, InputSink& sink) {
    InputEvent input;
    input.modifiers = modifiersFrom(SDL_GetModState());
    std::uint32_t windowId = 0;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            input.kind = InputKind::MouseMove;
            input.timeMs = event.motion.timestamp;
            input.x = event.motion.x, input.y = event.motion.y;
            windowId = event.motion.windowID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.kind =
                event.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
            input.timeMs = event.button.timestamp;
            input.x = event.button.x, input.y = event.button.y;
            input.button = platformButton(event.button.button);
            if (!input.button) return;
            windowId = event.button.windowID;
            break;
        default:
            input.kind = InputKind::Wheel;
            input.timeMs = event.wheel.timestamp;
            input.x = event.wheel.mouseX, input.y = event.wheel.mouseY;
            input.wheel =
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (!input.wheel) return;
            windowId = event.wheel.windowID;
            break;
    }
    if (toScreen(windowId, input.x, input.y)) sink.deliver(input);
}

void SdlBackend::reportPointer(std::uint32_t timeMs, InputSink& sink) {
    InputEvent input;
    input.kind = InputKind::MouseMove;
    input.timeMs = timeMs;
    input.modifiers = modifiersFrom(SDL_GetModState());
    if (pointerPosition(input.x, input.y)) sink.deliver(input);
}

bool SdlBackend::pointerPosition(int& x, int& y) const {
    SDL_GetGlobalMouseState(&x, &y);
    x -= originX_;
    y -= originY_;
    return true;
}

// ---- Clipboard ---------------------------------------------------------------------------------

void SdlBackend::setClipboardText(const std::string& utf8) {
    SDL_SetClipboardText(utf8.c_str());
}

std::string SdlBackend::clipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

// ---- Beep --------------------------------------------------------------------------------------

void SdlBackend::beep(unsigned frequencyHz, unsigned durationMs) {
    ++beepCount_;
    playTone(frequencyHz, durationMs);
}

bool SdlBackend::openAudio() {
    if (audioTried_) return audioDevice_ != 0;
    audioTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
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

// Queues a square wave on the audio device when there is one; a machine without sound still
// counts the beep and carries on.
void SdlBackend::playTone(unsigned frequencyHz, unsigned durationMs) {
    constexpr unsigned longestMs = 5000;
    std::lock_guard lock(audioMutex_);
    if (frequencyHz == 0 || durationMs == 0 || !openAudio()) return;
    if (frequencyHz * 2 > unsigned(audioRate_)) return;
    std::size_t count = std::size_t(audioRate_) * std::min(durationMs, longestMs) / 1000;
    std::vector<std::int16_t> samples(count);
    double halfPeriod = audioRate_ / (2.0 * frequencyHz);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = (std::size_t(i / halfPeriod) % 2) ? -6000 : 6000;
    }
    SDL_QueueAudio(audioDevice_, samples.data(), std::uint32_t(count * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(audioDevice_, 0);
}

}  // namespace pm::display
