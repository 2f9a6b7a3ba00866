// A save that never loses what was on the disk. Where it can, a new file is written in the old
// one's folder and takes the old one's place only once it is complete (NewFileReplacement); where
// a new file could not carry everything the old one does, or the folder takes no new file, the old
// file is rewritten in place with a copy of its old content kept aside (InPlaceReplacement).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pm::dos {

class FileReplacement {
  public:
    struct Made {
        std::unique_ptr<FileReplacement> replacement;
        int descriptor = -1;  // where the new content is written; the caller owns it
        int error = 0;        // errno when nothing was made
    };

    // Opens the file at `path` for writing as the kernel follows the name, and chooses the way to
    // replace its content. Refuses what the user may not write, a folder, and what is neither a
    // regular file nor a character device; a character device is simply written.
    static Made create(const std::string& path);

    // A replacement neither committed nor abandoned is abandoned.
    virtual ~FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Tells that `bytes` more were written to `descriptor`. Every few megabytes the disk is set
    // to writing them while more are still coming, so that the flush at commit finds little left:
    // a large save then takes about the disk's time rather than the write's time and the disk's.
    void wrote(int descriptor, size_t bytes);

    // Puts the new content, written to `descriptor`, in place for good and flushes it. Answers
    // errno, 0 when it succeeded.
    virtual int commit(int descriptor) = 0;
    // Gives the old content back after a save that failed. Answers errno, 0 when the file is as
    // it was; keptIn() then tells where a copy of the old content still is, if anywhere.
    virtual int abandon() = 0;
    virtual std::string keptIn() const { return {}; }

  protected:
    FileReplacement() = default;

  private:
    static constexpr size_t kWritebackStep = size_t{8} << 20;

    size_t notWrittenBack_ = 0;  // bytes written since the disk was last set to writing
};

}  // namespace pm::dos
