/*
 * Serves and fetches the X CLIPBOARD selection on a thread with its own X connection. Callers
 * queue a Request under mutex_ and write a byte to a pipe; run() takes the queue, handles X events
 * and sleeps in poll() on the connection and the pipe. Setting text and asking whether there is
 * any block until complete() marks the request done, while a fetch reports through its
 * ClipboardFetch. Once the thread runs, only it uses the display, owned_, transfers_ and fetch_,
 * so these need no lock; the destructor joins it before closing anything. Large texts go in INCR
 * chunks.
 */
#include "pm/display/X11Clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "pm/display/XErrorLog.h"

namespace pm::display {

namespace {

// How long an owner may keep a paste waiting for its next sign of life, and how long a requestor
// may take to ask for the next chunk of a large text.
constexpr auto kOwnerPatience = std::chrono::seconds(3);
constexpr auto kRequestorPatience = std::chrono::seconds(5);
// The program's own calls wait at most this long for the clipboard's thread; it answers sooner
// unless the X server itself has stopped.
constexpr auto kLongestCall = std::chrono::seconds(10);
// Caps a chunk at 1 MiB even where the server would accept a larger request.
constexpr std::size_t kLargestChunk = 1 << 20;

constexpr const char* kOwnerSilent = ClipboardFetch::ownerSilent;
constexpr const char* kDisplaySilent = "The display did not answer.";
constexpr const char* kTooLarge = ClipboardFetch::tooLarge;
constexpr const char* kUnreadable = "The clipboard's text could not be read.";

// A selection's STRING is Latin-1; characters beyond it are offered as '?'.
std::string latin1FromUtf8(const std::string& utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 2 && lead >= 0xC2 && i + 1 < utf8.size()) {
            latin1.push_back(char(((lead & 0x03) << 6) | (utf8[i + 1] & 0x3F)));
        } else {
            latin1.push_back(length == 1 ? char(lead) : '?');
        }
        i += std::min(length, utf8.size() - i);
    }
    return latin1;
}

// Bytes from 0x80 up become two: 0xE9 gives 0xC3 0xA9. The result can therefore be up to twice as
// long as the input.
std::string utf8FromLatin1(const std::string& latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() + latin1.size() / 8);
    for (char c : latin1) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else {
            utf8.push_back(char(0xC0 | (byte >> 6)));
            utf8.push_back(char(0x80 | (byte & 0x3F)));
        }
    }
    return utf8;
}

// The largest chunk one request can carry, with room for the request's own fields.
std::size_t chunkBytesFor(Display* display) {
    // Both limits count units of four bytes, and the extended one is 0 where the server lacks big
    // requests, hence the maximum. A limit of 65535 units gives 65535 * 4 - 1024 = 261116 bytes.
    long units = std::max(XExtendedMaxRequestSize(display), XMaxRequestSize(display));
    return std::min(kLargestChunk, std::size_t(units) * 4 - 1024);
}

}  // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::open(std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot connect to the X server for the clipboard";
        return nullptr;
    }
    int wake[2];
    // Neither end blocks: the thread can drain the pipe until it is empty, and a caller never
    // hangs on a full one.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        XCloseDisplay(display);
        error = "cannot set up the clipboard";
        return nullptr;
    }
    XWindow window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    // The order here must match the fields of Atoms, which are filled by position below.
    const char* names[] = {"CLIPBOARD", "UTF8_STRING", "TARGETS", "TEXT", "INCR", "QUORVANE_PASTE"};
    Atom atoms[std::size(names)];
    XInternAtoms(display, const_cast<char**>(names), int(std::size(names)), False, atoms);
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(
        display, window, {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5]}, wake[0],
        wake[1]));
}

// The thread starts inside the initialisation, and members are initialised in the order the class
// declares them, whatever this list says. Everything run() uses must therefore be declared before
// thread_.
X11Clipboard::X11Clipboard(Display* display, XWindow window, const Atoms& atoms, int wakeRead,
                           int wakeWrite)
    : display_(display),
      window_(window),
      atoms_(atoms),
      wakeRead_(wakeRead),
      wakeWrite_(wakeWrite),
      chunkBytes_(chunkBytesFor(display)),
      thread_([this] { run(); }) {}

