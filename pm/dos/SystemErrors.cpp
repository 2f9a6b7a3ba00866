/*
 * Maps errno values to APIRET codes with one switch. A failed open first goes through a check of
 * the path, because ENOENT alone does not tell a missing file from a missing folder.
 */
#include "pm/dos/SystemErrors.h"

#include <sys/stat.h>

#include <cerrno>

namespace pm::dos {

namespace {

// The path "a/b" tests "a", while "/b" tests "/" because cutting at slash 0 would leave an empty
// name. A symbolic link to a folder counts as one, since stat follows links.
bool folderOfExists(const std::string& path) {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return true;  // the current folder
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat status {};
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

APIRET SystemErrors::fromErrno(int error) {
    switch (error) {
        case 0:
            return NO_ERROR;
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case ENXIO:  // a FIFO without a reader, a device without its driver
            return ERROR_ACCESS_DENIED;
        case EROFS:
            return ERROR_WRITE_PROTECT;
        case EBADF:
            return ERROR_INVALID_HANDLE;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ERROR_DISK_FULL;
        case ENAMETOOLONG:
            return ERROR_FILENAME_EXCED_RANGE;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case EEXIST:
            return ERROR_OPEN_FAILED;
        case ELOOP:
            return ERROR_PATH_NOT_FOUND;
        // An errno without a case, such as EIO, still reports a failure and never passes for
        // success.
        default:
            return ERROR_GEN_FAILURE;
    }
}

APIRET SystemErrors::forOpen(int error, const std::string& path) {
    // With the folder in place, ENOENT falls through to the switch and becomes
    // ERROR_FILE_NOT_FOUND.
    if (error == ENOENT && !folderOfExists(path)) return ERROR_PATH_NOT_FOUND;
    return fromErrno(error);
}

}  // namespace pm::dos
