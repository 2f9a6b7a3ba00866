#include "pm/display/XErrorLog.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <deque>

namespace pm::display {

namespace {

constexpr std::size_t kKept = 64;

std::mutex logMutex;
std::deque<XErrorLog::Entry> kept;

// The handler runs inside Xlib, where no request on the failing connection may be made; the
// message text comes from Xlib's local tables.
int recordError(Display* display, XErrorEvent* error) {
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    XErrorLog::Entry entry{display,           error->serial, error->error_code, error->request_code,
                           error->resourceid, text};
    std::fprintf(stderr, "Quorvane: X error %s (request %d, id 0x%lx)\n", text, error->request_code,
                 error->resourceid);
    std::lock_guard lock(logMutex);
    kept.push_back(std::move(entry));
    if (kept.size() > kKept) kept.pop_front();
    return 0;
}

}  // namespace

void XErrorLog::install() {
    XSetErrorHandler(recordError);
}

std::vector<XErrorLog::Entry> XErrorLog::entries() {
    std::lock_guard lock(logMutex);
    return {kept.begin(), kept.end()};
}

bool XErrorLog::failedSince(const _XDisplay* display, unsigned long serial) {
    std::lock_guard lock(logMutex);
    for (const Entry& entry : kept) {
        if (entry.display == display && entry.serial >= serial) return true;
    }
    return false;
}

}  // namespace pm::display
