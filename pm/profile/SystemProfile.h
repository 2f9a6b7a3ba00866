// Where the system profile's entries come from. With QUORVANE_PROFILE set, the profile file it
// names holds them all. Otherwise the printers are the print scheduler's destinations and the
// built-in PDF printer:
//
//   PM_SPOOLER / PRINTER         "D;" for the scheduler's default destination D, else "PDF;"
//   PM_SPOOLER_PRINTER / D       "D;CUPS.M;D;;" with M the destination's make and model
//   PM_SPOOLER_PRINTER / PDF     "PDF;PDF.PDF file;;"
//
// The scheduler's answer is kept a few seconds, so that the handful of queries that show one
// dialog ask it once and agree. The scheduler is asked on a thread of its own: a query waits for
// it less than a second and otherwise answers with the PDF printer alone; a late answer serves
// the queries after that. A file is read again whenever it changes.
#pragma once

#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "pm/profile/PrintScheduler.h"
#include "pm/profile/ProfileData.h"

namespace pm::profile {

class SystemProfile {
  public:
    static SystemProfile& instance();

    std::shared_ptr<const ProfileData> entries();

    // The printer entries for these destinations (UTF-8), the PDF printer included.
    static ProfileData printerEntries(const std::vector<PrintDestination>& destinations);

  private:
    using Clock = std::chrono::steady_clock;

    std::shared_ptr<const ProfileData> fromFile(const std::string& path);
    std::shared_ptr<const ProfileData> fromPrintScheduler();
    void startAskingScheduler(const std::string& server);

    std::mutex mutex_;

    struct FileVersion {
        std::string path;
        std::timespec modified{};
        long long size = -1;
        bool operator==(const FileVersion& other) const;
    };
    FileVersion fileVersion_;
    std::shared_ptr<const ProfileData> fileEntries_;

    std::string schedulerServer_;  // CUPS_SERVER when the scheduler was asked
    Clock::time_point schedulerAsked_;
    std::shared_ptr<const ProfileData> schedulerEntries_;
    std::shared_future<std::vector<PrintDestination>> schedulerAnswer_;
    std::string schedulerAnswerServer_;
};

}  // namespace pm::profile
