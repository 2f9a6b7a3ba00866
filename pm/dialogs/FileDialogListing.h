// What one folder holds, as the file dialog shows it: its sub-folders and its files, each list
// in the order a person looks for a name (case ignored, numbers by their value), read once with
// one pass over the folder. Names the system's code page cannot hold are counted, not listed.
// Devices, pipes and sockets are left out: only a file opens as a text, and a pipe in the list
// would only invite a wait for a peer that may never come.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pm::dialogs {

class FileDialogListing {
  public:
    // Reads the folder; a folder that cannot be read lists nothing and says why.
    static FileDialogListing read(const std::filesystem::path& folder);

    // Code page 850 names, sorted.
    const std::vector<std::string>& folders() const { return folders_; }
    const std::vector<std::string>& files() const { return files_; }
    int unrepresentable() const { return unrepresentable_; }
    // Why the folder could not be read; empty when it was.
    const std::string& error() const { return error_; }

    // True when a comes before b as a person expects names to be ordered.
    static bool comesBefore(std::string_view a, std::string_view b);

  private:
    void add(std::string_view name, bool isSubfolder);
    void sort();

    std::vector<std::string> folders_;
    std::vector<std::string> files_;
    int unrepresentable_ = 0;
    std::string error_;
};

}  // namespace pm::dialogs
