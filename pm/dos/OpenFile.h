// A file opened by DosOpen: owns its descriptor. A call in progress on another thread keeps the
// file open until it is done, so closing a handle never lets a later open reuse a descriptor that
// is still being read or written.
#pragma once

namespace pm::dos {

class OpenFile {
  public:
    explicit OpenFile(int descriptor) : descriptor_(descriptor) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int descriptor() const { return descriptor_; }

    // Closes the descriptor now and answers errno of the close, 0 when it succeeded.
    int close();

  private:
    int descriptor_;
};

}  // namespace pm::dos
