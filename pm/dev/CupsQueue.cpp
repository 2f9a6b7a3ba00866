/*
 * Sends a finished PDF to a CUPS destination and reads the destination's default media. Both
 * public calls open a connection of their own, which closes when they return. In print, submit
 * creates the job and sends its one document, then follow polls outcome until the job is done, has
 * failed or the wait is over. submit passes the job number back by reference even when it fails,
 * so that print can cancel a job that was created but not wholly sent.
 */
#include "pm/dev/CupsQueue.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <memory>
#include <thread>

#include "pm/base/CodePage850.h"

namespace pm::dev {

namespace {

constexpr int connectTimeoutMs = 30000;
constexpr auto pollInterval = std::chrono::milliseconds(100);

struct DestinationRelease {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestinationPtr = std::unique_ptr<cups_dest_t, DestinationRelease>;

// cupsFreeJobs needs the length of the array, so the deleter carries the count that cupsGetJobs2
// returned.
struct JobsRelease {
    int count;
    void operator()(cups_job_t* jobs) const { cupsFreeJobs(count, jobs); }
};

// The scheduler is looked up afresh for each connection, so that a change of CUPS_SERVER is
// followed by a thread that connected before.
http_t* connectToScheduler() {
    cupsSetServer(nullptr);
    // Null on failure. libcups takes a null connection as its own default one, so callers test
    // http before they use it.
    return httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                        connectTimeoutMs, nullptr);
}

}  // namespace

struct CupsQueue::Connection {
    Connection() : http(connectToScheduler()) {}
    ~Connection() {
        if (http) httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    DestinationPtr destination(const std::string& name) const {
        return DestinationPtr(cupsGetNamedDest(http, name.c_str(), nullptr));
    }

    http_t* http;
};

std::optional<std::string> CupsQueue::defaultMedia() const {
    Connection connection;
    if (!connection.http) return std::nullopt;
    const DestinationPtr dest = connection.destination(destination_);
    if (!dest) return std::nullopt;
    const char* media = cupsGetOption("media", dest->num_options, dest->options);
    // An empty value counts as no default media.
    if (!media || !*media) return std::nullopt;
    return std::string(media);
}

bool CupsQueue::print(std::string_view title, std::string_view pdf,
                      const std::string& media) const {
    Connection connection;
    if (!connection.http) return false;
    int job = 0;
    if (!submit(connection, base::CodePage850::toUtf8(title), pdf, media, job)) {
        // A positive number means the job exists although its document did not get through; with 0
        // there is nothing to cancel.
        if (job > 0) cupsCancelJob2(connection.http, destination_.c_str(), job, 0);
        return false;
    }
    if (follow(connection, job)) return true;
    cupsCancelJob2(connection.http, destination_.c_str(), job, 0);
    return false;
}

bool CupsQueue::submit(Connection& connection, const std::string& title, std::string_view pdf,
                       const std::string& media, int& job) const {
    http_t* http = connection.http;
    cups_option_t* options = nullptr;
    int count = 0;
    // Without a media name no option is sent and the choice stays with the queue. cupsAddOption
    // may move the array and returns the new count, so both are kept for cupsFreeOptions.
    if (!media.empty()) count = cupsAddOption("media", media.c_str(), count, &options);
    job = cupsCreateJob(http, destination_.c_str(), title.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0) return false;
    // The final 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the scheduler
    // is ready for the data.
    if (cupsStartDocument(http, destination_.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        return false;
    }
    if (!pdf.empty() &&
        cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE) {
        // Ends the half-sent request, since print goes on to cancel the job over the same
        // connection.
        cupsFinishDocument(http, destination_.c_str());
        return false;
    }
    return cupsFinishDocument(http, destination_.c_str()) == IPP_STATUS_OK;
}

bool CupsQueue::follow(Connection& connection, int job) const {
    // The steady clock keeps the wait at 60 seconds even if the system time is changed. With a
    // pause of 100 ms between polls, that makes 600 polls at most.
    const auto deadline = std::chrono::steady_clock::now() + jobWait;
    while (std::chrono::steady_clock::now() < deadline) {
        switch (outcome(connection, job)) {
            case Outcome::Done:
                return true;
            case Outcome::Failed:
                return false;
            case Outcome::Waiting:
                std::this_thread::sleep_for(pollInterval);
        }
    }
    return true;
}

// A job that the scheduler holds back because its printer stopped (a failing backend stops the
// printer unless the queue aborts the job) has failed as much as an aborted one.
CupsQueue::Outcome CupsQueue::outcome(Connection& connection, int job) const {
    http_t* http = connection.http;
    cups_job_t* jobs = nullptr;
    // Asks for the jobs of all users (0) and in all states, because a job that has just completed
    // must still be found.
    const int count = cupsGetJobs2(http, &jobs, destination_.c_str(), 0, CUPS_WHICHJOBS_ALL);
    if (count < 0) return Outcome::Failed;
    const std::unique_ptr<cups_job_t, JobsRelease> owned(jobs, JobsRelease{count});
    const cups_job_t* found = nullptr;
    for (int i = 0; i < count; ++i) {
        if (jobs[i].id == job) found = &jobs[i];
    }
    if (!found) return Outcome::Failed;
    switch (found->state) {
        case IPP_JSTATE_COMPLETED:
            return Outcome::Done;
        case IPP_JSTATE_ABORTED:
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_STOPPED:
            return Outcome::Failed;
        default:
            break;
    }
    // Pending, held and processing jobs get here. The destination is fetched anew on each poll, so
    // that a printer that stops during the wait is noticed.
    const DestinationPtr dest = connection.destination(destination_);
    if (!dest) return Outcome::Failed;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state && std::string_view(state) == "5") return Outcome::Failed;  // stopped
    return Outcome::Waiting;
}

}  // namespace pm::dev
