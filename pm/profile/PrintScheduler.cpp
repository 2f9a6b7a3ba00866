#include "pm/profile/PrintScheduler.h"

#include <cups/cups.h>

#include <memory>

namespace pm::profile {

namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};

// Waits in short steps, so that every request gives up soon after the common deadline: the
// library goes on with further requests after one has failed.
constexpr double kWaitStepSeconds = 0.05;

int waitUntilDeadline(http_t* /*http*/, void* deadline) {
    return std::chrono::steady_clock::now() <
           *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

struct Connection {
    std::unique_ptr<http_t, HttpClose> http;
    std::chrono::steady_clock::time_point deadline;
};

// Connecting and asking share the time limit.
void connect(Connection& connection, const std::string& server, std::chrono::milliseconds limit) {
    connection.deadline = std::chrono::steady_clock::now() + limit;
    // The library keeps the server it found first on each thread; naming it, or having the
    // library look again, follows changes of CUPS_SERVER.
    cupsSetServer(server.empty() ? nullptr : server.c_str());
    int cancel = 0;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                int(limit.count()), &cancel);
    if (http) httpSetTimeout(http, kWaitStepSeconds, waitUntilDeadline, &connection.deadline);
    connection.http.reset(http);
}

}  // namespace

std::vector<PrintDestination> PrintScheduler::destinations(const std::string& server,
                                                           std::chrono::milliseconds limit) {
    Connection connection;
    connect(connection, server, limit);
    if (!connection.http) return {};
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(connection.http.get(), &dests);
    std::vector<PrintDestination> found;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) continue;
        const char* model = cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
        found.push_back({dest.name, model ? model : "", dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    return found;
}

}  // namespace pm::profile
