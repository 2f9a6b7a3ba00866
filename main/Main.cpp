// The editor program: every file named on the command line opens in an editor window of its own.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/ProgramEntry.h"
#include "main/EditorApp.h"
#include "main/resources/EditorResources.h"
#include "pm/display/SystemDisplay.h"
#include "pm/dos/CodePage850.h"

namespace {

// The names as the system's texts hold them: full paths, as the file dialog gives them, in code
// page 850.
std::vector<std::string> startFiles(int argc, char** argv) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        std::filesystem::path path = std::filesystem::absolute(argv[i], error);
        const std::string name = error ? std::string(argv[i]) : path.lexically_normal().string();
        files.push_back(pm::dos::CodePage850::fromUtf8(name));
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    if (!pm::display::openSystemDisplay(error)) {
        std::fprintf(stderr, "quorvane: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    registerEditorResources(Application::programModule);
    return runProgram<EditorApp>("Quorvane", startFiles(argc, argv));
}
