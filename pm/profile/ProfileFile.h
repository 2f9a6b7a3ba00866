// A profile written as text, so that a user or a test can state the entries exactly:
//
//   # The default printer and one printer.
//   [PM_SPOOLER]
//   PRINTER=Laser;
//   [PM_SPOOLER_PRINTER]
//   Laser=LPT1;PSCRIPT.Laser;LPT1Q;;
//
// "[name]" starts an application; "key=value" sets a key of the application above it. The key is
// the text before the first '=', the value everything after it, byte for byte (spaces and a
// trailing ';' included). Blank lines and lines starting with '#' are ignored; a CR before a line
// end is dropped. Any other line is a mistake: it is reported with its line number and skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/profile/ProfileData.h"

namespace pm::profile {

class ProfileFile {
  public:
    // The entries of a profile text; each skipped line adds a description to `mistakes`.
    static ProfileData parse(std::string_view text, std::vector<std::string>& mistakes);

    // Far more than any list of printers needs.
    static constexpr std::size_t maxBytes = std::size_t{1} << 20;

    // Reads the file; none, with the reason in `failure`, when it cannot be read, is no regular
    // file (a FIFO or a device, which may never end) or holds more than maxBytes.
    static std::optional<std::string> read(const std::string& path, std::string& failure);
};

}  // namespace pm::profile
