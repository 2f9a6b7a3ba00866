// A file's size and last write time as seen at the last load or save, so that a save can tell
// whether another program changed the file since and ask before overwriting it.
#pragma once

#include "pm/pmdos.h"

class FileStamp {
  public:
    // Nothing seen: a text that was never loaded from or saved to a file.
    FileStamp() = default;
    // Unknown when the file cannot be asked.
    static FileStamp ofFile(HFILE file);
    static FileStamp ofPath(PCSZ fileName);

    bool isKnown() const { return known_; }
    LONGLONG size() const { return size_; }

    // True when the file named is there and differs in size or last write time from what this
    // stamp saw. Nothing seen, or a file that is gone, leaves nothing to lose by writing.
    bool changedOnDisk(PCSZ fileName) const;

    bool operator==(const FileStamp&) const = default;

  private:
    static FileStamp from(APIRET rc, const FILESTAMP& stamp);

    bool known_ = false;
    LONGLONG size_ = 0;
    LONGLONG lastWrite_ = 0;
};
