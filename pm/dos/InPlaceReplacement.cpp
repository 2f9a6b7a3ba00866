#include "pm/dos/InPlaceReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pm::dos {

FileReplacement::Made InPlaceReplacement::make(std::unique_ptr<SaveTarget> target) {
    std::unique_ptr<FileBackup> backup;
    if (target->isRegularFile()) {
        int error = 0;
        backup = FileBackup::make(target->descriptor(), target->name(), error);
        if (!backup) return {nullptr, -1, error};
    }
    // The caller's descriptor shares the target's position, so the target knows how far the
    // new content reaches.
    const int descriptor = fcntl(target->descriptor(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0) return {nullptr, -1, errno};
    std::unique_ptr<FileReplacement> made(
        new InPlaceReplacement(std::move(target), std::move(backup)));
    return {std::move(made), descriptor, 0};
}

InPlaceReplacement::~InPlaceReplacement() {
    abandon();
}

int InPlaceReplacement::commit(int descriptor) {
    if (finished_) return EINVAL;
    if (target_->isRegularFile()) {
        const off_t length = lseek(descriptor, 0, SEEK_CUR);
        if (length < 0 || ftruncate(descriptor, length) != 0) return errno;
        if (fsync(descriptor) != 0) return errno;
    }
    // A device takes what is written as it comes; there is nothing on a disk to flush.
    finished_ = true;
    if (backup_) backup_->discard();
    backup_.reset();
    return 0;
}

int InPlaceReplacement::abandon() {
    if (finished_) return 0;
    finished_ = true;
    if (!backup_) return 0;
    const int error = backup_->restore(target_->descriptor());
    if (error == 0) backup_.reset();
    return error;
}

}  // namespace pm::dos
