/*
 * Converts file names between the file system's UTF-8 and code page 850, built on one lossy
 * conversion and one exact one.
 */
#include "pm/dos/FileSystemNames.h"

#include "pm/base/CodePage850.h"
#include "pm/pmdos.h"

namespace pm::dos {

std::optional<std::string> FileSystemNames::toSystem(std::string_view fileSystemName) {
    std::string systemName = shown(fileSystemName);
    // A '?' that replaced something does not turn back into it, so the comparison fails, while a
    // '?' really in the name passes.
    if (base::CodePage850::toUtf8(systemName) != fileSystemName) return std::nullopt;
    return systemName;
}

std::string FileSystemNames::toFileSystem(std::string_view systemName) {
    return base::CodePage850::toUtf8(systemName);
}

std::string FileSystemNames::shown(std::string_view fileSystemName) {
    return base::CodePage850::fromUtf8(fileSystemName, '?');
}

}  // namespace pm::dos

std::string pm::shownFileName(std::string_view fileSystemName) {
    return dos::FileSystemNames::shown(fileSystemName);
}
