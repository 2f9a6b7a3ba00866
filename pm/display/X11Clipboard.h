// The system clipboard on X11: the CLIPBOARD selection, owned and served by the program itself,
// and read from whichever program owns it, with incremental transfers (INCR) for texts of any
// size. Offered as UTF8_STRING, TEXT and STRING (Latin-1), with TARGETS.
//
// It has its own connection to the X server, served by its own thread, so that:
// - another program's request is answered at once, whatever the window system is doing (a
//   modal loop, a long edit), and a requestor that reads slowly never holds up the user;
// - a paste waits for the owner's answer on a connection that carries nothing else, without
//   taking input events out of SDL's queue or entering SDL from inside a window procedure;
// - every transfer has a deadline: a paste whose owner stops answering fails after a few
//   seconds, and a requestor that stops reading is dropped;
// - a paste never makes the program's thread wait: it gets a ClipboardFetch to look at whenever
//   it likes, and may give it up, which stops the transfer. A paste is refused beyond a size
//   given by the caller, so an owner that never ends its text cannot fill the memory.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pm/display/ClipboardFetch.h"

struct _XDisplay;
union _XEvent;

namespace pm::display {

class X11Clipboard {
  public:
    // Connects to the display named by DISPLAY; none, with the reason in `error`, when it cannot.
    static std::unique_ptr<X11Clipboard> open(std::string& error);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Makes the program the clipboard's owner with the text; false, with the reason in `failure`,
    // when the X server did not let it.
    bool setText(std::string utf8, std::string& failure);
    // Starts taking the clipboard's text: "" when it holds none; a failure when the owner does
    // not deliver it in time or it has more than `largestText` bytes.
    std::shared_ptr<ClipboardFetch> fetchText(std::size_t largestText);
    // Whether some program (this one with a text that is not empty) owns the clipboard. Asks the
    // X server only, never the owner, so that it is quick whatever the owner does.
    bool hasText();

  private:
    using Clock = std::chrono::steady_clock;
    using Text = std::shared_ptr<const std::string>;
    using XWindow = unsigned long;  // the X types, without the X headers here
    using XAtom = unsigned long;

    // One call of the program's thread, carried out on the clipboard's thread. Both threads hold
    // it, so either may be done with it first.
    struct Request {
        enum Kind { Own, Fetch, QueryOwner } kind = Fetch;
        Text text;                              // Own: the text to offer
        std::shared_ptr<ClipboardFetch> fetch;  // Fetch: where the text goes
        std::size_t largestText = 0;            // Fetch: the most bytes taken
        bool done = false;
        bool succeeded = false;
        std::string result;  // QueryOwner: "1" when there is text
        std::string failure;
    };
    // A paste in progress: the owner's answer and, for large texts, its chunks. Each paste has
    // a window of its own to receive them, destroyed when it ends, so that what an owner still
    // sends for a paste that was given up fails at the X server instead of landing in the next.
    struct Fetch {
        std::shared_ptr<ClipboardFetch> out;
        std::size_t largestText = 0;
        XWindow window = 0;
        XAtom target = 0;
        bool incremental = false;
        std::string data;
        Clock::time_point deadline;
    };
    // A large text going to another program chunk by chunk, each after it took the one before.
    struct Transfer {
        XWindow requestor = 0;
        XAtom property = 0;
        XAtom type = 0;
        Text data;
        std::size_t sent = 0;
        Clock::time_point deadline;
    };
    struct Atoms {
        XAtom clipboard, utf8String, targets, text, incr, pasteProperty;
    };

    X11Clipboard(_XDisplay* display, XWindow window, const Atoms& atoms, int wakeRead,
                 int wakeWrite);

    bool submit(const std::shared_ptr<Request>& request);
    void complete(Request& request, bool succeeded, std::string failure = {});
    void wakeThread();

    void run();
    void waitForWork();
    void takeRequests();
    void carryOut(const std::shared_ptr<Request>& request);
    void own(Request& request);
    void startFetch(const Request& request);
    void dropGivenUpFetch();
    void expireDeadlines();

    void handle(const _XEvent& event);
    void answerRequest(const _XEvent& event);
    bool convert(XWindow requestor, XAtom property, XAtom target);
    Text ownedAsLatin1();
    void sendText(XWindow requestor, XAtom property, XAtom type, Text data);
    void sendNextChunk(XWindow requestor, XAtom property);
    void dropTransfers(XWindow requestor);
    void selectionArrived(const _XEvent& event);
    void chunkArrived();
    bool isFetchWindow(XWindow window) const { return fetch_ && fetch_->window == window; }
    bool readProperty(XAtom& type, std::string& data);
    bool takeData(std::string chunk);
    void finishFetch(bool succeeded, std::string failure = {});
    void endFetch();

    _XDisplay* const display_;
    const XWindow window_;  // owns the selection
    const Atoms atoms_;
    const int wakeRead_;
    const int wakeWrite_;
    std::size_t chunkBytes_ = 0;

    std::mutex mutex_;  // guards what the two threads share: the requests and stopping_
    std::condition_variable answered_;
    std::deque<std::shared_ptr<Request>> requests_;
    bool stopping_ = false;

    // Only the clipboard's thread touches these.
    Text owned_;
    Text ownedLatin1_;  // made once for all STRING requests, when the first comes
    std::optional<Fetch> fetch_;
    std::vector<Transfer> transfers_;
    std::thread thread_;
};

}  // namespace pm::display