// Leaving never waits for another program: transfers still going are dropped.
X11Clipboard::~X11Clipboard() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wakeThread();
    // The thread uses the display and the pipe until it ends, so both may only be closed after the
    // join.
    thread_.join();
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    close(wakeRead_);
    close(wakeWrite_);
}

// ---- The program's side ----------------------------------------------------------------------

bool X11Clipboard::setText(std::string utf8, std::string& failure) {
    // The request is shared with the clipboard's thread, so it stays alive there even when this
    // call stops waiting for it.
    auto request = std::make_shared<Request>();
    request->kind = Request::Own;
    request->text = std::make_shared<const std::string>(std::move(utf8));
    if (!submit(request)) {
        failure = kDisplaySilent;
        return false;
    }
    failure = request->failure;
    return request->succeeded;
}

// Returns at once, with the outcome delivered later through the returned object. The callback for
// giving up only wakes the thread, which then drops the paste itself, because fetch_ belongs to
// that thread.
std::shared_ptr<ClipboardFetch> X11Clipboard::fetchText(std::size_t largestText) {
    auto request = std::make_shared<Request>();
    request->kind = Request::Fetch;
    request->fetch = std::make_shared<ClipboardFetch>();
    request->largestText = largestText;
    request->fetch->whenGivenUp([this] { wakeThread(); });
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    wakeThread();
    return request->fetch;
}

bool X11Clipboard::hasText() {
    auto request = std::make_shared<Request>();
    request->kind = Request::QueryOwner;
    return submit(request) && request->succeeded && !request->result.empty();
}

// False when the clipboard's thread did not answer in time; the request is then still its own.
bool X11Clipboard::submit(const std::shared_ptr<Request>& request) {
    std::unique_lock lock(mutex_);
    requests_.push_back(request);
    wakeThread();
    // The wait releases the mutex, which the thread needs to take the request. All callers share
    // one condition variable, so each checks its own request's flag.
    return answered_.wait_for(lock, kLongestCall, [&] { return request->done; });
}

// A failed write can be ignored: when the pipe is full, the bytes already in it wake the thread
// just as well.
void X11Clipboard::wakeThread() {
    [[maybe_unused]] auto written = write(wakeWrite_, "x", 1);
}

// The outcome is stored under the mutex before done is set, so a caller that sees done also sees
// the rest. It must not be called with mutex_ held.
void X11Clipboard::complete(Request& request, bool succeeded, std::string failure) {
    std::lock_guard lock(mutex_);
    request.succeeded = succeeded;
    request.failure = std::move(failure);
    request.done = true;
    answered_.notify_all();
}

// ---- The clipboard's thread ------------------------------------------------------------------

void X11Clipboard::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        // This comes before the queue is looked at, so that a request held up behind an abandoned
        // paste is taken in the same pass.
        dropGivenUpFetch();
        takeRequests();
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
        }
        // Deadlines are checked after the events, so an answer that has already arrived renews or
        // ends its wait before it can be counted as late.
        expireDeadlines();
        // poll() does not send what Xlib has buffered; without the flush the other side might
        // never see the requests it is expected to answer.
        XFlush(display_);
        waitForWork();
    }
    // Whoever still waits for a paste or an answer is told of the failure before the thread ends.
    if (fetch_) finishFetch(false, kOwnerSilent);
    for (const auto& request : requests_) {
        if (request->fetch) request->fetch->fail(kDisplaySilent);
        complete(*request, false, kDisplaySilent);
    }
}

