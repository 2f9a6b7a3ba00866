#include "pm/dos/NewFileReplacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include "pm/dos/FileAttributes.h"

namespace pm::dos {

namespace {

// The program's own temporary names: short whatever the file's name, with the process that made
// them, so that a later save can tell that one was left by a program that is gone.
constexpr const char* kTemporaryFormat = ".qv%x-%x.save";

std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    char name[48];
    std::snprintf(name, sizeof name, kTemporaryFormat, unsigned(getpid()), counter++);
    return name;
}

// The process that made a temporary of ours, none for any other name.
std::optional<pid_t> makerOf(const char* name) {
    unsigned pid = 0;
    unsigned counter = 0;
    if (std::sscanf(name, kTemporaryFormat, &pid, &counter) != 2) return std::nullopt;
    char exact[48];
    std::snprintf(exact, sizeof exact, kTemporaryFormat, pid, counter);
    if (std::strcmp(exact, name) != 0) return std::nullopt;
    return pid_t(pid);
}

bool isGone(pid_t process) {
    return process > 0 && kill(process, 0) != 0 && errno == ESRCH;
}

// Without /proc a file without a name cannot be given one.
bool mayBeUnnamed() {
    return access("/proc/self/fd", F_OK) == 0;
}

bool unnamedUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::string selfLink(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

}  // namespace

FileReplacement::Made NewFileReplacement::make(std::unique_ptr<SaveTarget>& target) {
    const int folder = target->folder();
    removeStaleTemporaries(folder);
    // The old file's content may be private: the new file is the owner's alone until it takes
    // the old one's permissions.
    const mode_t permissions = target->exists() ? 0600 : 0666;
    std::string temporary;
    int descriptor = -1;
    if (mayBeUnnamed()) {
        descriptor = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, permissions);
    }
    if (descriptor < 0 && (!mayBeUnnamed() || unnamedUnsupported(errno))) {
        descriptor = openTemporary(folder, permissions, temporary);
    }
    if (descriptor < 0) return {nullptr, -1, errno};
    if (target->exists() &&
        !FileAttributes::keep(target->descriptor(), target->status(), descriptor)) {
        close(descriptor);
        if (!temporary.empty()) unlinkat(folder, temporary.c_str(), 0);
        return {nullptr, -1, EPERM};
    }
    std::unique_ptr<FileReplacement> made(
        new NewFileReplacement(std::move(target), std::move(temporary)));
    return {std::move(made), descriptor, 0};
}

NewFileReplacement::~NewFileReplacement() {
    abandon();
}

int NewFileReplacement::commit(int descriptor) {
    if (finished_) return EINVAL;
    // After the owner: a change of owner, and writing, clear the set-user and set-group bits.
    if (target_->exists() && fchmod(descriptor, target_->status().st_mode & 07777) != 0) {
        return errno;
    }
    // Content and permissions are on the disk before the name points at them.
    if (fsync(descriptor) != 0) return errno;
    if (const int error = putInPlace(descriptor); error != 0) return error;
    finished_ = true;
    return fsync(target_->folder()) == 0 ? 0 : errno;
}

int NewFileReplacement::abandon() {
    if (finished_) return 0;
    finished_ = true;
    if (!temporary_.empty()) unlinkat(target_->folder(), temporary_.c_str(), 0);
    target_->removeIfMadeEmpty();
    return 0;
}

// A new name is taken in one step that fails when another file took it meanwhile. An old file is
// replaced through a short-lived name, since no call puts a file without a name over another.
int NewFileReplacement::putInPlace(int descriptor) {
    const int folder = target_->folder();
    const char* name = target_->name().c_str();
    if (temporary_.empty()) {
        if (!target_->exists()) {
            const std::string self = selfLink(descriptor);
            return linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
        }
        if (const int error = nameUnnamedFile(descriptor); error != 0) return error;
    }
    return renameat(folder, temporary_.c_str(), folder, name) == 0 ? 0 : errno;
}

int NewFileReplacement::nameUnnamedFile(int descriptor) {
    const std::string self = selfLink(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporaryName();
        if (linkat(AT_FDCWD, self.c_str(), target_->folder(), name.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            temporary_ = std::move(name);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int NewFileReplacement::openTemporary(int folder, mode_t permissions, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName();
        const int descriptor = openat(
            folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    errno = EEXIST;
    return -1;
}

// Only the user's own regular files are taken, and only once the process that made them is gone:
// another user's, or one still being written, is not this save's to remove.
void NewFileReplacement::removeStaleTemporaries(int folder) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (entries == nullptr) {
        close(listing);
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::optional<pid_t> maker = makerOf(entry->d_name);
        if (!maker || !isGone(*maker)) continue;
        struct stat status {};
        if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
            unlinkat(folder, entry->d_name, 0);
        }
    }
    closedir(entries);
}

}  // namespace pm::dos
