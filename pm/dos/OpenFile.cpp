#include "pm/dos/OpenFile.h"

#include <unistd.h>

#include <cerrno>

namespace pm::dos {

OpenFile::~OpenFile() {
    close();
}

int OpenFile::close() {
    if (descriptor_ < 0) return 0;
    // The descriptor is gone even when close reports an error; it must not be closed twice.
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    replacement_.reset();
    return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace pm::dos
