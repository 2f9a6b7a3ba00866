// The help library file: one header line, then the checked library text in code page 850.
//
//   QUORVANE-HELP-LIBRARY <version> <length> <checksum>\n
//   <length bytes of library text>
//
// The version is 1; the length is decimal; the checksum is the 32-bit FNV-1a hash of the text,
// as eight lower-case hexadecimal digits. The loader checks the header, the length (so that a
// truncated or lengthened file is refused), the checksum and then the text itself as the compiler
// did, so that a library that loads is one the help window can show.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pm/help/HelpLibrary.h"
#include "pm/pmhelp.h"

namespace pm::help {

struct HelpLibraryLoad {
    std::shared_ptr<const HelpLibrary> library;
    ULONG returnCode = 0;  // an HMERR_ code when there is no library
    std::string message;   // what is wrong, for a person
};

class HelpLibraryFile {
  public:
    static constexpr std::string_view kMagic = "QUORVANE-HELP-LIBRARY";
    static constexpr unsigned kVersion = 1;
    // Larger files are refused rather than read: no help text comes near it.
    static constexpr size_t kLargestFile = 16 * 1024 * 1024;

    // The file's bytes for a checked library text.
    static std::string encode(std::string_view text);
    static HelpLibraryLoad decode(std::string_view bytes);
    // Reads and decodes the file; the path is UTF-8.
    static HelpLibraryLoad load(const std::string& path);

  private:
    static std::string header(size_t length, std::uint32_t sum);
    static std::uint32_t checksum(std::string_view text);
};

}  // namespace pm::help