// Sleeps until the X server sends something, a call arrives or the nearest deadline passes.
void X11Clipboard::waitForWork() {
    // Calls that wait for a reply can read events into Xlib's own queue. The socket then no longer
    // shows them as readable, and poll() would sleep although there is work.
    if (XEventsQueued(display_, QueuedAlready) > 0) return;
    std::optional<Clock::time_point> deadline;
    if (fetch_) deadline = fetch_->deadline;
    for (const Transfer& transfer : transfers_) {
        if (!deadline || transfer.deadline < *deadline) deadline = transfer.deadline;
    }
    int timeoutMs = -1;
    if (deadline) {
        // Rounding up matters: with 0.4 ms left, rounding down would give a timeout of 0 and make
        // the loop spin until the deadline. A deadline already past is held at 0, since a negative
        // timeout means no limit.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
        timeoutMs = int(std::max<long long>(0, left.count()));
    }
    pollfd watched[] = {{ConnectionNumber(display_), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    poll(watched, 2, timeoutMs);
    char drained[64];
    while (read(wakeRead_, drained, sizeof drained) > 0) {
    }
}

// One paste at a time: calls that come meanwhile wait for it.
void X11Clipboard::takeRequests() {
    while (!fetch_) {
        std::shared_ptr<Request> request;
        {
            // The lock covers only the queue. It must be released before carryOut(), which can
            // reach complete() and take the same mutex.
            std::lock_guard lock(mutex_);
            if (requests_.empty()) return;
            request = requests_.front();
            requests_.pop_front();
        }
        carryOut(request);
    }
}

// Own and QueryOwner are finished before this returns. A Fetch never reaches complete() from here,
// since its caller does not wait for done but watches the ClipboardFetch.
void X11Clipboard::carryOut(const std::shared_ptr<Request>& request) {
    switch (request->kind) {
        case Request::Own:
            own(*request);
            break;
        case Request::Fetch:
            startFetch(*request);
            break;
        case Request::QueryOwner: {
            XWindow owner = XGetSelectionOwner(display_, atoms_.clipboard);
            // Another program's ownership counts as text without asking what it holds, so a later
            // fetch may still come back empty. For the program's own clipboard the text itself
            // decides.
            bool text = owner != None && (owner != window_ || (owned_ && !owned_->empty()));
            // The result must be set before complete(), which lets the waiting caller go on and
            // read it.
            request->result = text ? "1" : "";
            complete(*request, true);
            break;
        }
    }
}

void X11Clipboard::own(Request& request) {
    owned_ = request.text;
    // The Latin-1 form was made from the previous text; ownedAsLatin1() builds it anew when
    // someone asks.
    ownedLatin1_.reset();
    XSetSelectionOwner(display_, atoms_.clipboard, window_, CurrentTime);
    // Setting the owner brings no reply, so asking for the owner is the only way to learn whether
    // it took effect.
    if (XGetSelectionOwner(display_, atoms_.clipboard) != window_) {
        owned_.reset();
        complete(request, false, "The display did not give the clipboard to the program.");
        return;
    }
    complete(request, true);
}

void X11Clipboard::startFetch(const Request& request) {
    // A fetch given up while still queued never reaches another program.
    if (request.fetch->givenUp()) return;
    XWindow owner = XGetSelectionOwner(display_, atoms_.clipboard);
    if (owner == None || owner == window_) {
        // The program's own text needs no trip through the X server.
        std::string text = owner != None && owned_ ? *owned_ : std::string();
        // The size limit holds for the program's own text too. With no owner at all the text is
        // empty and the fetch succeeds.
        if (text.size() > request.largestText) {
            request.fetch->fail(kTooLarge);
        } else {
            request.fetch->succeed(std::move(text));
        }
        return;
    }
    // Each paste gets a window of its own, so what a slow owner sends for a dropped paste cannot
    // be taken for the next one's data. Property events are selected before the conversion is
    // requested, so that no chunk goes unnoticed.
    XWindow window =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
    // What is pasted arrives as property changes on this window.
    XSelectInput(display_, window, PropertyChangeMask);
    // UTF-8 is asked for first; selectionArrived() changes the target to STRING if the owner
    // refuses. The deadline is for the first answer and is renewed as the owner goes on.
    fetch_ = Fetch{request.fetch,
                   request.largestText,
                   window,
                   atoms_.utf8String,
                   false,
                   {},
                   Clock::now() + kOwnerPatience};
    XConvertSelection(display_, atoms_.clipboard, atoms_.utf8String, atoms_.pasteProperty, window,
                      CurrentTime);
}

// Nobody waits for the text any longer: what the owner still sends goes nowhere.
void X11Clipboard::dropGivenUpFetch() {
    // This uses endFetch() and not finishFetch(), so the fetch that was given up is told neither
    // success nor failure.
    if (fetch_ && fetch_->out->givenUp()) endFetch();
}

void X11Clipboard::expireDeadlines() {
    Clock::time_point now = Clock::now();
    if (fetch_ && now >= fetch_->deadline) finishFetch(false, kOwnerSilent);
    // The requestors are gathered first because dropTransfers() erases from the list being walked.
    // One late transfer ends all those of its requestor; if a requestor is listed twice, the
    // second call finds nothing to do.
    std::vector<XWindow> abandoned;
    for (const Transfer& transfer : transfers_) {
        if (now >= transfer.deadline) abandoned.push_back(transfer.requestor);
    }
    for (XWindow requestor : abandoned) dropTransfers(requestor);
}

void X11Clipboard::handle(const XEvent& event) {
    switch (event.type) {
        case SelectionRequest:
            answerRequest(event);
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == atoms_.clipboard) {
                owned_.reset();
                ownedLatin1_.reset();
            }
            break;
        case SelectionNotify:
            selectionArrived(event);
            break;
        case PropertyNotify:
            // On the paste window a new value is data from the owner, while the deletions there
            // come from our own reading and are ignored. On other windows a deletion means the
            // requestor has taken a chunk and wants the next.
            if (isFetchWindow(event.xproperty.window)) {
                if (event.xproperty.atom == atoms_.pasteProperty &&
                    event.xproperty.state == PropertyNewValue) {
                    chunkArrived();
                }
            } else if (event.xproperty.state == PropertyDelete) {
                sendNextChunk(event.xproperty.window, event.xproperty.atom);
            }
            break;
        // This arrives for requestors because sendText() selects structure events on their
        // windows.
        case DestroyNotify:
            dropTransfers(event.xdestroywindow.window);
            break;
        default:
            break;
    }
}

// ---- Serving other programs ------------------------------------------------------------------

void X11Clipboard::answerRequest(const XEvent& event) {
    const XSelectionRequestEvent& request = event.xselectionrequest;
    // Old clients name no property and expect the answer in one named after the target.
    Atom property = request.property == None ? request.target : request.property;
    // The reply starts as a refusal, which a property of None stands for, and names the property
    // only once convert() has written it.
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // The serial number is noted before anything is written to the requestor, so that the check
    // after XSync() covers each request made for this answer.
    unsigned long firstRequest = NextRequest(display_);
    if (owned_ && request.selection == atoms_.clipboard &&
        convert(request.requestor, property, request.target)) {
        reply.property = property;
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    // A requestor that is already gone leaves errors behind, not a transfer waiting for it.
    XSync(display_, False);
    if (XErrorLog::failedSince(display_, firstRequest)) dropTransfers(request.requestor);
}

// True means the property has been written or a chunked transfer has begun. The caller must make
// sure that owned_ is set. Targets handled here must also be listed in the TARGETS answer, or
// requestors will not know to ask for them.
bool X11Clipboard::convert(XWindow requestor, XAtom property, XAtom target) {
    if (target == atoms_.targets) {
        const Atom offered[] = {atoms_.targets, atoms_.utf8String, atoms_.text, XA_STRING};
        XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), int(std::size(offered)));
        return true;
    }
    // TEXT leaves the encoding to the owner, so the property's type tells the requestor that it
    // received UTF-8.
    if (target == atoms_.utf8String || target == atoms_.text) {
        sendText(requestor, property, atoms_.utf8String, owned_);
        return true;
    }
    if (target == XA_STRING) {
        sendText(requestor, property, XA_STRING, ownedAsLatin1());
        return true;
    }
    return false;
}

