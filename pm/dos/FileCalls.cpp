// The kernel's file calls on the C library's descriptors.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "pm/dos/FileReplacement.h"
#include "pm/dos/KernelObjectTable.h"
#include "pm/dos/OpenFile.h"
#include "pm/dos/SystemErrors.h"
#include "pm/pmdos.h"

using pm::dos::FileReplacement;
using pm::dos::KernelObjectTable;
using pm::dos::OpenFile;
using pm::dos::SystemErrors;

namespace {

// The first call builds the table, and the language lets only one thread do so while others that
// arrive meanwhile wait for it.
KernelObjectTable<OpenFile>& openFiles() {
    // Never destroyed: threads nobody waits for may still use it while the process exits.
    static auto* table = new KernelObjectTable<OpenFile>(pm::base::HandleKind::File);
    return *table;
}

// The open flags hold two answers side by side: 0x12 splits into 0x02 for a file that exists and
// 0x10 for one that does not. readRequest refuses bits outside both masks.
constexpr ULONG kExistsActionMask = 0x000F;
constexpr ULONG kNewActionMask = 0x00F0;
constexpr ULONG kAccessMask = 0x0007;
constexpr ULONG kShareMask = 0x0070;

struct OpenRequest {
    ULONG existsAction;  // OPEN_ACTION_*_IF_EXISTS
    bool createIfNew;
    int accessFlags;  // O_RDONLY, O_WRONLY or O_RDWR
    mode_t permissions;
};

// Checks the caller's flags and turns them into what openOnce needs. `error` is set to the common
// refusal at the start and stays set on success too, so the caller must look at the optional, not
// at `error`.
std::optional<OpenRequest> readRequest(ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode,
                                       APIRET& error) {
    const ULONG existsAction = fsOpenFlags & kExistsActionMask;
    const ULONG newAction = fsOpenFlags & kNewActionMask;
    const ULONG share = fsOpenMode & kShareMask;
    error = ERROR_INVALID_PARAMETER;
    if (existsAction > OPEN_ACTION_REPLACE_IF_EXISTS) return std::nullopt;
    if (newAction != OPEN_ACTION_FAIL_IF_NEW && newAction != OPEN_ACTION_CREATE_IF_NEW) {
        return std::nullopt;
    }
    if ((fsOpenFlags & ~(kExistsActionMask | kNewActionMask)) != 0) return std::nullopt;
    // Such a request fails whether the file is there or not. Past this check, a request that may
    // not create always accepts an existing file.
    if (existsAction == OPEN_ACTION_FAIL_IF_EXISTS && newAction == OPEN_ACTION_FAIL_IF_NEW) {
        return std::nullopt;
    }
    if (share < OPEN_SHARE_DENYREADWRITE || share > OPEN_SHARE_DENYNONE) return std::nullopt;

    int accessFlags = 0;
    switch (fsOpenMode & kAccessMask) {
        case OPEN_ACCESS_READONLY:
            accessFlags = O_RDONLY;
            break;
        case OPEN_ACCESS_WRITEONLY:
            accessFlags = O_WRONLY;
            break;
        case OPEN_ACCESS_READWRITE:
            accessFlags = O_RDWR;
            break;
        default:
            error = ERROR_INVALID_ACCESS;
            return std::nullopt;
    }
    // A file to be replaced is emptied, which needs write access.
    if (existsAction == OPEN_ACTION_REPLACE_IF_EXISTS && accessFlags == O_RDONLY) {
        error = ERROR_INVALID_ACCESS;
        return std::nullopt;
    }
    // These count only when the file is created, and the process's umask still takes bits away:
    // 0666 under a umask of 022 becomes 0644. A file created with 0444 can still be written
    // through the descriptor that created it.
    const mode_t permissions = (ulAttribute & FILE_READONLY) ? 0444 : 0666;
    return OpenRequest{existsAction, newAction == OPEN_ACTION_CREATE_IF_NEW, accessFlags,
                       permissions};
}

// Either a descriptor with the action taken, or -1 with the errno that explains it.
struct Opened {
    int descriptor = -1;
    ULONG action = 0;
    int error = 0;
};

// Tries the new file first when one may be made, so that the action taken is known for certain;
// a file that appears or vanishes in between is tried again.
Opened openOnce(const std::string& path, const OpenRequest& request) {
    // Without O_NONBLOCK, opening a named pipe could wait for its other end; waitOnTransfers takes
    // the flag off again. O_NOCTTY keeps a terminal opened by name from becoming the process's
    // controlling terminal.
    const int common = request.accessFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (request.createIfNew) {
        // O_EXCL makes the check and the creation one step, so success proves that this call made
        // the file.
        const int fd = open(path.c_str(), common | O_CREAT | O_EXCL, request.permissions);
        if (fd >= 0) return {fd, FILE_CREATED, 0};
        // An existing file is the final answer only when the caller refuses one; otherwise the
        // second open below takes it.
        if (errno != EEXIST || request.existsAction == OPEN_ACTION_FAIL_IF_EXISTS) {
            return {-1, 0, errno};
        }
    }
    const bool replace = request.existsAction == OPEN_ACTION_REPLACE_IF_EXISTS;
    // There is no O_CREAT here, so a file that vanished since the first open shows as ENOENT,
    // which openFile takes as the sign to try again.
    const int fd = open(path.c_str(), common | (replace ? O_TRUNC : 0));
    if (fd < 0) return {-1, 0, errno};
    return {fd, replace ? FILE_TRUNCATED : FILE_EXISTED, 0};
}

// Makes at most four tries, attempts 0 to 3. A missing folder or a symbolic link that leads
// nowhere also gives ENOENT each time, so the limit is what ends the loop for them.
Opened openFile(const std::string& path, const OpenRequest& request) {
    for (int attempt = 0;; ++attempt) {
        Opened opened = openOnce(path, request);
        const bool raced = opened.error == ENOENT && request.createIfNew;
        if (!raced || attempt == 3) return opened;
    }
}

// Opening a folder succeeds on Linux; it is no file to read or write.
int refuseFolder(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) return errno;
    // Only a read-only open gets this far with a folder, since the kernel itself refuses to open
    // one for writing.
    return S_ISDIR(status.st_mode) ? EISDIR : 0;
}

