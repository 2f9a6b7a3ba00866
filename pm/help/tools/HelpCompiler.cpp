// The help library compiler: checks a help source (UTF-8) and writes the library file the help
// manager loads. A fault in the source is reported as "<source>:<line>: error: <what>" and no
// library is written, so that the build stops at it.
//
//   quorvane_helpc <source> <library>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "pm/help/HelpLibraryFile.h"
#include "pm/help/HelpSourceParser.h"
#include "pm/help/HelpSourceText.h"

namespace {

using pm::help::HelpLibraryFile;
using pm::help::HelpSourceError;

int report(const std::string& source, const HelpSourceError& error) {
    std::cerr << source << ':' << error.line << ": error: " << error.message << '\n';
    return 1;
}

int failure(const std::string& what) {
    std::cerr << "quorvane_helpc: " << what << '\n';
    return 1;
}

// Writes beside the target and renames, so that a failed write never leaves half a library.
bool writeFile(const std::string& path, const std::string& bytes) {
    std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), std::streamsize(bytes.size())) || !out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return failure("usage: quorvane_helpc <source> <library>");
    const std::string source = argv[1], library = argv[2];
    std::ifstream in(source, std::ios::binary);
    if (!in) return failure("cannot read " + source);
    std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    auto text = pm::help::HelpSourceText::fromUtf8(utf8);
    if (!text.text) return report(source, text.error);
    auto parsed = pm::help::HelpSourceParser::parse(*text.text);
    if (!parsed.library) return report(source, parsed.error);

    std::string bytes = HelpLibraryFile::encode(*text.text);
    auto check = HelpLibraryFile::decode(bytes);
    if (!check.library) return failure("the library written would not load: " + check.message);
    if (!writeFile(library, bytes)) return failure("cannot write " + library);
    return 0;
}
