// Shows two surfaces through the SDL backend and logs every input event it receives, one line
// each, so that a script driving the real display with xdotool can check what arrived. Commands
// on standard input (one per line) change the surfaces, use the clipboard and mark the log:
//
//   mark N               logs "MARK N" once all input that has reached the display is logged
//   stack ID ID ...      restacks the surfaces, topmost first
//   move ID X Y W H      moves and resizes a surface and presents a new image of that size
//   show ID | hide ID
//   clip-set HEX         puts the UTF-8 text (hex encoded) on the clipboard, logs "CLIPSET"
//   clip-get             logs "CLIPBOARD HEX"
//   x-errors             logs "XERROR description id=0xID" for each X error recorded so far
//   beep                 beeps, logs "BEEPS N"
//   pointer              logs "POINTER X Y", where the backend says the pointer is
//   quit                 stops taking commands; the program ends with its input
#include <cairo.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "pm/cairo/CairoPtr.h"
#include "pm/display/SdlBackend.h"
#include "pm/display/XErrorLog.h"

using namespace pm::display;
using pm::CairoSurfacePtr;

namespace {

// The two surfaces: a blue one with an orange block in its upper left corner, a green one.
constexpr std::uint32_t blueRgb = 0x2080E0;
constexpr std::uint32_t orangeRgb = 0xE04020;
constexpr std::uint32_t greenRgb = 0x30C050;
constexpr int markerSize = 20;

void setSource(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

CairoSurfacePtr makeImage(SurfaceId id, int width, int height) {
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    cairo_t* cr = cairo_create(image.get());
    setSource(cr, id == 1 ? blueRgb : greenRgb);
    cairo_paint(cr);
    if (id == 1) {
        setSource(cr, orangeRgb);
        cairo_rectangle(cr, 0, 0, markerSize, markerSize);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return image;
}

class CommandQueue {
  public:
    void push(std::string line) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    bool pop(std::string& line) {
        std::lock_guard lock(mutex_);
        if (lines_.empty()) return false;
        line = std::move(lines_.front());
        lines_.pop_front();
        return true;
    }

  private:
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

class EventLog : public InputSink {
  public:
    void deliver(const InputEvent& e) override {
        switch (e.kind) {
            case InputKind::MouseMove:
                std::printf("MOVE %d %d mods=%u\n", e.x, e.y, e.modifiers);
                break;
            case InputKind::ButtonDown:
            case InputKind::ButtonUp:
                std::printf("%s %d %d button=%d mods=%u\n",
                            e.kind == InputKind::ButtonDown ? "DOWN" : "UP", e.x, e.y, e.button,
                            e.modifiers);
                break;
            case InputKind::Wheel:
                std::printf("WHEEL %d %d steps=%d mods=%u\n", e.x, e.y, e.wheel, e.modifiers);
                break;
            case InputKind::Key:
                std::printf("KEY %s vk=0x%02x char=0x%02x scan=0x%02x mods=%u repeat=%d\n",
                            e.keyDown ? "down" : "up", e.virtualKey, e.character, e.scanCode,
                            e.modifiers, e.repeat ? 1 : 0);
                break;
            case InputKind::CloseRequested:
                std::printf("CLOSE surface=%u\n", e.surface);
                break;
            case InputKind::Placed:
                std::printf("PLACED surface=%u %d %d %dx%d\n", e.surface, e.x, e.y, e.width,
                            e.height);
                break;
            case InputKind::KeysTaken:
                std::printf("KEYS TAKEN\n");
                break;
        }
        std::fflush(stdout);
    }
};

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

class Probe {
  public:
    explicit Probe(SdlBackend& display) : display_(display) {}

    void showSurfaces() {
        place(1, {100, 80, 320, 240});
        place(2, {360, 260, 200, 150});
        display_.stackingChanged({2, 1});
        display_.surfaceShown(1, true);
        display_.surfaceShown(2, true);
    }

    // Answers false when the program is to end.
    bool run(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit") return false;
        if (command == "mark") {
            display_.waitForInput(0, log_);  // input already at the display reaches the log first
            say("MARK " + rest(words));
        } else if (command == "stack") {
            std::vector<SurfaceId> order;
            for (SurfaceId id; words >> id;) order.push_back(id);
            display_.stackingChanged(order);
        } else if (command == "move") {
            SurfaceId id = 0;
            ScreenRect rect;
            words >> id >> rect.x >> rect.y >> rect.width >> rect.height;
            display_.surfaceMoved(id, rect);
            present(id, rect);
        } else if (command == "show" || command == "hide") {
            SurfaceId id = 0;
            words >> id;
            display_.surfaceShown(id, command == "show");
        } else if (command == "clip-set") {
            std::string failure;
            say(display_.setClipboardText(fromHex(rest(words)), failure) ? "CLIPSET"
                                                                         : "CLIPFAILED " + failure);
        } else if (command == "clip-get") {
            std::size_t largest = std::numeric_limits<std::size_t>::max();
            words >> largest;
            std::shared_ptr<ClipboardFetch> fetch = display_.fetchClipboardText(largest);
            std::string failure;
            std::optional<std::string> text;
            if (fetch->waitFor(std::chrono::seconds(60))) text = fetch->takeText(failure);
            say(text ? "CLIPBOARD " + toHex(*text) : "CLIPFAILED " + failure);
        } else if (command == "x-errors") {
            for (const XErrorLog::Entry& error : XErrorLog::entries()) {
                char id[32];
                std::snprintf(id, sizeof id, " id=0x%lx", error.resource);
                say("XERROR " + error.description + id);
            }
        } else if (command == "pointer") {
            int x = 0, y = 0;
            display_.pointerPosition(x, y);
            say("POINTER " + std::to_string(x) + " " + std::to_string(y));
        } else if (command == "beep") {
            display_.beep(440, 50);
            say("BEEPS " + std::to_string(display_.beepCount()));
        } else {
            say("UNKNOWN " + command);
        }
        return true;
    }

    EventLog& log() { return log_; }

  private:
    static std::string rest(std::istringstream& words) {
        std::string word;
        words >> word;
        return word;
    }

    static void say(const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }

    void place(SurfaceId id, const ScreenRect& rect) {
        display_.surfaceCreated(id, rect);
        present(id, rect);
    }

    void present(SurfaceId id, const ScreenRect& rect) {
        images_[id] = makeImage(id, rect.width, rect.height);
        display_.present(id, images_[id].get(), nullptr);
    }

    SdlBackend& display_;
    EventLog log_;
    std::map<SurfaceId, CairoSurfacePtr> images_;
};

}  // namespace

int main() {
    std::string error;
    std::unique_ptr<SdlBackend> display = SdlBackend::open(error);
    if (!display) {
        std::fprintf(stderr, "display_probe: %s\n", error.c_str());
        return 1;
    }
    Probe probe(*display);
    probe.showSurfaces();
    std::printf("READY screen=%dx%d\n", display->screenWidth(), display->screenHeight());
    std::fflush(stdout);

    // Commands arrive on another thread and wake the display's wait, as posts from other
    // threads do in the window system.
    CommandQueue commands;
    std::thread reader([&] {
        for (std::string line; std::getline(std::cin, line);) {
            commands.push(line);
            display->wake();
        }
        commands.push("quit");
        display->wake();
    });

    for (bool running = true; running;) {
        display->waitForInput(-1, probe.log());
        for (std::string line; running && commands.pop(line);) running = probe.run(line);
    }
    // The end of input ends the reader; the program then ends normally, so that sanitized
    // builds check the backend for leaks.
    reader.join();
    display.reset();
    return 0;
}
