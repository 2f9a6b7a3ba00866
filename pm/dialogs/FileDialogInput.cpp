/*
 * Decides whether a name means a folder, a pattern, a file or a missing folder, by making it a
 * full path and asking the file system about that path and its parent.
 */
#include "pm/dialogs/FileDialogInput.h"

#include "pm/dialogs/FileDialogPattern.h"
#include "pm/dos/FileSystemNames.h"

namespace pm::dialogs {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The last part of a name.
std::string_view lastPart(std::string_view name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

FileDialogTarget FileDialogInput::resolve(const std::filesystem::path& folder,
                                          std::string_view typed) {
    return resolveFileSystemName(folder, dos::FileSystemNames::toFileSystem(typed));
}

FileDialogTarget FileDialogInput::resolveFileSystemName(const std::filesystem::path& folder,
                                                        std::string_view fileSystemName) {
    using Kind = FileDialogTarget::Kind;
    std::filesystem::path named(fileSystemName);
    // Dots are resolved in the text alone, without following links: ../b.txt seen from /home/ann
    // becomes /home/b.txt.
    std::filesystem::path full = (named.is_absolute() ? named : folder / named).lexically_normal();
    // Folders are tested before wildcards, so an existing folder with '*' in its name is still
    // entered.
    if (isFolder(full)) return {Kind::Folder, full, {}};
    std::filesystem::path parent = full.parent_path();
    if (!isFolder(parent)) return {Kind::MissingFolder, parent, {}};
    // Listed names are in the code page, and so is the pattern that picks among them.
    if (FileDialogPattern::isPattern(lastPart(fileSystemName)))
        return {Kind::Pattern, parent, dos::FileSystemNames::shown(lastPart(fileSystemName))};
    // The file itself need not exist; only its folder has been checked.
    return {Kind::File, full, {}};
}

}  // namespace pm::dialogs
