/*
 * Both directions lean on CodePage850; toSystem converts there and back and compares the bytes, so
 * that a substituted character shows up as a difference.
 */
#include "pm/dialogs/FileDialogNames.h"

#include "pm/dos/CodePage850.h"

namespace pm::dialogs {

std::optional<std::string> FileDialogNames::toSystem(std::string_view fileSystemName) {
    std::string systemName = dos::CodePage850::fromUtf8(fileSystemName);
    if (dos::CodePage850::toUtf8(systemName) != fileSystemName) return std::nullopt;
    return systemName;
}

std::string FileDialogNames::toFileSystem(std::string_view systemName) {
    return dos::CodePage850::toUtf8(systemName);
}

}  // namespace pm::dialogs
