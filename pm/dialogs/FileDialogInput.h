// What a name typed into the file dialog, or given to it by its caller, means, seen from the
// folder the dialog shows: a folder to go to, a pattern to list files by (in its folder), a file,
// or a place whose folder does not exist. Relative names start from the shown folder; "." and
// ".." are taken as written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pm::dialogs {

struct FileDialogTarget {
    enum class Kind { Folder, Pattern, File, MissingFolder };
    Kind kind = Kind::Folder;
    std::filesystem::path path;  // the folder, or for a file its full name
    std::string pattern;         // for a pattern, code page 850
};

class FileDialogInput {
  public:
    // A name typed in the system's code page.
    static FileDialogTarget resolve(const std::filesystem::path& folder, std::string_view typed);
    // A name in the file system's bytes, as the caller's record holds it.
    static FileDialogTarget resolveFileSystemName(const std::filesystem::path& folder,
                                                  std::string_view fileSystemName);
};

}  // namespace pm::dialogs
