// Where a help library named in a HELPINIT is: a name with a '/' is a path, used as given;
// a plain file name is looked for beside the program, then in each folder of the HELP
// environment variable (folders separated by ':'), and the first regular file found is taken.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pm::help {

class HelpLibrarySearch {
  public:
    // The path of the library (UTF-8 names), none when no folder has it.
    static std::optional<std::string> find(const std::string& name);
    // The folders a plain file name is looked for in, in order.
    static std::vector<std::string> folders();

  private:
    static std::optional<std::string> programFolder();
};

}  // namespace pm::help
