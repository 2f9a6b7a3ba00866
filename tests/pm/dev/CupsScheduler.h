// A CUPS scheduler of the test's own: cupsd in the foreground with its configuration, spool,
// logs and backends in a private folder, listening only on a socket there. Its queues are
// backend scripts that print into files of that folder, or fail. Tests point libcups at it with
// CUPS_SERVER.
#pragma once

#include <grp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/pm/dev/PrintFixture.h"

// POSIX leaves this declaration to the program. start() hands it to posix_spawn, so cupsd inherits
// the test's environment.
extern char** environ;

namespace pm::testing {

// The constructor does all the work, and whyNot_ carries its outcome: empty when cupsd answered,
// otherwise the reason it did not. A caller can thus skip its test where cupsd is missing.
class CupsScheduler {
  public:
    struct Queue {
        std::string name;
        // configure() puts "#!/bin/sh" before it and a newline after it.
        std::string backend;  // the shell script's body after its first line
        // Pasted directly before the closing Printer tag, so a text that is not empty must end
        // with a newline.
        std::string options;  // further printers.conf lines
    };

    static constexpr const char* cupsd = "/usr/sbin/cupsd";
    // A backend for a queue named Capture: it writes each job into the file its device URI names.
    static constexpr const char* captureBackend =
        "[ $# -eq 0 ] && { echo 'direct Capture \"Unknown\" \"Capture\"'; exit 0; }\n"
        "out=\"${DEVICE_URI#Capture:}\"\n"
        "if [ -n \"$6\" ]; then cat \"$6\" > \"$out\"; else cat > \"$out\"; fi";

    explicit CupsScheduler(const std::vector<Queue>& queues) : folder_("quorvane-cupsd") {
        if (!std::filesystem::exists(cupsd)) {
            whyNot_ = std::string(cupsd) + " is not installed";
            return;
        }
        // cupsd reads these files as it starts, so they must be complete before start().
        configure(queues);
        start();
    }
    // The wait matters as much as the signal: folder_ is removed after this body, when cupsd must
    // no longer write there. A pid_ of 0 must not reach kill(), which would signal the test's
    // whole process group.
    ~CupsScheduler() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Tells how the start ended; it does not look at the process again.
    bool running() const { return whyNot_.empty(); }
    const std::string& whyNot() const { return whyNot_; }
    // Both the Listen line and accepts() use this path, which must fit into sockaddr_un with its
    // null.
    std::filesystem::path socket() const { return folder_.path() / "cups.sock"; }
    // Where the queue named prints to.
    std::filesystem::path output(const std::string& queue) const {
        return folder_.path() / "out" / (queue + ".pdf");
    }

  private:
    std::filesystem::path at(const char* name) const { return folder_.path() / name; }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step.
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    // getgrgid() gives null for a group id without an entry, and then "root" is used.
    static std::string systemGroup() {
        const group* own = getgrgid(getgid());
        return own ? own->gr_name : "root";
    }

    void configure(const std::vector<Queue>& queues) {
        for (const char* dir :
             {"conf", "spool", "spool/tmp", "cache", "state", "log", "out", "bin", "bin/backend"}) {
            std::filesystem::create_directories(at(dir));
        }
        // ServerBin can name just one folder. Linking the system's other program folders into the
        // private one leaves bin/backend as a real folder for the test's scripts alone.
        for (const char* dir : {"daemon", "filter", "cgi-bin", "monitor", "notifier"}) {
            std::error_code ignored;
            std::filesystem::create_directory_symlink(std::filesystem::path("/usr/lib/cups") / dir,
                                                      at("bin") / dir, ignored);
        }
        const std::string root = folder_.path().string();
        write(at("conf/cups-files.conf"),
              "ServerRoot " + root + "/conf\nRequestRoot " + root + "/spool\nTempDir " + root +
                  "/spool/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                  "/state\nServerBin " + root + "/bin\nAccessLog " + root +
                  "/log/access_log\nErrorLog " + root + "/log/error_log\nPageLog " + root +
                  "/log/page_log\nSystemGroup " + systemGroup() + "\nSandboxing Relaxed\n");
        write(at("conf/cupsd.conf"), "Listen " + socket().string() +
                                         "\nLogLevel debug\nBrowsing No\nWebInterface No\n"
                                         "DefaultAuthType None\n<Location />\nOrder allow,deny\n"
                                         "Allow all\n</Location>\n");
        std::string printers;
        int id = 1;
        for (const Queue& queue : queues) {
            // cupsd finds a backend by the scheme of the device URI, so script and scheme share
            // the queue's name. A queue Capture gets the URI "Capture:", then the path of
            // out/Capture.pdf; captureBackend strips the scheme and writes to the rest.
            const auto script = at("bin/backend") / queue.name;
            write(script, "#!/bin/sh\n" + queue.backend + "\n");
            // Only the owner may run it: cupsd then runs it as the owner, who may write here.
            std::filesystem::permissions(script, std::filesystem::perms::owner_all);
            printers += "<Printer " + queue.name + ">\nPrinterId " + std::to_string(id++) +
                        "\nInfo " + queue.name + "\nMakeModel Test " + queue.name + "\nDeviceURI " +
                        queue.name + ":" + output(queue.name).string() +
                        "\nState Idle\nAccepting Yes\nShared No\nErrorPolicy abort-job\n" +
                        queue.options + "</Printer>\n";
        }
        write(at("conf/printers.conf"), printers);
    }

    void start() {
        const std::string conf = at("conf/cupsd.conf").string();
        const std::string files = at("conf/cups-files.conf").string();
        // With -f cupsd stays in the foreground as a direct child, so pid_ is the scheduler itself
        // and can be waited for.
        std::vector<std::string> args{cupsd, "-f", "-c", conf, "-s", files};
        std::vector<char*> argv;
        // The pointers lead into the strings of args, which must not change from here until the
        // spawn.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, cupsd, nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
            whyNot_ = "cupsd could not be started";
            return;
        }
        // Up to 15 seconds at 50 ms a turn, about 300 tries at most.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline) {
            if (accepts()) return;
            // The exited child is reaped here. Clearing pid_ keeps the destructor from signalling
            // a number the system may have given to another process.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Reached at the deadline or after an early exit. After the deadline pid_ is still set,
        // and the destructor ends the process.
        whyNot_ = "cupsd did not come up: " + readFile(at("log/error_log")).substr(0, 2000);
    }

    // A connection that succeeds proves that cupsd listens; the socket's file alone would not.
    bool accepts() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socket().string();
        if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const bool connected =
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return connected;
    }

    TempFolder folder_;
    pid_t pid_ = 0;
    std::string whyNot_;
};

}  // namespace pm::testing
