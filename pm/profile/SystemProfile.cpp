/*
 * Supplies the system profile's entries, either from the file named by QUORVANE_PROFILE or, when
 * that is unset or empty, from the print scheduler's destinations. The choice is made anew on each
 * call of entries(), which holds one mutex over both paths and their caches. Callers share
 * constant data: a refresh replaces the cached pointer, so entries already handed out stay
 * unchanged. The scheduler is asked on a detached thread, whose late answer a later call can pick
 * up.
 */
#include "pm/profile/SystemProfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "pm/base/CodePage850.h"
#include "pm/profile/ProfileFile.h"

namespace pm::profile {

namespace {

using pm::base::CodePage850;

constexpr std::string_view kSpooler = "PM_SPOOLER";
constexpr std::string_view kPrinters = "PM_SPOOLER_PRINTER";
constexpr std::string_view kDefaultPrinter = "PRINTER";
constexpr std::string_view kPdfPrinter = "PDF";
constexpr std::string_view kPdfDescription = "PDF;PDF.PDF file;;";

// The caller's wait is shorter than the question's own limit. If the answer takes 2 s, the first
// call returns after 0.7 s with the PDF printer alone, that result is kept for 5 s, and the next
// call after that finds the answer ready.
constexpr auto kSchedulerWait = std::chrono::milliseconds(700);
constexpr auto kSchedulerLimit = std::chrono::seconds(3);
constexpr auto kSchedulerAnswerKept = std::chrono::seconds(5);

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The description's fields are separated by ';', which a model name must not bring in.
std::string descriptionOf(const std::string& name, const PrintDestination& destination) {
    std::string model = CodePage850::fromUtf8(destination.makeAndModel);
    std::replace(model.begin(), model.end(), ';', ',');
    return name + ";CUPS." + model + ";" + name + ";;";
}

void reportMistakes(const std::string& path, const std::vector<std::string>& mistakes) {
    for (const std::string& mistake : mistakes) {
        std::cerr << "quorvane: profile file " << path << ", " << mistake << "; line skipped\n";
    }
}

}  // namespace

bool SystemProfile::FileVersion::operator==(const FileVersion& other) const {
    return path == other.path && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

SystemProfile& SystemProfile::instance() {
    static SystemProfile profile;
    return profile;
}

std::shared_ptr<const ProfileData> SystemProfile::entries() {
    const std::string path = environment("QUORVANE_PROFILE");
    std::lock_guard lock(mutex_);
    return path.empty() ? fromPrintScheduler() : fromFile(path);
}

ProfileData SystemProfile::printerEntries(const std::vector<PrintDestination>& destinations) {
    ProfileData data;
    // Stays the PDF printer when no listed destination is marked as default; if several are, the
    // last one wins.
    std::string defaultPrinter(kPdfPrinter);
    for (const PrintDestination& destination : destinations) {
        const std::string name = CodePage850::fromUtf8(destination.name);
        // The built-in printer keeps its name; a destination of that name is not shown.
        if (name == kPdfPrinter) continue;
        data.set(kPrinters, name, descriptionOf(name, destination));
        if (destination.isDefault) defaultPrinter = name;
    }
    data.set(kPrinters, kPdfPrinter, std::string(kPdfDescription));
    data.set(kSpooler, kDefaultPrinter, defaultPrinter + ";");
    return data;
}

std::shared_ptr<const ProfileData> SystemProfile::fromFile(const std::string& path) {
    FileVersion version{path};
    struct stat status {};
    // Taken before the file is read: a change in between leaves the older version on record, so
    // the next call sees a difference and reads again. A missing file keeps the initial values, so
    // its failure is reported once, not on each call.
    if (stat(path.c_str(), &status) == 0) {
        version.modified = status.st_mtim;
        version.size = status.st_size;
    }
    if (fileEntries_ && version == fileVersion_) return fileEntries_;

    std::string failure;
    const std::optional<std::string> text = ProfileFile::read(path, failure);
    std::vector<std::string> mistakes;
    ProfileData data;
    if (text) {
        data = ProfileFile::parse(*text, mistakes);
        reportMistakes(path, mistakes);
    } else {
        std::cerr << "quorvane: profile file " << path << " cannot be read (" << failure
                  << "); the profile is empty\n";
    }
    fileVersion_ = version;
    fileEntries_ = std::make_shared<const ProfileData>(std::move(data));
    return fileEntries_;
}

void SystemProfile::startAskingScheduler(const std::string& server) {
    std::promise<std::vector<PrintDestination>> answer;
    // The future must be taken before the promise moves into the thread. Replacing an earlier
    // future does not block, since it comes from a promise and not from std::async.
    schedulerAnswer_ = answer.get_future().share();
    schedulerAnswerServer_ = server;
    // Nobody waits for the thread: an answer nobody wants any more is dropped with it.
    std::thread([server, answer = std::move(answer)]() mutable {
        // Works only on the thread's own copies, so it needs no lock.
        answer.set_value(PrintScheduler::destinations(server, kSchedulerLimit));
    }).detach();
}

std::shared_ptr<const ProfileData> SystemProfile::fromPrintScheduler() {
    const std::string server = environment("CUPS_SERVER");
    const bool fresh = schedulerEntries_ && server == schedulerServer_ &&
                       Clock::now() - schedulerAsked_ < kSchedulerAnswerKept;
    if (fresh) return schedulerEntries_;
    // A question still open for the same server is waited for again instead of starting a second
    // thread.
    if (!schedulerAnswer_.valid() || schedulerAnswerServer_ != server) {
        startAskingScheduler(server);
    }
    std::vector<PrintDestination> destinations;
    if (schedulerAnswer_.wait_for(kSchedulerWait) == std::future_status::ready) {
        destinations = schedulerAnswer_.get();
        // Clearing the used answer makes the next refresh ask anew; after a timeout it stays, to
        // be collected later.
        schedulerAnswer_ = {};
    }
    schedulerEntries_ = std::make_shared<const ProfileData>(printerEntries(destinations));
    schedulerServer_ = server;
    schedulerAsked_ = Clock::now();
    return schedulerEntries_;
}

}  // namespace pm::profile
