#include "pm/dos/FileAttributes.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace pm::dos {

namespace {

// The access control lists are extended attributes too; they go through the list library, which
// knows their format, and are skipped among the others.
bool isAccessList(std::string_view name) {
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

bool unsupported(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

// Answers the names, each ending in a zero byte, or nothing with errno set.
bool listNames(int descriptor, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = flistxattr(descriptor, nullptr, 0);
        if (size < 0) return false;
        names.resize(size_t(size));
        const ssize_t listed = flistxattr(descriptor, names.data(), names.size());
        if (listed >= 0) {
            names.resize(size_t(listed));
            return true;
        }
        if (errno != ERANGE) return false;  // grown in between: ask again
    }
}

bool copyAttribute(int original, int copy, const char* name) {
    for (;;) {
        const ssize_t size = fgetxattr(original, name, nullptr, 0);
        if (size < 0) return errno == ENODATA;  // removed in between
        std::vector<char> value(static_cast<size_t>(size));
        const ssize_t read = fgetxattr(original, name, value.data(), value.size());
        if (read >= 0) return fsetxattr(copy, name, value.data(), size_t(read), 0) == 0;
        if (errno != ERANGE) return false;
    }
}

}  // namespace

bool FileAttributes::keep(int original, const struct stat& originalStatus, int copy) {
    return keepOwner(originalStatus, copy) && keepAccessList(original, copy) &&
           keepExtendedAttributes(original, copy);
}

// Root may give a file to anyone; another user only to himself, and only to a group he is in.
bool FileAttributes::keepOwner(const struct stat& originalStatus, int copy) {
    struct stat status {};
    if (fstat(copy, &status) != 0) return false;
    if (status.st_uid == originalStatus.st_uid && status.st_gid == originalStatus.st_gid) {
        return true;
    }
    if (fchown(copy, originalStatus.st_uid, originalStatus.st_gid) != 0) return false;
    return fstat(copy, &status) == 0 && status.st_uid == originalStatus.st_uid &&
           status.st_gid == originalStatus.st_gid;
}

// The copy may have been given entries of its own by the folder's default list, so a plain
// original's list is set too, which takes them away again.
bool FileAttributes::keepAccessList(int original, int copy) {
    if (acl_extended_fd(original) != 1 && acl_extended_fd(copy) != 1) return true;
    acl_t list = acl_get_fd(original);
    if (list == nullptr) return false;
    const bool kept = acl_set_fd(copy, list) == 0;
    acl_free(list);
    return kept;
}

bool FileAttributes::keepExtendedAttributes(int original, int copy) {
    std::vector<char> names;
    if (!listNames(original, names)) return unsupported(errno);
    for (size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        if (!isAccessList(name) && !copyAttribute(original, copy, name)) return false;
    }
    return true;
}

}  // namespace pm::dos
