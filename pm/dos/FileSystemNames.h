// The edge between the file system, whose names are bytes (UTF-8 where they are text), and the
// system, whose texts are code page 850. A file name is kept as the file system's bytes wherever
// it is passed on, so that it always names the very file it came from; it is converted only where
// a person reads or types it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::dos {

class FileSystemNames {
  public:
    // The name as the system writes it; none when the code page cannot hold every character or
    // the bytes are not UTF-8.
    static std::optional<std::string> toSystem(std::string_view fileSystemName);
    // A name the user typed in the system's code page.
    static std::string toFileSystem(std::string_view systemName);
    // The name as it is shown: a character the code page lacks, and each byte that is not
    // UTF-8, shows as '?'. Only for reading, never for opening.
    static std::string shown(std::string_view fileSystemName);
};

}  // namespace pm::dos
