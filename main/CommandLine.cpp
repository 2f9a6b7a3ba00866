/*
 * Turns each argument after the program name into an absolute, normalised path, keeping the
 * argument unchanged when the path cannot be made.
 */
#include "main/CommandLine.h"

#include <filesystem>
#include <system_error>

std::vector<std::string> CommandLine::fileNames(int argc, const char* const* argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(argv[i], error);
        files.push_back(error ? std::string(argv[i]) : path.lexically_normal().native());
    }
    return files;
}
