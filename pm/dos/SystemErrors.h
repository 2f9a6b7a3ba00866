// The kernel's return codes for what the C library reports in errno.
#pragma once

#include <string>

#include "pm/pmdos.h"

namespace pm::dos {

class SystemErrors {
  public:
    // The code for a failed call on an open file.
    static APIRET fromErrno(int error);

    // The code for a file that could not be opened: a missing file whose folder exists is
    // ERROR_FILE_NOT_FOUND, a missing folder ERROR_PATH_NOT_FOUND.
    static APIRET forOpen(int error, const std::string& path);
};

}  // namespace pm::dos
