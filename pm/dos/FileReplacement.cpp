#include "pm/dos/FileReplacement.h"

#include <fcntl.h>

#include "pm/dos/InPlaceReplacement.h"
#include "pm/dos/NewFileReplacement.h"
#include "pm/dos/SaveTarget.h"

namespace pm::dos {

namespace {

// A new file would give a second name of the old one a stale text of its own, and a device is no
// file to replace.
bool mayReplace(const SaveTarget& target) {
    if (!target.exists()) return true;
    return target.isRegularFile() && target.status().st_nlink == 1 && target.folder() >= 0;
}

}  // namespace

FileReplacement::Made FileReplacement::create(const std::string& path) {
    int error = 0;
    std::unique_ptr<SaveTarget> target = SaveTarget::open(path, error);
    if (!target) return {nullptr, -1, error};
    if (mayReplace(*target)) {
        Made made = NewFileReplacement::make(target);
        // Whatever kept the new file from being made or from carrying what the old one carries,
        // the old file may still be written in place.
        if (made.replacement || !target->exists()) return made;
    }
    return InPlaceReplacement::make(std::move(target));
}

void FileReplacement::wrote(int descriptor, size_t bytes) {
    notWrittenBack_ += bytes;
    if (notWrittenBack_ < kWritebackStep) return;
    notWrittenBack_ = 0;
    // Only a start: pages already on their way are skipped, and a failure here is found again by
    // the flush at commit, which reports it.
    (void)sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
}

}  // namespace pm::dos
