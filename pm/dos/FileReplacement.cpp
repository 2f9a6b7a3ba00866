#include "pm/dos/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>

namespace pm::dos {

namespace {

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links from the last name on, as the system does on open, so that the link
// itself stays and the file it leads to gets the new content. A link to a file that does not
// exist yet leads to where that file will be made.
std::optional<std::string> finalTarget(std::string path, int& error) {
    // The system's own limit on links followed in one name.
    constexpr int kMostLinks = 40;
    for (int followed = 0; followed <= kMostLinks; ++followed) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT) return path;  // no link, or nothing there yet
            error = errno;
            return std::nullopt;
        }
        if (size_t(length) == sizeof link) {
            error = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string leadsTo(link, size_t(length));
        path = leadsTo.front() == '/' ? leadsTo : folderOf(path) + "/" + leadsTo;
    }
    error = ELOOP;
    return std::nullopt;
}

// A name of a few bytes, whatever the length of the file's own name, unique among the files a
// process makes at once; one that exists already is skipped.
std::string temporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    char name[48];
    std::snprintf(name, sizeof name, "/.qv%x-%x.save", unsigned(getpid()), counter++);
    return folder + name;
}

int flushFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return errno;
    const int error = fsync(descriptor) == 0 ? 0 : errno;
    close(descriptor);
    return error;
}

// Root may give a file to anyone; others keep at least the group when they belong to it. What
// may not be kept is left as the new file has it.
void keepOwner(int descriptor, const struct stat& old) {
    if (fchown(descriptor, old.st_uid, old.st_gid) == 0) return;
    (void)!fchown(descriptor, uid_t(-1), old.st_gid);
}

}  // namespace

FileReplacement::Made FileReplacement::create(const std::string& path) {
    int error = 0;
    const std::optional<std::string> target = finalTarget(path, error);
    if (!target) return {nullptr, -1, error};

    struct stat old {};
    const bool exists = stat(target->c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return {nullptr, -1, errno};
    if (exists && S_ISDIR(old.st_mode)) return {nullptr, -1, EISDIR};
    // The folder's permission must never stand in for the file's: a file of another user in a
    // shared folder would be replaced by one of ours.
    if (exists && faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
        return {nullptr, -1, errno};
    }

    // The old file's content may be private: the new file is the owner's alone until it takes
    // the old one's permissions.
    const mode_t permissions = exists ? 0600 : 0666;
    const std::string folder = folderOf(*target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporaryName(folder);
        const int descriptor = open(
            temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, permissions);
        if (descriptor >= 0) {
            std::unique_ptr<FileReplacement> made(
                new FileReplacement(*target, std::move(temporary)));
            return {std::move(made), descriptor, 0};
        }
        if (errno != EEXIST) return {nullptr, -1, errno};
    }
    return {nullptr, -1, EEXIST};
}

FileReplacement::~FileReplacement() {
    if (!committed_) unlink(temporary_.c_str());
}

void FileReplacement::wrote(int descriptor, size_t bytes) {
    notWrittenBack_ += bytes;
    if (notWrittenBack_ < kWritebackStep) return;
    notWrittenBack_ = 0;
    // Only a start: pages already on their way are skipped, and a failure here is found again by
    // the flush at commit, which reports it.
    (void)sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int FileReplacement::commit(int descriptor) {
    if (committed_) return EINVAL;
    struct stat old {};
    if (stat(target_.c_str(), &old) == 0) {
        keepOwner(descriptor, old);
        // After the owner: a change of owner clears the set-user and set-group bits.
        if (fchmod(descriptor, old.st_mode & 07777) != 0) return errno;
    } else if (errno != ENOENT) {
        return errno;
    }
    // Content and permissions are on the disk before the name points at them.
    if (fsync(descriptor) != 0) return errno;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return errno;
    committed_ = true;
    return flushFolder(folderOf(target_));
}

}  // namespace pm::dos
