// The X errors the program's connections got. Xlib's own handler ends the process on any error,
// which would take the user's unsaved text with it; with this log installed an error is kept
// here, written once to the error output, and the request that caused it simply fails.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct _XDisplay;

namespace pm::display {

class XErrorLog {
  public:
    struct Entry {
        const _XDisplay* display = nullptr;  // the connection whose request failed
        unsigned long serial = 0;            // that request's sequence number
        int errorCode = 0;                   // BadWindow, BadLength, ...
        int requestCode = 0;                 // the failed request's major opcode
        unsigned long resource = 0;          // the window, atom or other id it named
        std::string description;             // the error as Xlib words it
    };

    // Makes this log Xlib's error handler for every connection of the process; calling it again
    // does no harm. Must follow the start of SDL's video, which installs a handler of its own.
    static void install();

    // The latest errors, oldest first (a bounded number of them).
    static std::vector<Entry> entries();
    // Whether the connection got an error for a request at or after the serial.
    static bool failedSince(const _XDisplay* display, unsigned long serial);
};

}  // namespace pm::display
