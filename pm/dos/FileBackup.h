// A copy of a file's old content, kept in the user's cache folder while the file itself is
// rewritten in place, so that a write that fails half way can give the old text back, and a
// program killed half way leaves it there for the user.
#pragma once

#include <memory>
#include <string>

namespace pm::dos {

class FileBackup {
  public:
    // Copies the file open as `original` (for writing; it is read through a second open, which
    // the kernel allows only when the user may read it) into the cache folder and flushes the
    // copy. Answers null with errno in `error` when no whole copy could be made.
    static std::unique_ptr<FileBackup> make(int original, const std::string& name, int& error);

    // The copy is removed only by restore or discard: a program that ends otherwise leaves it.
    ~FileBackup();
    FileBackup(const FileBackup&) = delete;
    FileBackup& operator=(const FileBackup&) = delete;

    // Writes the old content back into `original` and flushes it; the copy is then removed.
    // Answers errno, 0 when the old content is whole again; the copy stays otherwise.
    int restore(int original);
    // The new content is safely in place: the copy is no longer needed.
    void discard();

    // The copy's full name, to tell the user where the old text is when it cannot be restored.
    const std::string& path() const { return path_; }

    // The folder for the copies: $XDG_CACHE_HOME/quorvane, else ~/.cache/quorvane.
    static std::string folder();

  private:
    FileBackup(std::string path, int descriptor)
        : path_(std::move(path)), descriptor_(descriptor) {}

    std::string path_;
    int descriptor_;
};

}  // namespace pm::dos
