// A CUPS destination, reached through libcups on a connection of the calling thread's own (the
// print thread has its own), to the scheduler that CUPS_SERVER or the client configuration
// names. Texts arrive in code page 850 and go to CUPS as UTF-8.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace pm::dev {

class CupsQueue {
  public:
    explicit CupsQueue(std::string destination) : destination_(std::move(destination)) {}

    // The destination's default media ("iso_a4_210x297mm"), none when CUPS does not answer or
    // names none.
    std::optional<std::string> defaultMedia() const;

    // Hands a PDF document to the destination and follows the job until the scheduler has sent
    // it to the printer. False when the scheduler cannot be reached or refuses the job, or the
    // job is aborted, cancelled or stopped, or the printer stops before the job is done; such a
    // job is cancelled, so that it cannot come out later as a surprise. A job still queued or
    // printing after the wait is taken as handed over.
    bool print(std::string_view title, std::string_view pdf, const std::string& media) const;

    // How long print follows a job.
    static constexpr std::chrono::seconds jobWait{60};

  private:
    enum class Outcome { Done, Failed, Waiting };
    struct Connection;
    bool submit(Connection& http, const std::string& title, std::string_view pdf,
                const std::string& media, int& job) const;
    Outcome outcome(Connection& http, int job) const;
    bool follow(Connection& http, int job) const;

    std::string destination_;
};

}  // namespace pm::dev
