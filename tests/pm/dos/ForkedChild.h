// Runs a check in a forked child process, for what must not touch the test process itself: a
// lowered file size limit, or another user's identity. The child answers through a pipe: "" for
// success, "skip: ..." when the check cannot be made here, else what went wrong.
#pragma once

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace pm::testing {

inline std::string inForkedChild(const std::function<std::string()>& check) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        const std::string answer = check();
        (void)!write(channel[1], answer.data(), answer.size());
        _exit(0);
    }
    close(channel[1]);
    std::string reply;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child process died";
    return reply;
}

// The nobody account: a user that owns none of the test's files.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

// In a child, becomes a user other than the owner of the test's files. Root, whom permission
// bits do not stop, becomes nobody; any other user stays who it is, since the permission bits
// that a test takes away then stop it already. Answers "" or why not.
inline std::string becomeAnotherUser() {
    if (geteuid() != 0) return "";
    if (setgroups(0, nullptr) != 0 || setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
        setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
        return "skip: cannot become another user (" + std::string(strerror(errno)) + ")";
    }
    return "";
}

// In a child, makes every write that would take a file past `bytes` fail, as a full disk does.
inline void limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace pm::testing
