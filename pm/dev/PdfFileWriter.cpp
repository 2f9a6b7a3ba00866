/*
 * Saves a finished document under a name made from its title. The title is cleaned and converted
 * to UTF-8, then numbered variants are tried until one can be created exclusively; a file that
 * cannot be written in full is removed again.
 */
#include "pm/dev/PdfFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string_view>

#include "pm/base/CodePage850.h"

namespace pm::dev {

namespace {

// Long enough for any title, short enough that a number and ".pdf" still fit a file name.
constexpr std::size_t longestStem = 200;
// Bounds the search: when this many names are all taken, write answers none.
constexpr int mostNumbers = 10000;

// Takes an unsigned char so that code page letters from 0x80 up do not compare as negative and
// count as control characters.
bool isUnsafe(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return true;
    return std::string_view("/\\:*?\"<>|").find(char(c)) != std::string_view::npos;
}

bool endsWithPdf(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".pdf";
}

// Cuts at a character boundary of the UTF-8 text.
std::string cutUtf8(std::string text, std::size_t length) {
    // text[length] is the first byte dropped. If it continues a character, the cut moves back to
    // that character's first byte: a two-byte letter at 199 and 200 is dropped whole, leaving 199
    // bytes.
    if (text.size() <= length) return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    text.resize(length);
    return text;
}

}  // namespace

std::string PdfFileWriter::fileNameFor(std::string_view documentName) {
    std::string safe;
    for (const char c : documentName) safe += isUnsafe(static_cast<unsigned char>(c)) ? '_' : c;
    std::string stem = base::CodePage850::toUtf8(safe);
    // An extension already in the title goes first, so that it is not doubled: " .Report: Q1.PDF"
    // becomes "Report_ Q1.pdf".
    if (endsWithPdf(stem)) stem.resize(stem.size() - 4);
    const auto first = stem.find_first_not_of(". ");
    stem = first == std::string::npos ? std::string() : stem.substr(first);
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    stem = cutUtf8(std::move(stem), longestStem);
    if (stem.empty()) stem = "Document";
    return stem + ".pdf";
}

std::string PdfFileWriter::numberedName(const std::string& fileName, int n) {
    if (n <= 1) return fileName;
    // Relies on the name ending in the four characters of ".pdf", as fileNameFor makes it.
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    return stem + " (" + std::to_string(n) + ").pdf";
}

std::optional<std::filesystem::path> PdfFileWriter::write(const std::filesystem::path& folder,
                                                          std::string_view documentName,
                                                          std::string_view bytes) {
    const std::string fileName = fileNameFor(documentName);
    for (int n = 1; n <= mostNumbers; ++n) {
        const std::filesystem::path path = folder / numberedName(fileName, n);
        // O_EXCL makes taking the name and creating the file one step: no file is replaced,
        // even one that appears while we look.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another number; other errors, such as a missing folder, end
        // the search.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        const bool written = writeAll(fd, bytes);
        // close comes first in the condition so that the descriptor is released even after a
        // failed write; its own failure can report a late write error.
        if (::close(fd) != 0 || !written) {
            ::unlink(path.c_str());
            return std::nullopt;
        }
        return path;
    }
    return std::nullopt;
}

bool PdfFileWriter::writeAll(int fd, std::string_view bytes) {
    // A write may take only part of the bytes, so the rest is offered again. An interrupted call
    // is repeated, and empty input succeeds at once.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace pm::dev
