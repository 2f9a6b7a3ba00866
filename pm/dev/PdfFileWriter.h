// The built-in PDF printer's output: a finished document saved into a folder under its name.
// A file that exists is never replaced; the next free numbered name is taken instead.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pm::dev {

class PdfFileWriter {
  public:
    // The file name for a document name (code page 850): UTF-8, with the characters that cannot
    // or should not stand in a file name replaced by '_', no leading dots, and ".pdf" at the end;
    // "Document.pdf" for a name with nothing left.
    static std::string fileNameFor(std::string_view documentName);
    // The n-th name tried for a file name: n = 1 is the name itself, then "Name (2).pdf", ...
    static std::string numberedName(const std::string& fileName, int n);

    // Writes the bytes into the folder under the first free name and answers the path; none
    // when the folder cannot be written, in which case no file is left behind.
    static std::optional<std::filesystem::path> write(const std::filesystem::path& folder,
                                                      std::string_view documentName,
                                                      std::string_view bytes);

  private:
    static bool writeAll(int fd, std::string_view bytes);
};

}  // namespace pm::dev
