// What the whole-process benchmark programs share: their figures of the process itself, how they
// give up, and the screen they draw on (headless, or the real display the script starts).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "pm/display/HeadlessBackend.h"
#include "pm/display/SdlBackend.h"

namespace bench {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

// A size line of /proc/self/status ("VmRSS:", "VmHWM:"), in kilobytes; 0 when it is missing.
inline long kilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    }
    return 0;
}

[[noreturn]] inline void fail(const char* program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    std::exit(2);
}

inline void installScreen(const char* program, bool realDisplay) {
    if (!realDisplay) {
        pm::display::installBackend(
            std::make_unique<pm::display::HeadlessBackend>(kScreenWidth, kScreenHeight));
        return;
    }
    std::string error;
    auto display = pm::display::SdlBackend::open(error);
    if (!display) fail(program, error);
    pm::display::installBackend(std::move(display));
}

}  // namespace bench