X11Clipboard::Text X11Clipboard::ownedAsLatin1() {
    if (!ownedLatin1_) ownedLatin1_ = std::make_shared<const std::string>(latin1FromUtf8(*owned_));
    return ownedLatin1_;
}

// A text larger than one request goes in chunks: the property first says INCR with the size,
// and each time the requestor deletes the property the next chunk replaces it, an empty one last.
void X11Clipboard::sendText(XWindow requestor, XAtom property, XAtom type, Text data) {
    if (data->size() <= chunkBytes_) {
        XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        return;
    }
    // Events must be selected before the INCR property is written; otherwise a quick requestor
    // could delete it unnoticed and the transfer would stall.
    XSelectInput(display_, requestor, PropertyChangeMask | StructureNotifyMask);
    long size = long(std::min<std::size_t>(data->size(), LONG_MAX));
    XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    // The transfer shares the text and so keeps the old one alive and unchanged if the clipboard
    // gets a new text meanwhile. With chunks of 261116 bytes, a text of 600000 goes as 261116,
    // 261116, 77768 and finally 0.
    transfers_.push_back(
        {requestor, property, type, std::move(data), 0, Clock::now() + kRequestorPatience});
}

void X11Clipboard::sendNextChunk(XWindow requestor, XAtom property) {
    auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    });
    // Deletions of properties without a transfer end here, such as when a requestor clears away a
    // text sent in one piece.
    if (transfer == transfers_.end()) return;
    // Once everything is sent this is 0, and the write below becomes the empty chunk that marks
    // the end.
    std::size_t size = std::min(chunkBytes_, transfer->data->size() - transfer->sent);
    XChangeProperty(display_, requestor, property, transfer->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer->data->data() + transfer->sent),
                    int(size));
    transfer->sent += size;
    transfer->deadline = Clock::now() + kRequestorPatience;
    if (size > 0) return;
    // The empty chunk ends it.
    transfers_.erase(transfer);
    // The event selection belongs to the window, not to one transfer, so it stays while another
    // transfer to the same requestor is going.
    bool more = std::any_of(transfers_.begin(), transfers_.end(),
                            [&](const Transfer& t) { return t.requestor == requestor; });
    if (!more) XSelectInput(display_, requestor, NoEventMask);
}

