// The file a save is to write, opened for writing by the kernel from the name the user gave, so
// that the kernel follows symbolic links and refuses what it refuses (a link of another user in a
// sticky folder, a file the user may not write) before anything is replaced. It also finds the
// folder that really holds the file, for a new file to take its place there.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

namespace pm::dos {

class SaveTarget {
  public:
    // Answers null with errno in `error` when the file cannot be written: it is not the user's
    // to write, a folder, or neither a regular file nor a character device (a FIFO would wait
    // for a reader, a socket takes no text, a disk device would lose its file system).
    static std::unique_ptr<SaveTarget> open(const std::string& path, int& error);

    ~SaveTarget();
    SaveTarget(const SaveTarget&) = delete;
    SaveTarget& operator=(const SaveTarget&) = delete;

    // False for a name with no file behind it yet.
    bool exists() const { return descriptor_ >= 0; }
    // The file, open for writing; -1 when it does not exist yet.
    int descriptor() const { return descriptor_; }
    const struct stat& status() const { return status_; }
    bool isRegularFile() const { return exists() && S_ISREG(status_.st_mode); }

    // The folder that holds the file's name, open for reading, and the name within it; the folder
    // is -1 when it cannot be known (the file lies beyond the path limit, or /proc is not there),
    // and the name is then the last part of the name the user gave.
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

    // A symbolic link that led nowhere was followed by making its file, empty. A save that does
    // not happen takes that file away again.
    void removeIfMadeEmpty();

  private:
    SaveTarget() = default;
    int openExisting(const std::string& path);
    int openNew(const std::string& path);
    void findFolder();
    bool openFolder(const std::string& folder, const std::string& name);

    int descriptor_ = -1;
    struct stat status_ {};
    int folder_ = -1;
    std::string name_;
    bool madeEmpty_ = false;
};

}  // namespace pm::dos
