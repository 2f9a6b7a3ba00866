// The editor program: every file named on the command line opens in an editor window of its own.
#include <cstdio>
#include <string>

#include "app/ProgramEntry.h"
#include "main/CommandLine.h"
#include "main/EditorApp.h"
#include "main/resources/EditorResources.h"
#include "pm/pmwin.h"

int main(int argc, char** argv) {
    std::string error;
    if (!pm::openSystemDisplay(error)) {
        std::fprintf(stderr, "quorvane: cannot open the display: %s\n", error.c_str());
        return 1;
    }
    registerEditorResources(Application::programModule);
    return runProgram<EditorApp>("Quorvane", CommandLine::fileNames(argc, argv));
}
