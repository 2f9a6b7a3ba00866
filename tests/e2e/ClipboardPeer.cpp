// Another X program, as the end-to-end tests need it beside the ones X ships. Usage:
//   clipboard_peer vanished-requestor
//       asks the clipboard's owner for its text on behalf of a window that no longer exists, as
//       a program that quits right after asking does; prints "ASKED window=0xID".
//   clipboard_peer incremental-owner CHUNKS INTERVAL_MS [vanish]
//       owns the clipboard and hands its text over in chunks of 64 KB (lines of 63 'x' and an
//       LF), one each INTERVAL_MS after the requestor took the one before: CHUNKS of them, or
//       without end for 0. With "vanish" it quits after the last chunk instead of ending the
//       text. Prints "OWNING", then "SENT N" after each chunk, "ENDED N" after the end of a text,
//       and "STOPPED N" when the requestor gave up (its window went, or it stopped taking
//       chunks for five seconds).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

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

bool requestorGone = false;

int noteRequestorGone(Display*, XErrorEvent*) {
    requestorGone = true;
    return 0;
}

void say(const char* what, int chunks) {
    std::printf("%s %d\n", what, chunks);
    std::fflush(stdout);
}

class IncrementalOwner {
  public:
    IncrementalOwner(Display* display, int chunks, int intervalMs, bool vanish)
        : display_(display), chunks_(chunks), interval_(intervalMs), vanish_(vanish) {
        clipboard_ = XInternAtom(display, "CLIPBOARD", False);
        utf8_ = XInternAtom(display, "UTF8_STRING", False);
        targets_ = XInternAtom(display, "TARGETS", False);
        incr_ = XInternAtom(display, "INCR", False);
        std::string line(63, 'x');
        line += '\n';
        for (int i = 0; i < 1024; ++i) chunk_ += line;
    }

    int run() {
        Window window =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, clipboard_, window, CurrentTime);
        if (XGetSelectionOwner(display_, clipboard_) != window) {
            std::fprintf(stderr, "cannot own the clipboard\n");
            return 1;
        }
        XSetErrorHandler(noteRequestorGone);
        std::printf("OWNING\n");
        std::fflush(stdout);
        for (;;) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == SelectionRequest) answer(event.xselectionrequest);
        }
    }

  private:
    void answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property;
        if (request.target == targets_) {
            Atom offered[] = {targets_, utf8_};
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(offered), 2);
        } else if (request.target == utf8_) {
            XSelectInput(display_, request.requestor, PropertyChangeMask);
            long size = long(chunk_.size()) * (chunks_ > 0 ? chunks_ : 1);
            XChangeProperty(display_, request.requestor, request.property, incr_, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
        } else {
            reply.property = None;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&reply));
        XSync(display_, False);
        if (request.target == utf8_) transfer(request.requestor, request.property);
    }

    // Each chunk follows the requestor's deleting the one before.
    void transfer(Window requestor, Atom property) {
        requestorGone = false;
        for (int sent = 0;; ++sent) {
            if (!waitForDelete(requestor, property)) {
                say("STOPPED", sent);
                return;
            }
            bool last = chunks_ > 0 && sent == chunks_;
            if (last && vanish_) {
                say("VANISHING", sent);
                std::exit(0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(interval_));
            const int size = last ? 0 : int(chunk_.size());
            XChangeProperty(display_, requestor, property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(chunk_.data()), size);
            XSync(display_, False);
            if (requestorGone) {
                say("STOPPED", sent);
                return;
            }
            if (last) {
                XSelectInput(display_, requestor, NoEventMask);
                say("ENDED", sent);
                return;
            }
            say("SENT", sent + 1);
        }
    }

    bool waitForDelete(Window requestor, Atom property) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                const XPropertyEvent& change = event.xproperty;
                if (event.type == PropertyNotify && change.window == requestor &&
                    change.atom == property && change.state == PropertyDelete) {
                    return true;
                }
            }
            if (requestorGone) return false;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, int(left.count()));
            // A window that is gone answers the next request with an error.
            XGetSelectionOwner(display_, clipboard_);
            XWindowAttributes attributes;
            XGetWindowAttributes(display_, requestor, &attributes);
            XSync(display_, False);
        }
    }

    Display* display_;
    int chunks_;
    int interval_;
    bool vanish_;
    Atom clipboard_, utf8_, targets_, incr_;
    std::string chunk_;
};

int usage() {
    std::fprintf(stderr,
                 "usage: clipboard_peer vanished-requestor\n"
                 "       clipboard_peer incremental-owner CHUNKS INTERVAL_MS [vanish]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    bool vanishedRequestor = std::strcmp(argv[1], "vanished-requestor") == 0 && argc == 2;
    bool incrementalOwner = std::strcmp(argv[1], "incremental-owner") == 0 &&
                            (argc == 4 || (argc == 5 && std::strcmp(argv[4], "vanish") == 0));
    if (!vanishedRequestor && !incrementalOwner) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int status =
        vanishedRequestor
            ? askForAGoneWindow(display)
            : IncrementalOwner(display, std::atoi(argv[2]), std::atoi(argv[3]), argc == 5).run();
    XCloseDisplay(display);
    return status;
}
