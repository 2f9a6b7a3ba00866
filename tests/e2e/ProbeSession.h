// What the window-level probes share: the SDL display, the window system on the main thread,
// and commands read from standard input on another thread and posted to the probe's window, the
// way a program's other threads talk to its windows. "mark N" arrives as WM_PROBE_MARK with N,
// "quit" (or the end of the input) closes the window, any other line goes to the probe's own
// command function.
#pragma once

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "pm/display/SdlBackend.h"
#include "pm/pm.h"

namespace e2e {

constexpr ULONG WM_PROBE_MARK = WM_USER + 1;

inline void log(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ProbeSession {
  public:
    // False, with the reason on standard error, when there is no display to show windows on.
    bool open() {
        std::string error;
        auto screen = pm::display::SdlBackend::open(error);
        if (!screen) {
            std::fprintf(stderr, "cannot open the display: %s\n", error.c_str());
            return false;
        }
        pm::display::installBackend(std::move(screen));
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        return true;
    }

    HAB anchorBlock() const { return hab_; }

    // Logs "READY", then serves the window until it is closed; answers the program's exit code.
    int run(HWND window, const std::function<void(HWND, const std::string&)>& command) {
        std::thread reader([&] {
            for (std::string line; std::getline(std::cin, line) && line != "quit";) {
                if (line.rfind("mark ", 0) == 0) {
                    WinPostMsg(window, WM_PROBE_MARK, MPFROMLONG(ULONG(std::stoul(line.substr(5)))),
                               nullptr);
                } else {
                    command(window, line);
                }
            }
            WinPostMsg(window, WM_CLOSE, nullptr, nullptr);
        });
        log("READY");
        QMSG qmsg;
        while (WinGetMsg(hab_, &qmsg, 0, 0, 0)) WinDispatchMsg(hab_, &qmsg);
        reader.join();
        WinDestroyWindow(window);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
        return 0;
    }

  private:
    HAB hab_ = 0;
    HMQ hmq_ = 0;
};

}  // namespace e2e
