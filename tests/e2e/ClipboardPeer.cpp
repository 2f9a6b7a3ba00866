// Another X program, as the end-to-end tests need it beside the ones X ships. Usage:
//   clipboard_peer vanished-requestor
//       asks the clipboard's owner for its text on behalf of a window that no longer exists, as
//       a program that quits right after asking does; prints "ASKED window=0xID".
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

int askForAGoneWindow(Display* display) {
    Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Window owner = XGetSelectionOwner(display, clipboard);
    if (owner == None) {
        std::fprintf(stderr, "nobody owns the clipboard\n");
        return 1;
    }
    // An id of this connection's own that it no longer uses: certainly no window now.
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent event{};
    XSelectionRequestEvent& request = event.xselectionrequest;
    request.type = SelectionRequest;
    request.owner = owner;
    request.requestor = gone;
    request.selection = clipboard;
    request.target = utf8;
    request.property = utf8;
    request.time = CurrentTime;
    XSendEvent(display, owner, False, NoEventMask, &event);
    XSync(display, False);
    std::printf("ASKED window=0x%lx\n", gone);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "vanished-requestor") != 0) {
        std::fprintf(stderr, "usage: clipboard_peer vanished-requestor\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int status = askForAGoneWindow(display);
    XCloseDisplay(display);
    return status;
}
