// A new file written beside the file it is to replace and put in its place only once it is
// complete, so that a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace pm::dos {

class FileReplacement {
  public:
    struct Made {
        std::unique_ptr<FileReplacement> replacement;
        int descriptor = -1;
        int error = 0;  // errno when nothing was made
    };

    // Makes the new, empty file, open for writing, in the folder of the file at `path` (of the
    // file a symbolic link finally leads to). Refuses with EACCES an existing file that the
    // caller may not write.
    static Made create(const std::string& path);

    // Removes the new file unless it was put in place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Tells that `bytes` more were written to the new file. Every few megabytes the disk is set
    // to writing them while more are still coming, so that the flush at commit finds little left:
    // a large save then takes about the disk's time rather than the write's time and the disk's.
    void wrote(int descriptor, size_t bytes);

    // Flushes the new file, gives it the old file's permissions and, where allowed, its owner
    // and group, renames it over the old file and flushes the folder. Answers errno, 0 when it
    // succeeded.
    int commit(int descriptor);

  private:
    FileReplacement(std::string target, std::string temporary)
        : target_(std::move(target)), temporary_(std::move(temporary)) {}

    static constexpr size_t kWritebackStep = size_t{8} << 20;

    std::string target_;
    std::string temporary_;
    size_t notWrittenBack_ = 0;  // bytes written since the disk was last set to writing
    bool committed_ = false;
};

}  // namespace pm::dos