// The file was opened without waiting; reading and writing wait as the platform's calls do.
int waitOnTransfers(int descriptor) {
    // F_SETFL sets the status flags as a whole, so the present ones are read first and just the
    // one bit is cleared.
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

ULONG handleType(mode_t mode) {
    if (S_ISREG(mode)) return HANDTYPE_FILE;
    if (S_ISFIFO(mode) || S_ISSOCK(mode)) return HANDTYPE_PIPE;
    return HANDTYPE_DEVICE;
}

// DosClose and DosCommitReplacement pass their result through here even when it is 0, so 0 has to
// come out as NO_ERROR.
APIRET fileError(int error) {
    return SystemErrors::fromErrno(error);
}

// A descriptor that is open but not for the direction asked reports EBADF; to the caller the
// handle is fine and the access is what is wrong.
APIRET transferError(int error) {
    return error == EBADF ? ERROR_ACCESS_DENIED : fileError(error);
}

// The time is one count of nanoseconds: 2 seconds and 5 nanoseconds become 2000000005. The seconds
// are widened before the multiplication, so that it is done in LONGLONG.
FILESTAMP stampOf(const struct stat& status) {
    const LONGLONG seconds = status.st_mtim.tv_sec;
    return {LONGLONG(status.st_size), seconds * 1'000'000'000 + status.st_mtim.tv_nsec};
}

// Shared by the queries by handle and by path. A larger buffer is accepted, but only the size of a
// FILESTAMP is written, and nothing at all on an error.
APIRET answerInfo(const struct stat& status, ULONG level, PVOID info, ULONG size) {
    if (level != FIL_STAMP) return ERROR_INVALID_LEVEL;
    if (!info) return ERROR_INVALID_PARAMETER;
    if (size < sizeof(FILESTAMP)) return ERROR_BUFFER_OVERFLOW;
    *static_cast<FILESTAMP*>(info) = stampOf(status);
    return NO_ERROR;
}

}  // namespace

// The handle and the action are written only on success. From the moment the file is open, a
// failed step is kept in `error`, so that the descriptor is closed in one place.
APIRET DosOpen(PCSZ pszFileName, PHFILE phf, PULONG pulAction, ULONG cbFile, ULONG ulAttribute,
               ULONG fsOpenFlags, ULONG fsOpenMode, PEAOP2 peaop2) {
    if (!pszFileName || !phf || !pulAction) return ERROR_INVALID_PARAMETER;
    if (peaop2) return ERROR_EAS_NOT_SUPPORTED;
    if (*pszFileName == '\0') return ERROR_INVALID_NAME;
    APIRET invalid = NO_ERROR;
    const std::optional<OpenRequest> request =
        readRequest(ulAttribute, fsOpenFlags, fsOpenMode, invalid);
    if (!request) return invalid;

    const std::string path = pszFileName;
    const Opened opened = openFile(path, *request);
    if (opened.descriptor < 0) return SystemErrors::forOpen(opened.error, path);
    int error = refuseFolder(opened.descriptor);
    if (!error) error = waitOnTransfers(opened.descriptor);
    // cbFile is the starting size of a file that was just created or emptied: 1000 gives 1000 zero
    // bytes. A file opened with its content keeps its length.
    const bool madeEmpty = opened.action != FILE_EXISTED;
    if (!error && madeEmpty && cbFile > 0 && ftruncate(opened.descriptor, off_t(cbFile)) != 0) {
        error = errno;
    }
    if (error) {
        close(opened.descriptor);
        return fileError(error);
    }

    const HFILE handle = openFiles().add(std::make_shared<OpenFile>(opened.descriptor));
    if (!handle) return ERROR_TOO_MANY_OPEN_FILES;
    *phf = handle;
    *pulAction = opened.action;
    return NO_ERROR;
}

// Reads until the buffer is full or the data ends. With 10 bytes left and 16 asked for, the first
// read gives 10, the next gives 0, and the caller gets 10 with NO_ERROR. Holding `file` keeps the
// object alive if another thread closes the handle meanwhile.
APIRET DosRead(HFILE hFile, PVOID pBuffer, ULONG cbRead, PULONG pcbActual) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!pcbActual || (!pBuffer && cbRead > 0)) return ERROR_INVALID_PARAMETER;
    auto* into = static_cast<char*>(pBuffer);
    ULONG done = 0;
    while (done < cbRead) {
        const ssize_t count = read(file->descriptor(), into + done, cbRead - done);
        // A signal came before any byte was moved, so the same read can simply be repeated.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            *pcbActual = done;
            return transferError(errno);
        }
        if (count == 0) break;
        done += ULONG(count);
    }
    *pcbActual = done;
    return NO_ERROR;
}

