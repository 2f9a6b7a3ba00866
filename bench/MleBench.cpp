// Measures the multi-line editor window on large files, through its messages only: what
// run-mle-bench.sh compares with dd, cp and vim, and with the same figures on a 1 KB text. Each
// command prints "name=value" lines that the script reads. The editor fills a headless
// 1920 x 1080 screen, or with --sdl the real display (the script runs it under Xvfb).
//
//   mle_bench [--sdl] first-page FILE  what opening a file costs, for timing the whole process:
//                                      the window made, the file imported, its first page
//                                      painted and presented, then the process ends at once
//   mle_bench [--sdl] import FILE      16 KB chunks through MLM_SETIMPORTEXPORT / MLM_IMPORT
//   mle_bench [--sdl] export FILE OUT  16 KB chunks through MLM_EXPORT, written to OUT
//   mle_bench [--sdl] paint FILE [first]  jump to the last line (with "first": to line 1) and
//                                      paint the whole editor
//   mle_bench [--sdl] typing FILE      one character posted to the editor in the middle of the
//                                      text, three look-ups, and the loop run until the
//                                      repainted row is on the screen
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchProcess.h"
#include "pm/core/Desktop.h"
#include "pm/pm.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kChunk = 16384;
using bench::kilobytes;
using bench::kScreenHeight;
using bench::kScreenWidth;

// Times a stretch of work; samples are kept so that the median of many runs can be printed.
class Stopwatch {
  public:
    void start() { started_ = Clock::now(); }
    double stop(double scale = 1.0) {
        double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - started_).count() * scale;
        samples_.push_back(ms);
        return ms;
    }
    double median() {
        std::nth_element(samples_.begin(), samples_.begin() + samples_.size() / 2, samples_.end());
        return samples_[samples_.size() / 2];
    }

  private:
    Clock::time_point started_;
    std::vector<double> samples_;
};

[[noreturn]] void fail(const std::string& why) {
    bench::fail("mle_bench", why);
}

enum class Screen { Headless, Sdl };

void installScreen(Screen screen) {
    bench::installScreen("mle_bench", screen == Screen::Sdl);
}

