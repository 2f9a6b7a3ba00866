/*
 * Decides what a typed name means by asking the file system about it and then about its parent.
 * The order of the tests settles doubtful cases: an existing folder wins even if its name looks
 * like a pattern.
 */
#include "pm/dialogs/FileDialogInput.h"

#include "pm/dialogs/FileDialogNames.h"
#include "pm/dialogs/FileDialogPattern.h"

namespace pm::dialogs {

namespace {

bool isFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// The last part of a typed name, as typed, in code page 850.
std::string_view lastPart(std::string_view typed) {
    size_t slash = typed.find_last_of('/');
    return slash == std::string_view::npos ? typed : typed.substr(slash + 1);
}

}  // namespace

FileDialogTarget FileDialogInput::resolve(const std::filesystem::path& folder,
                                          std::string_view typed) {
    using Kind = FileDialogTarget::Kind;
    std::filesystem::path named(FileDialogNames::toFileSystem(typed));
    // Dots are folded in the text alone: "../a.txt" typed in /work/docs gives /work/a.txt.
    std::filesystem::path full = (named.is_absolute() ? named : folder / named).lexically_normal();
    if (isFolder(full)) return {Kind::Folder, full, {}};
    std::filesystem::path parent = full.parent_path();
    if (!isFolder(parent)) return {Kind::MissingFolder, parent, {}};
    if (FileDialogPattern::isPattern(lastPart(typed)))
        return {Kind::Pattern, parent, std::string(lastPart(typed))};
    // The file itself may not exist; that is left to the caller.
    return {Kind::File, full, {}};
}

}  // namespace pm::dialogs