// The kernel may take less than it is offered, so the rest is offered again. If 4096 of 10000
// bytes fit and the next write fails, the caller gets the error together with the count 4096.
APIRET DosWrite(HFILE hFile, const void* pBuffer, ULONG cbWrite, PULONG pcbActual) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!pcbActual || (!pBuffer && cbWrite > 0)) return ERROR_INVALID_PARAMETER;
    const auto* from = static_cast<const char*>(pBuffer);
    ULONG done = 0;
    while (done < cbWrite) {
        const ssize_t count = write(file->descriptor(), from + done, cbWrite - done);
        if (count < 0 && errno == EINTR) continue;
        // A write that takes nothing and reports no error would otherwise keep this loop going
        // forever.
        if (count <= 0) {
            *pcbActual = done;
            return count < 0 ? transferError(errno) : ERROR_DISK_FULL;
        }
        done += ULONG(count);
    }
    // Handles from DosOpenReplacement count their bytes towards the next early start of the disk:
    // with writes of 3 MiB each, the third reaches 9 MiB, passes the 8 MiB step and sets the count
    // back to 0.
    if (FileReplacement* replacement = file->replacement())
        replacement->wrote(file->descriptor(), done);
    *pcbActual = done;
    return NO_ERROR;
}

APIRET DosSetFilePtr(HFILE hFile, LONG ib, ULONG method, PULONG ibActual) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!ibActual) return ERROR_INVALID_PARAMETER;
    int whence = 0;
    switch (method) {
        case FILE_BEGIN:
            whence = SEEK_SET;
            break;
        case FILE_CURRENT:
            whence = SEEK_CUR;
            break;
        case FILE_END:
            whence = SEEK_END;
            break;
        default:
            return ERROR_INVALID_FUNCTION;
    }
    const int descriptor = file->descriptor();
    // The old position is kept so that a move too far can be undone below. A pipe has no position
    // and already fails here.
    const off_t before = lseek(descriptor, 0, SEEK_CUR);
    if (before < 0) return fileError(errno);
    const off_t position = lseek(descriptor, off_t(ib), whence);
    // `whence` is valid by now, so EINVAL is taken as a target before the start, such as 20 bytes
    // back from the end of a 10-byte file.
    if (position < 0) return errno == EINVAL ? ERROR_NEGATIVE_SEEK : fileError(errno);
    // A position the caller cannot be told must not pass for a smaller one.
    if (position > off_t(std::numeric_limits<ULONG>::max())) {
        lseek(descriptor, before, SEEK_SET);
        return ERROR_INVALID_PARAMETER;
    }
    *ibActual = ULONG(position);
    return NO_ERROR;
}

