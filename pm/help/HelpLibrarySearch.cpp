/*
 * Resolves a library name to the path of a regular file. The folder list is built anew for each
 * search of a plain name, so a change of HELP in the process takes effect at the next call.
 */
#include "pm/help/HelpLibrarySearch.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace pm::help {

namespace {

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // The overload with an error code does not throw; a path that is missing or cannot be examined
    // counts as no regular file.
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::optional<std::string> HelpLibrarySearch::find(const std::string& name) {
    if (name.empty()) return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    for (const std::string& folder : folders()) {
        std::string path = (std::filesystem::path(folder) / name).string();
        if (isRegularFile(path)) return path;
    }
    return std::nullopt;
}

std::vector<std::string> HelpLibrarySearch::folders() {
    std::vector<std::string> found;
    if (auto program = programFolder()) found.push_back(*program);
    const char* help = std::getenv("HELP");
    std::string_view path = help ? help : "";
    while (!path.empty()) {
        size_t end = path.find(':');
        std::string_view folder = path.substr(0, end);
        // Empty entries are skipped, so "/a::/b:" gives just /a and /b.
        if (!folder.empty()) found.emplace_back(folder);
        path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    }
    return found;
}

std::optional<std::string> HelpLibrarySearch::programFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the search goes on with the HELP folders alone.
    if (error) return std::nullopt;
    return program.parent_path().string();
}

}  // namespace pm::help