void X11Clipboard::dropTransfers(XWindow requestor) {
    auto dropped =
        std::erase_if(transfers_, [&](const Transfer& t) { return t.requestor == requestor; });
    if (dropped > 0) XSelectInput(display_, requestor, NoEventMask);
}

// ---- Pasting another program's text ----------------------------------------------------------

void X11Clipboard::selectionArrived(const XEvent& event) {
    const XSelectionEvent& answer = event.xselection;
    if (!isFetchWindow(answer.requestor) || answer.selection != atoms_.clipboard) return;
    if (answer.property == None) {
        // An owner without UTF-8 may still have Latin-1; one with neither has no text.
        if (fetch_->target == atoms_.utf8String) {
            // The target is also what makes finishFetch() convert the data from Latin-1.
            fetch_->target = XA_STRING;
            fetch_->deadline = Clock::now() + kOwnerPatience;
            XConvertSelection(display_, atoms_.clipboard, XA_STRING, atoms_.pasteProperty,
                              fetch_->window, CurrentTime);
        } else {
            finishFetch(true);
        }
        return;
    }
    Atom type = None;
    std::string data;
    // On false the paste has already been ended and fetch_ is empty, so nothing here may touch it
    // again. The same holds when takeData() returns false.
    if (!readProperty(type, data)) return;
    if (type == atoms_.incr) {
        // Deleting the property, done by reading it, asks the owner for the first chunk.
        fetch_->incremental = true;
        fetch_->deadline = Clock::now() + kOwnerPatience;
        return;
    }
    if (takeData(std::move(data))) finishFetch(true);
}

