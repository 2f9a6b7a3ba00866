// What a file carries besides its bytes: owner and group, access control list and extended
// attributes. A new file that is to take an old one's place must carry all of it, or the
// replacement would quietly change who may read or write the text.
#pragma once

#include <sys/stat.h>

namespace pm::dos {

class FileAttributes {
  public:
    // Gives the file open as `copy` the owner, group, access control list and extended attributes
    // of the file open as `original`, whose status is `originalStatus`. False when any of them
    // cannot be kept; the copy then holds part of them and must not take the original's place.
    // The permission bits are left to the caller: writing into the copy may clear its set-user
    // and set-group bits, so they are set once it is complete.
    static bool keep(int original, const struct stat& originalStatus, int copy);

  private:
    static bool keepOwner(const struct stat& originalStatus, int copy);
    static bool keepAccessList(int original, int copy);
    static bool keepExtendedAttributes(int original, int copy);
};

}  // namespace pm::dos
