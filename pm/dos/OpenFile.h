// A file opened by DosOpen or DosOpenReplacement: owns its descriptor, and for a replacement the
// new file that is removed unless it was put in place. A call in progress on another thread keeps
// the file open until it is done, so closing a handle never lets a later open reuse a descriptor
// that is still being read or written.
#pragma once

#include <memory>

#include "pm/dos/FileReplacement.h"

namespace pm::dos {

class OpenFile {
  public:
    explicit OpenFile(int descriptor, std::unique_ptr<FileReplacement> replacement = nullptr)
        : descriptor_(descriptor), replacement_(std::move(replacement)) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return descriptor_; }
    // Null for a file opened by DosOpen.
    FileReplacement* replacement() const { return replacement_.get(); }

    // Closes the descriptor now and answers errno of the close, 0 when it succeeded.
    int close();

  private:
    int descriptor_;
    std::unique_ptr<FileReplacement> replacement_;
};

}  // namespace pm::dos