void X11Clipboard::chunkArrived() {
    // The owner's first write to the property, whether a whole text or the INCR notice, raises an
    // event as well. It is left for selectionArrived(); reading it here would delete it too early.
    if (!fetch_->incremental) return;
    Atom type = None;
    std::string chunk;
    if (!readProperty(type, chunk)) return;
    if (chunk.empty()) {
        finishFetch(true);
        return;
    }
    if (!takeData(std::move(chunk))) return;
    // Each chunk renews the wait, so a long paste may take far longer in total than one deadline
    // allows.
    fetch_->deadline = Clock::now() + kOwnerPatience;
}

// Reads the whole paste property and deletes it; a property that cannot be read, or that alone
// is larger than the paste may be, ends the paste.
bool X11Clipboard::readProperty(XAtom& type, std::string& data) {
    // Offsets and lengths count units of four bytes, so one read brings up to 4 MiB. The server
    // deletes the property only with the read that leaves nothing over, so earlier parts do not
    // disturb it.
    constexpr long kLongsPerRead = 1 << 20;
    for (long offset = 0;;) {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* bytes = nullptr;
        if (XGetWindowProperty(display_, fetch_->window, atoms_.pasteProperty, offset,
                               kLongsPerRead, True, AnyPropertyType, &actualType, &format, &count,
                               &after, &bytes) != Success) {
            finishFetch(false, kUnreadable);
            return false;
        }
        type = actualType;
        // Xlib hands 32-bit items over as longs; only an INCR size comes so, and it is not needed.
        if (format == 8) data.append(reinterpret_cast<const char*>(bytes), count);
        if (bytes) XFree(bytes);
        if (format != 8 || after == 0) return true;
        // The size still unread is counted in, so a text that is too large is refused before the
        // rest is copied. The property is then still there and has to be deleted explicitly.
        if (fetch_->data.size() + data.size() + after > fetch_->largestText) {
            XDeleteProperty(display_, fetch_->window, atoms_.pasteProperty);
            finishFetch(false, kTooLarge);
            return false;
        }
        // The count is in bytes here: a full read of 4194304 moves the offset by 1048576 units.
        offset += long(count / 4);
    }
}

// Adds what came to the text; false, with the paste ended, when the text grows too large.
bool X11Clipboard::takeData(std::string chunk) {
    // Every addition passes this check, so the text held never exceeds the limit and the
    // subtraction cannot wrap. With a limit of 100 and 70 held, 30 more are taken and 31 end the
    // paste.
    if (chunk.size() > fetch_->largestText - fetch_->data.size()) {
        finishFetch(false, kTooLarge);
        return false;
    }
    if (fetch_->data.empty()) {
        fetch_->data = std::move(chunk);
    } else {
        fetch_->data += chunk;
    }
    return true;
}

void X11Clipboard::finishFetch(bool succeeded, std::string failure) {
    // The receiver and the text are taken out first, because endFetch() destroys everything in
    // fetch_.
    std::shared_ptr<ClipboardFetch> out = fetch_->out;
    std::string text;
    if (succeeded) {
        text = fetch_->target == XA_STRING ? utf8FromLatin1(fetch_->data) : std::move(fetch_->data);
        // Conversion can push a text over the limit that takeData() let pass: 60 accented Latin-1
        // letters fit into 100 bytes but become 120 in UTF-8.
        if (text.size() > fetch_->largestText) {
            succeeded = false;
            failure = kTooLarge;
        }
    }
    // The paste is cleared away before the outcome is reported, so whoever receives it finds no
    // paste still in progress.
    endFetch();
    if (succeeded) {
        out->succeed(std::move(text));
    } else {
        out->fail(std::move(failure));
    }
}

// Requires a running paste. Destroying the window also discards its property, along with anything
// in it that was not read.
void X11Clipboard::endFetch() {
    XDestroyWindow(display_, fetch_->window);
    fetch_.reset();
}

}  // namespace pm::display
