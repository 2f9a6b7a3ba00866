// The old file rewritten where it is, for what a new file cannot stand in for: a file with more
// than one name, one whose owner, access control list or extended attributes a new file could
// not carry, one in a folder that takes no new file, and a character device. A regular file's
// old content is first copied to the user's cache folder; a failed write gives it back from
// there, and when even that fails the copy stays and the user is told where it is.
#pragma once

#include <memory>
#include <string>

#include "pm/dos/FileBackup.h"
#include "pm/dos/FileReplacement.h"
#include "pm/dos/SaveTarget.h"

namespace pm::dos {

class InPlaceReplacement : public FileReplacement {
  public:
    // Refuses the save, with why in `error`, when the old content cannot be copied aside.
    static Made make(std::unique_ptr<SaveTarget> target);

    ~InPlaceReplacement() override;

    // Cuts the file to what was written and flushes it; the copy of the old content goes.
    int commit(int descriptor) override;
    int abandon() override;
    std::string keptIn() const override { return backup_ ? backup_->path() : std::string(); }

  private:
    InPlaceReplacement(std::unique_ptr<SaveTarget> target, std::unique_ptr<FileBackup> backup)
        : target_(std::move(target)), backup_(std::move(backup)) {}

    std::unique_ptr<SaveTarget> target_;
    std::unique_ptr<FileBackup> backup_;  // none for a device
    bool finished_ = false;
};

}  // namespace pm::dos