// One editor filling the screen, as the editor window's client does.
class Editor {
  public:
    explicit Editor(Screen screen) {
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        installScreen(screen);
        pm::core::Desktop::ensureSized();
        hwnd_ = WinCreateWindow(HWND_DESKTOP, WC_MLE, "", WS_VISIBLE | MLS_VSCROLL | MLS_HSCROLL, 0,
                                0, pm::display::backend().screenWidth(),
                                pm::display::backend().screenHeight(), 0, HWND_TOP, 1, nullptr,
                                nullptr);
        if (!hwnd_) fail("no editor window");
        WinSetFocus(HWND_DESKTOP, hwnd_);
        send(MLM_SETTEXTLIMIT, MPFROMLONG(ULONG(-1)));
    }
    ~Editor() {
        WinDestroyWindow(hwnd_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    LONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return LONG(LONGFROMMR(WinSendMsg(hwnd_, msg, mp1, mp2)));
    }
    HWND hwnd() const { return hwnd_; }

    // Loads the file as the file window does; answers the milliseconds it took.
    double load(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) fail("cannot open " + path);
        std::vector<char> buffer(kChunk);
        Stopwatch watch;
        watch.start();
        WinSetWindowText(hwnd_, "");
        send(MLM_SETIMPORTEXPORT, buffer.data(), MPFROMLONG(kChunk));
        send(MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
        IPT point = -1;
        send(MLM_DISABLEREFRESH);
        for (;;) {
            ssize_t got = read(fd, buffer.data(), buffer.size());
            if (got < 0) fail("cannot read " + path);
            if (got == 0) break;
            if (send(MLM_IMPORT, &point, MPFROMLONG(ULONG(got))) != got) fail("import refused");
        }
        send(MLM_ENABLEREFRESH);
        double elapsed = watch.stop();
        close(fd);
        send(MLM_SETCHANGED, MPFROMLONG(FALSE));
        send(MLM_RESETUNDO);
        send(MLM_SETSEL, nullptr, nullptr);
        return elapsed;
    }

    // Paints whatever waits to be painted, without presenting it.
    void paint() { WinUpdateWindow(hwnd_); }

    // Dispatches what is waiting, as the program's message loop does, until the loop would sleep:
    // by then every window is painted and what changed is presented on the screen.
    void runUntilIdle() {
        QMSG message;
        while (WinPeekMsg(hab_, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab_, &message);
    }

  private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
    HWND hwnd_ = 0;
};

// Everything a person waits for when opening the file, from the start of the process: the editor
// made, the file imported, the first page painted and on the screen. The process ends right there,
// without tearing anything down, so that a timer outside it stops with the page shown.
[[noreturn]] void firstPageCommand(Screen screen, const std::string& path) {
    Editor editor(screen);
    editor.load(path);
    editor.runUntilIdle();
    std::printf("lines=%d\n", editor.send(MLM_QUERYLINECOUNT));
    std::fflush(stdout);
    std::_Exit(0);
}

void importCommand(Screen screen, const std::string& path) {
    Editor editor(screen);
    long baseline = kilobytes("VmRSS:");
    double elapsed = editor.load(path);
    std::printf("import_ms=%.1f\nlines=%d\nlength=%d\n", elapsed, editor.send(MLM_QUERYLINECOUNT),
                editor.send(MLM_QUERYTEXTLENGTH));
    std::printf("baseline_kb=%ld\npeak_kb=%ld\n", baseline, kilobytes("VmHWM:"));
}

void exportCommand(Screen screen, const std::string& path, const std::string& outPath) {
    Editor editor(screen);
    editor.load(path);
    std::vector<char> buffer(kChunk);
    int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot create " + outPath);
    Stopwatch watch;
    watch.start();
    editor.send(MLM_SETIMPORTEXPORT, buffer.data(), MPFROMLONG(kChunk));
    editor.send(MLM_FORMAT, MPFROMLONG(MLFIE_CFTEXT));
    IPT point = 0;
    for (;;) {
        ULONG count = kChunk;
        LONG n = editor.send(MLM_EXPORT, &point, &count);
        if (n <= 0) break;
        if (write(fd, buffer.data(), size_t(n)) != n) fail("cannot write " + outPath);
    }
    if (close(fd) != 0) fail("cannot close " + outPath);
    std::printf("export_ms=%.1f\n", watch.stop());
}

// Each run moves the view away and back (untimed), then times the jump and one full paint.
void paintCommand(Screen screen, const std::string& path, bool atFirstLine) {
    Editor editor(screen);
    editor.load(path);
    editor.paint();
    LONG length = editor.send(MLM_QUERYTEXTLENGTH);
    LONG target = atFirstLine ? 0 : length;
    LONG away = atFirstLine ? length : 0;
    Stopwatch watch;
    for (int run = 0; run < 200; ++run) {
        editor.send(MLM_SETSEL, MPFROMLONG(ULONG(away)), MPFROMLONG(ULONG(away)));
        editor.paint();
        watch.start();
        editor.send(MLM_SETSEL, MPFROMLONG(ULONG(target)), MPFROMLONG(ULONG(target)));
        WinInvalidateRect(editor.hwnd(), nullptr, TRUE);
        editor.paint();
        watch.stop();
    }
    LONG top = editor.send(MLM_LINEFROMCHAR, MPFROMLONG(ULONG(editor.send(MLM_QUERYFIRSTCHAR))));
    std::printf("paint_ms=%.3f\ntop_line=%d\nlines=%d\n", watch.median(), top,
                editor.send(MLM_QUERYLINECOUNT));
}

// One character posted to the editor in the middle of the text, as a key arrives, then the
// look-ups the printout and the edit menu make, and the loop run until the repainted row is
// presented: the time from one key to the next that a typist can see. Each batch is undone
// afterwards (untimed) so that the text keeps its size.
void typingCommand(Screen screen, const std::string& path) {
    Editor editor(screen);
    editor.load(path);
    LONG middle = editor.send(MLM_QUERYTEXTLENGTH) / 2;
    editor.send(MLM_SETSEL, MPFROMLONG(ULONG(middle)), MPFROMLONG(ULONG(middle)));
    editor.runUntilIdle();
    constexpr int kPerBatch = 100;
    Stopwatch watch;
    long checksum = 0;
    for (int batch = 0; batch < 200; ++batch) {
        watch.start();
        for (int i = 0; i < kPerBatch; ++i) {
            WinPostMsg(editor.hwnd(), WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', 0));
            editor.runUntilIdle();
            LONG lines = editor.send(MLM_QUERYLINECOUNT);
            LONG line = editor.send(MLM_LINEFROMCHAR, MPFROMLONG(ULONG(-1)));
            checksum += lines + line + editor.send(MLM_CHARFROMLINE, MPFROMLONG(ULONG(line)));
        }
        watch.stop(1e6 / kPerBatch);
        editor.send(MLM_UNDO);
        editor.send(MLM_SETSEL, MPFROMLONG(ULONG(middle)), MPFROMLONG(ULONG(middle)));
        editor.runUntilIdle();
    }
    std::printf("typing_ns=%.1f\nchecksum=%ld\n", watch.median(), checksum);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Screen screen = Screen::Headless;
    if (!args.empty() && args[0] == "--sdl") {
        screen = Screen::Sdl;
        args.erase(args.begin());
    }
    if (args.size() == 2 && args[0] == "first-page") {
        firstPageCommand(screen, args[1]);
    } else if (args.size() == 2 && args[0] == "import") {
        importCommand(screen, args[1]);
    } else if (args.size() == 3 && args[0] == "export") {
        exportCommand(screen, args[1], args[2]);
    } else if ((args.size() == 2 || args.size() == 3) && args[0] == "paint") {
        paintCommand(screen, args[1], args.size() == 3 && args[2] == "first");
    } else if (args.size() == 2 && args[0] == "typing") {
        typingCommand(screen, args[1]);
    } else {
        fail("unknown command; see the comment at the top of MleBench.cpp");
    }
    return 0;
}
