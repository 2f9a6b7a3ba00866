// What the editor takes from its command line: the files to open, each in a window of its own.
#pragma once

#include <string>
#include <vector>

class CommandLine {
  public:
    // Full paths, as the file dialog gives them, made from the arguments byte for byte: a name
    // the system's code page cannot write still opens, and saves, the very file named.
    static std::vector<std::string> fileNames(int argc, const char* const* argv);
};
