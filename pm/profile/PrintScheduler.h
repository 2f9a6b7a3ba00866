// The printers of the print scheduler (CUPS), asked with a time limit, so that a silent scheduler
// never keeps a caller for ever.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace pm::profile {

struct PrintDestination {
    std::string name;          // UTF-8, as the scheduler spells it
    std::string makeAndModel;  // UTF-8; empty when the scheduler does not say
    bool isDefault = false;
};

class PrintScheduler {
  public:
    // The destinations of the scheduler at `server` ("host", "host:port" or a socket path; empty
    // for the one CUPS_SERVER or the system names), instances of a destination left out; none
    // when no scheduler answers. The library waits in steps of a second, so the limit bounds the
    // time only to about a second per request.
    static std::vector<PrintDestination> destinations(const std::string& server,
                                                      std::chrono::milliseconds limit);
};

}  // namespace pm::profile
