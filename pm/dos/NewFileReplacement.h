// A new file in the old file's folder that takes the old one's place in one step once it is
// complete and flushed. Until then it has no name at all where the file system allows it, so that
// a program killed half way leaves nothing behind; elsewhere it has a short hidden name that the
// next save in the folder removes once the program that made it is gone.
#pragma once

#include <memory>
#include <string>

#include "pm/dos/FileReplacement.h"
#include "pm/dos/SaveTarget.h"

namespace pm::dos {

class NewFileReplacement : public FileReplacement {
  public:
    // Makes the new, empty file carrying the old file's owner, group, access control list and
    // extended attributes, and takes the target. Leaves the target with the caller, and answers
    // why in `error`, when the file cannot be made or cannot carry them.
    static Made make(std::unique_ptr<SaveTarget>& target);

    ~NewFileReplacement() override;

    // Gives the new file the old one's permissions, flushes it, puts it in place and flushes the
    // folder.
    int commit(int descriptor) override;
    // The new file goes; the old one was never touched.
    int abandon() override;

  private:
    NewFileReplacement(std::unique_ptr<SaveTarget> target, std::string temporary)
        : target_(std::move(target)), temporary_(std::move(temporary)) {}

    int putInPlace(int descriptor);
    int nameUnnamedFile(int descriptor);
    static int openTemporary(int folder, mode_t permissions, std::string& name);
    static void removeStaleTemporaries(int folder);

    std::unique_ptr<SaveTarget> target_;
    std::string temporary_;  // the new file's name in the folder; empty while it has none
    bool finished_ = false;
};

}  // namespace pm::dos