// The handle leaves the table first, so a second close answers ERROR_INVALID_HANDLE. A save has to
// be committed before this, since a replacement that goes unfinished is abandoned.
APIRET DosClose(HFILE hFile) {
    const std::shared_ptr<OpenFile> file = openFiles().take(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    // A call still running on another thread keeps the descriptor; it is closed after that call.
    if (file.use_count() > 1) return NO_ERROR;
    return fileError(file->close());
}

APIRET DosResetBuffer(HFILE hFile) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    return fsync(file->descriptor()) == 0 ? NO_ERROR : fileError(errno);
}

APIRET DosQueryHType(HFILE hFile, PULONG pType, PULONG pAttr) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    if (!pType || !pAttr) return ERROR_INVALID_PARAMETER;
    struct stat status {};
    if (fstat(file->descriptor(), &status) != 0) return fileError(errno);
    *pType = handleType(status.st_mode);
    *pAttr = 0;
    return NO_ERROR;
}

// Asks about the open file itself, even if its name has since been given to another file;
// DosQueryPathInfo looks the name up afresh and follows symbolic links.
APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hf);
    if (!file) return ERROR_INVALID_HANDLE;
    struct stat status {};
    if (fstat(file->descriptor(), &status) != 0) return fileError(errno);
    return answerInfo(status, ulInfoLevel, pInfo, cbInfoBuf);
}

APIRET DosQueryPathInfo(PCSZ pszPathName, ULONG ulInfoLevel, PVOID pInfo, ULONG cbInfoBuf) {
    if (!pszPathName) return ERROR_INVALID_PARAMETER;
    if (*pszPathName == '\0') return ERROR_INVALID_NAME;
    const std::string path = pszPathName;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return SystemErrors::forOpen(errno, path);
    return answerInfo(status, ulInfoLevel, pInfo, cbInfoBuf);
}

// Starts a save: the content goes through DosWrite, then DosCommitReplacement or
// DosAbandonReplacement settles it, and DosClose ends the handle. FileReplacement::create decides
// whether a new file or the old one is written.
APIRET DosOpenReplacement(PCSZ pszFileName, PHFILE phf) {
    if (!pszFileName || !phf) return ERROR_INVALID_PARAMETER;
    if (*pszFileName == '\0') return ERROR_INVALID_NAME;
    const std::string path = pszFileName;
    FileReplacement::Made made = FileReplacement::create(path);
    if (!made.replacement) return SystemErrors::forOpen(made.error, path);
    // The OpenFile takes over both the replacement and the descriptor, which Made leaves to its
    // caller to own.
    const HFILE handle =
        openFiles().add(std::make_shared<OpenFile>(made.descriptor, std::move(made.replacement)));
    if (!handle) return ERROR_TOO_MANY_OPEN_FILES;
    *phf = handle;
    return NO_ERROR;
}

// The handle stays open afterwards. When the commit fails before the new content is in place, the
// replacement is still unfinished and DosAbandonReplacement can act on it.
APIRET DosCommitReplacement(HFILE hFile) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    FileReplacement* replacement = file->replacement();
    if (!replacement) return ERROR_INVALID_HANDLE;
    return fileError(replacement->commit(file->descriptor()));
}

APIRET DosAbandonReplacement(HFILE hFile, PSZ pszKeptIn, ULONG cbKeptIn) {
    const std::shared_ptr<OpenFile> file = openFiles().find(hFile);
    if (!file) return ERROR_INVALID_HANDLE;
    FileReplacement* replacement = file->replacement();
    if (!replacement) return ERROR_INVALID_HANDLE;
    if (cbKeptIn > 0 && !pszKeptIn) return ERROR_INVALID_PARAMETER;
    // Emptied before anything else happens, so an empty text afterwards means that no name was
    // given.
    if (cbKeptIn > 0) pszKeptIn[0] = '\0';
    const int error = replacement->abandon();
    if (error == 0) return NO_ERROR;
    // A name cut short would lead nowhere: it is given whole or not at all.
    const std::string& keptIn = replacement->keptIn();
    // The strict comparison leaves room for the closing zero: a name of 20 characters needs a
    // buffer of 21. It also fails for a size of 0, when the pointer may be null.
    if (keptIn.size() < cbKeptIn) std::memcpy(pszKeptIn, keptIn.c_str(), keptIn.size() + 1);
    return fileError(error);
}
