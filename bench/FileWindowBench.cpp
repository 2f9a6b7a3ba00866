// Measures the file window on large files, as the editor opens and saves them: what
// run-file-window-bench.sh compares with vim, dd and cp. Each command prints "name=value" lines
// that the script reads. The window is a FileWindow, the program's own string table loaded, on a
// headless 1920 x 1080 screen or with --sdl the real display (the script runs it under Xvfb).
//
//   file_window_bench [--sdl] open FILE   from the start of the process: the window system
//                                         started, the file window made for the file (its set-up
//                                         shows the first chunks), then the program's message
//                                         loop until the load ends. first_page_ms: the editor
//                                         painted and presented (the loop reached its timers,
//                                         which come after painting and presenting). loaded_ms:
//                                         the load complete. The process then ends at once.
//   file_window_bench load FILE           the same load, headless, with its memory: the resident
//                                         size before the window is made and the peak after
//   file_window_bench reload FILE TIMES   the load, then the same file loaded TIMES times more into
//                                         the same window: the resident size after each, which
//                                         stays that of one text when the earlier ones are given
//                                         back, and the time of each load
//   file_window_bench save FILE OUT       the file loaded (untimed), then saved under OUT through
//                                         the file window's save (the new file written beside,
//                                         flushed, put in place, the folder flushed)
//   file_window_bench memory BYTES        takes BYTES of memory, writes every page of it and
//                                         gives it back. memory_ms: the time that took, what
//                                         holding a text of that size costs at the least. Run
//                                         just before a load, it leaves memory the load reuses.
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "bench/BenchProcess.h"
#include "editor/FileWindow.h"
#include "main/resources/EditorResources.h"
#include "pm/core/Observers.h"
#include "pm/pm.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();

using bench::kilobytes;
using bench::kScreenHeight;
using bench::kScreenWidth;

double msSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - processStart).count();
}

[[noreturn]] void fail(const std::string& why) {
    bench::fail("file_window_bench", why);
}

void installScreen(bool sdl) {
    bench::installScreen("file_window_bench", sdl);
}

// The editor program as far as one file goes: its main window is the file window.
class BenchApplication : public Application {
  public:
    explicit BenchApplication(std::string fileName)
        : Application("Quorvane"), fileName_(std::move(fileName)) {}
    void initMainWindow() override {
        auto* window = makeObject<FileWindow>(nullptr, "Quorvane", fileName_.c_str());
        if (window != nullptr) window->setPlacement(0, 0, kScreenWidth, kScreenHeight);
        mainWindow_ = window;
    }
    FileWindow* window() const { return static_cast<FileWindow*>(mainWindow()); }

  private:
    std::string fileName_;
};

// Notes the first paint of the editor.
class PaintWatch : public pm::core::Observer {
  public:
    void delivering(const pm::core::DeliveredMessage& message) override {
        if (message.msg == WM_PAINT && message.hwnd == editor) editorPainted = true;
    }
    HWND editor = 0;
    bool editorPainted = false;
};

struct Opened {
    std::unique_ptr<BenchApplication> app;
    double firstPageMs = -1;
    double loadedMs = -1;
};

// The program's message loop until the load ends; the first page is on the screen once the loop,
// after painting the editor, comes to its timers (they come after painting and presenting) or
// finds nothing left to do.
Opened open(const std::string& path) {
    Opened opened;
    opened.app = std::make_unique<BenchApplication>(path);
    registerEditorResources(Application::programModule);
    PaintWatch watch;
    pm::core::addObserver(&watch);
    opened.app->start();
    FileWindow* window = opened.app->window();
    if (window == nullptr || window->editor() == nullptr) fail("no file window");
    watch.editor = window->editor()->handle();
    const HAB hab = WinQueryAnchorBlock(window->handle());
    QMSG message;
    for (;;) {
        const bool got = WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE) != FALSE;
        if (opened.firstPageMs < 0 && watch.editorPainted && (!got || message.msg == WM_TIMER))
            opened.firstPageMs = msSinceStart();
        if (!window->isLoading() && opened.loadedMs < 0) opened.loadedMs = msSinceStart();
        if (opened.loadedMs >= 0 && opened.firstPageMs >= 0) break;
        if (!got && !WinGetMsg(hab, &message, 0, 0, 0)) fail("the loop ended");
        WinDispatchMsg(hab, &message);
    }
    pm::core::removeObserver(&watch);
    if (window->lastFileError() != FileError::none) fail("the load failed: " + path);
    return opened;
}

