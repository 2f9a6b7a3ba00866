// The file dialog's edge between the file system, whose names are UTF-8 bytes, and the system,
// whose texts are code page 850. A name crosses only when it comes back unchanged, so that the
// name the dialog answers always opens the file the user picked, never another one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::dialogs {

class FileDialogNames {
  public:
    // The name as the system writes it; none when the code page cannot hold every character or
    // the bytes are not UTF-8.
    static std::optional<std::string> toSystem(std::string_view fileSystemName);
    static std::string toFileSystem(std::string_view systemName);
};

}  // namespace pm::dialogs
