// What a desktop does to a program's window through its window manager, for the end-to-end tests.
// Usage:
//   window_manager_peer running
//       exits 0 once a window manager runs on the display (it names itself on the root window
//       as window managers do), 1 if none does within ten seconds.
//   window_manager_peer close WINDOW
//       asks the window manager to close the window (a decimal or 0x id), as a task bar's Close
//       does; the manager passes the request on to the window's program.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool managerRuns(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                    AnyPropertyType, &type, &format, &count, &left, &data);
    bool named = status == Success && count == 1 && format == 32;
    if (data) XFree(data);
    return named;
}

int waitForManager(Display* display) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!managerRuns(display)) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "no window manager runs\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

int askToClose(Display* display, Window window) {
    XEvent event{};
    XClientMessageEvent& message = event.xclient;
    message.type = ClientMessage;
    message.window = window;
    message.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    message.format = 32;
    message.data.l[0] = CurrentTime;
    message.data.l[1] = 2;  // the request comes from a pager or task bar
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: window_manager_peer running | close WINDOW\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool running = argc == 2 && std::strcmp(argv[1], "running") == 0;
    bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    if (!running && !close) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int status = running ? waitForManager(display)
                         : askToClose(display, Window(std::strtoul(argv[2], nullptr, 0)));
    XCloseDisplay(display);
    return status;
}
