/*
 * Copies an open file whole into a uniquely named private file under the user's cache folder, and
 * can later write those bytes back into the original. make prepares the folder, copies and
 * flushes; the object it returns keeps the copy's descriptor, which restore reads from and discard
 * closes. Both directions go through copyWhole, and failures travel as errno values, with 0 for
 * success.
 */
#include "pm/dos/FileBackup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pm::dos {

namespace {

// The file's own name tells the user which file a copy belongs to; it is cut so that the number
// that makes the copy's name unique still fits the limit of a name.
constexpr size_t kLongestNamePart = 160;

// Only these errors lead to the buffered copy; others, such as a full disk, are reported as they
// are.
bool kernelCannotCopy(int error) {
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    const passwd* user = getpwuid(geteuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Makes each missing folder of `path`, private to the user.
int makeFolders(const std::string& path) {
    // Starting at 1 skips the root slash: "/a/b" makes "/a", then "/a/b" when no slash is left and
    // substr takes the whole path.
    for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) return 0;
    }
}

// Between file systems the kernel may refuse to copy by itself; the bytes then pass through here.
int copyThroughBuffer(int from, int to, off_t readAt, off_t size) {
    std::vector<char> buffer(size_t{1} << 20);
    while (readAt < size) {
        const ssize_t got = pread(from, buffer.data(), buffer.size(), readAt);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;  // shorter than it said it was
        for (ssize_t done = 0; done < got;) {
            // A write may take fewer bytes than asked, so the rest of the buffer follows at the
            // matching offset: after 1000 of 4096, the next starts at readAt + 1000.
            const ssize_t put = pwrite(to, buffer.data() + done, size_t(got - done), readAt + done);
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return errno;
            done += put;
        }
        readAt += got;
    }
    return 0;
}

int copyBytes(int from, int to, off_t size) {
    off_t readAt = 0;
    off_t writeAt = 0;
    while (readAt < size) {
        const ssize_t copied =
            copy_file_range(from, &readAt, to, &writeAt, size_t(size - readAt), 0);
        if (copied < 0 && errno == EINTR) continue;
        // The kernel advances both offsets by what it copied, so while they are equal the buffered
        // copy can go on from there.
        if (copied < 0 && readAt == writeAt && kernelCannotCopy(errno)) {
            return copyThroughBuffer(from, to, readAt, size);
        }
        if (copied < 0) return errno;
        // Zero means the source ended before `size`; without this the loop would never finish.
        if (copied == 0) return EIO;
    }
    return 0;
}

// Copies all of `from` into `to` from their starts, leaves `to` exactly as long and flushes it.
int copyWhole(int from, int to) {
    struct stat status {};
    if (fstat(from, &status) != 0) return errno;
    if (const int error = copyBytes(from, to, status.st_size); error != 0) return error;
    // Matters when restoring over a longer file: 100 bytes written over 150 would leave the last
    // 50 behind.
    if (ftruncate(to, status.st_size) != 0) return errno;
    return fsync(to) == 0 ? 0 : errno;
}

// O_EXCL refuses an existing name, and the next counter value is then tried. Process 4660 with
// counter 0 turns "notes.txt" into "notes.txt.1234-0.old".
int openUniqueCopy(const std::string& folder, const std::string& name, std::string& path) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[48];
        std::snprintf(unique, sizeof unique, ".%x-%x.old", unsigned(getpid()), counter++);
        path = folder + "/" + name.substr(0, kLongestNamePart) + unique;
        const int descriptor =
            open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string FileBackup::folder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/quorvane";
    const std::string home = homeFolder();
    return home.empty() ? "" : home + "/.cache/quorvane";
}

std::unique_ptr<FileBackup> FileBackup::make(int original, const std::string& name, int& error) {
    const std::string into = folder();
    if (into.empty()) {
        error = ENOENT;
        return nullptr;
    }
    if ((error = makeFolders(into)) != 0) return nullptr;
    // Opening through /proc gives a separate descriptor with read access, whatever mode `original`
    // was opened in.
    const std::string reopen = "/proc/self/fd/" + std::to_string(original);
    const int reading = open(reopen.c_str(), O_RDONLY | O_CLOEXEC);
    if (reading < 0) {
        error = errno;
        return nullptr;
    }
    std::string path;
    const int descriptor = openUniqueCopy(into, name, path);
    // errno is taken here, before close can change it.
    error = descriptor < 0 ? errno : copyWhole(reading, descriptor);
    close(reading);
    if (descriptor < 0) return nullptr;
    if (error != 0) {
        close(descriptor);
        unlink(path.c_str());
        return nullptr;
    }
    return std::unique_ptr<FileBackup>(new FileBackup(std::move(path), descriptor));
}

// Leaves the file on disk unless discard has removed it.
FileBackup::~FileBackup() {
    if (descriptor_ >= 0) close(descriptor_);
}

// On failure the copy is kept, so the call can be repeated.
int FileBackup::restore(int original) {
    const int error = copyWhole(descriptor_, original);
    if (error == 0) discard();
    return error;
}

void FileBackup::discard() {
    unlink(path_.c_str());
    close(descriptor_);
    // Keeps the destructor from closing a number that may by then belong to another file.
    descriptor_ = -1;
}

}  // namespace pm::dos
