#include "pm/dos/SaveTarget.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace pm::dos {

namespace {

constexpr int kWriteFlags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isWritableKind(mode_t mode) {
    return S_ISREG(mode) || S_ISCHR(mode);
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Where the kernel found the file it opened; empty when that cannot be told.
std::string pathOfOpenFile(int descriptor) {
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    if (length <= 0 || size_t(length) == sizeof path || path[0] != '/') return {};
    return std::string(path, size_t(length));
}

}  // namespace

std::unique_ptr<SaveTarget> SaveTarget::open(const std::string& path, int& error) {
    std::unique_ptr<SaveTarget> target(new SaveTarget());
    target->name_ = nameOf(path);
    error = target->openExisting(path);
    if (error == ENOENT) error = target->openNew(path);
    if (error != 0) return nullptr;
    return target;
}

SaveTarget::~SaveTarget() {
    if (descriptor_ >= 0) close(descriptor_);
    if (folder_ >= 0) close(folder_);
}

// The type is looked at before the open as well, so that a FIFO's reader is not handed an end
// of file by an open that is then refused. Not waiting for a FIFO's reader keeps a FIFO that
// appears in between from freezing the program.
int SaveTarget::openExisting(const std::string& path) {
    struct stat before {};
    if (stat(path.c_str(), &before) == 0 && !isWritableKind(before.st_mode)) {
        return S_ISDIR(before.st_mode) ? EISDIR : ENXIO;
    }
    descriptor_ = ::open(path.c_str(), kWriteFlags);
    if (descriptor_ < 0) return errno;
    if (fstat(descriptor_, &status_) != 0) return errno;
    if (!isWritableKind(status_.st_mode)) return ENXIO;
    // A terminal or other device is written as any program writes it: waiting when it is busy.
    const int flags = fcntl(descriptor_, F_GETFL);
    if (flags < 0 || fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    if (S_ISREG(status_.st_mode)) findFolder();
    return 0;
}

// A symbolic link that leads nowhere yet is followed by the kernel, which makes its file, so that
// the kernel's rules on following links hold for it too. A name that is no link is made beside
// its folder's other files only when the save is complete.
int SaveTarget::openNew(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        descriptor_ = ::open(path.c_str(), kWriteFlags | O_CREAT, 0666);
        if (descriptor_ < 0) return errno;
        madeEmpty_ = true;
        if (fstat(descriptor_, &status_) != 0) return errno;
        findFolder();
        return folder_ >= 0 ? 0 : ENOENT;
    }
    if (!openFolder(folderOf(path), nameOf(path))) return errno;
    return 0;
}

// The folder is opened by the path the kernel reports for the file, and taken only when it really
// holds the file under that name: a folder swapped in between must not receive the new file.
void SaveTarget::findFolder() {
    const std::string path = pathOfOpenFile(descriptor_);
    if (path.empty() || !openFolder(folderOf(path), nameOf(path))) return;
    struct stat named {};
    if (fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(named, status_)) {
        return;
    }
    close(folder_);
    folder_ = -1;
}

bool SaveTarget::openFolder(const std::string& folder, const std::string& name) {
    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) return false;
    name_ = name;
    return true;
}

void SaveTarget::removeIfMadeEmpty() {
    if (!madeEmpty_ || folder_ < 0) return;
    struct stat named {};
    if (fstatat(folder_, name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameFile(named, status_) && named.st_size == 0) {
        unlinkat(folder_, name_.c_str(), 0);
    }
    madeEmpty_ = false;
}

}  // namespace pm::dos