[[noreturn]] void openCommand(bool sdl, const std::string& path) {
    installScreen(sdl);
    Opened opened = open(path);
    std::printf("first_page_ms=%.1f\nloaded_ms=%.1f\n", opened.firstPageMs, opened.loadedMs);
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void loadCommand(const std::string& path) {
    installScreen(false);
    const long baseline = kilobytes("VmRSS:");
    const Clock::time_point began = Clock::now();
    Opened opened = open(path);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    std::printf("load_ms=%.1f\nlength=%ld\n", ms,
                long(WinQueryWindowTextLength(opened.app->window()->editor()->handle())));
    std::printf("baseline_kb=%ld\npeak_kb=%ld\n", baseline, kilobytes("VmHWM:"));
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void reloadCommand(const std::string& path, int times) {
    installScreen(false);
    std::printf("baseline_kb=%ld\n", kilobytes("VmRSS:"));
    Opened opened = open(path);
    std::printf("rss_kb_0=%ld\n", kilobytes("VmRSS:"));
    FileWindow* window = opened.app->window();
    for (int load = 1; load <= times; ++load) {
        const Clock::time_point began = Clock::now();
        if (!window->loadFile()) fail("the load failed: " + path);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        std::printf("load_ms_%d=%.1f\nrss_kb_%d=%ld\n", load, ms, load, kilobytes("VmRSS:"));
    }
    std::printf("peak_kb=%ld\n", kilobytes("VmHWM:"));
    std::fflush(stdout);
    std::_Exit(0);
}

[[noreturn]] void saveCommand(const std::string& path, const std::string& out) {
    installScreen(false);
    Opened opened = open(path);
    FileWindow* window = opened.app->window();
    window->setFileName(out.c_str());
    const Clock::time_point began = Clock::now();
    const bool written = window->writeFile();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    if (!written) fail("the save failed: " + out);
    std::printf("save_ms=%.1f\npeak_kb=%ld\n", ms, kilobytes("VmHWM:"));
    std::fflush(stdout);
    std::_Exit(0);
}

// Pages the virtual machines we run on have not handed out lately cost a slow first touch; pages
// a process gave back a moment ago do not. Huge pages, as the text's own blocks ask for.
[[noreturn]] void memoryCommand(size_t bytes) {
    const Clock::time_point began = Clock::now();
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) fail("no memory");
    madvise(block, bytes, MADV_HUGEPAGE);
    auto* bytesOf = static_cast<volatile char*>(block);
    for (size_t at = 0; at < bytes; at += 4096) bytesOf[at] = 1;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    munmap(block, bytes);
    std::printf("memory_ms=%.1f\n", ms);
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool sdl = false;
    if (!args.empty() && args[0] == "--sdl") {
        sdl = true;
        args.erase(args.begin());
    }
    if (args.size() == 2 && args[0] == "open") openCommand(sdl, args[1]);
    if (args.size() == 2 && args[0] == "load" && !sdl) loadCommand(args[1]);
    if (args.size() == 3 && args[0] == "reload" && !sdl) reloadCommand(args[1], std::stoi(args[2]));
    if (args.size() == 3 && args[0] == "save" && !sdl) saveCommand(args[1], args[2]);
    if (args.size() == 2 && args[0] == "memory" && !sdl) memoryCommand(std::stoull(args[1]));
    std::fprintf(stderr,
                 "usage: file_window_bench [--sdl] open FILE\n"
                 "       file_window_bench load FILE\n"
                 "       file_window_bench reload FILE TIMES\n"
                 "       file_window_bench save FILE OUT\n"
                 "       file_window_bench memory BYTES\n");
    return 2;
}
