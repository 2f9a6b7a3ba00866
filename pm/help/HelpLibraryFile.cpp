/*
 * Wraps library text in a header line and unwraps it again. load() reads the file into memory and
 * passes it to decode(), which goes from the cheap checks to the costly one: magic, version, exact
 * header, length, checksum, and last the full parse. A failure at any stage gives a result with no
 * library, a code and a message.
 */
#include "pm/help/HelpLibraryFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "pm/help/HelpSourceParser.h"

namespace pm::help {

namespace {

HelpLibraryLoad malformed(std::string message) {
    return {nullptr, HMERR_LIBRARY_MALFORMED, std::move(message)};
}

template <typename Number>
bool readNumber(std::string_view& fields, Number& value, int base) {
    while (!fields.empty() && fields.front() == ' ') fields.remove_prefix(1);
    auto [end, error] = std::from_chars(fields.data(), fields.data() + fields.size(), value, base);
    // A number too large for its type is an error here as well, so the caller never goes on with a
    // cut value.
    if (error != std::errc() || end == fields.data()) return false;
    fields.remove_prefix(size_t(end - fields.data()));
    return true;
}

}  // namespace

std::string HelpLibraryFile::encode(std::string_view text) {
    return header(text.size(), checksum(text)) + std::string(text);
}

std::string HelpLibraryFile::header(size_t length, std::uint32_t sum) {
    // The longest line is 63 characters, even with a ten-digit version and a twenty-digit length,
    // so it fits with its terminating null.
    char line[96];
    std::snprintf(line, sizeof line, "%.*s %u %zu %08x\n", int(kMagic.size()), kMagic.data(),
                  kVersion, length, unsigned(sum));
    return line;
}

HelpLibraryLoad HelpLibraryFile::decode(std::string_view bytes) {
    size_t headerEnd = bytes.find('\n');
    if (bytes.substr(0, kMagic.size()) != kMagic || headerEnd == std::string_view::npos)
        return malformed("not a help library (no QUORVANE-HELP-LIBRARY header)");
    // The magic holds no line feed, so headerEnd lies at or after its end and the subtraction
    // cannot wrap.
    std::string_view fields = bytes.substr(kMagic.size(), headerEnd - kMagic.size());
    unsigned version = 0;
    size_t length = 0;
    std::uint32_t sum = 0;
    if (!readNumber(fields, version, 10)) return malformed("the header has no version");
    if (version != kVersion)
        return malformed("library version " + std::to_string(version) + ", this system reads " +
                         std::to_string(kVersion));
    // Only the header the compiler writes is taken, digit for digit.
    if (!readNumber(fields, length, 10) || !readNumber(fields, sum, 16) ||
        bytes.substr(0, headerEnd + 1) != header(length, sum))
        return malformed("the header's length or checksum is damaged");
    std::string_view text = bytes.substr(headerEnd + 1);
    if (text.size() != length)
        return malformed("the library holds " + std::to_string(text.size()) +
                         " bytes of text where its header says " + std::to_string(length) +
                         (text.size() < length ? " (truncated)" : ""));
    if (checksum(text) != sum) return malformed("the text does not match its checksum");
    HelpSourceResult parsed = HelpSourceParser::parse(text);
    if (!parsed.library)
        return malformed("line " + std::to_string(parsed.error.line) + ": " + parsed.error.message);
    return {std::make_shared<const HelpLibrary>(std::move(*parsed.library)), 0, {}};
}

HelpLibraryLoad HelpLibraryFile::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {nullptr, HMERR_LIBRARY_UNREADABLE, "cannot open: " + std::string(strerror(errno))};
    std::string bytes;
    char block[64 * 1024];
    // The last, short block makes read() fail but still has a count: a file of 100,000 bytes comes
    // as 65,536 and then 34,464, and the next turn counts 0 and ends the loop.
    while (file.read(block, sizeof block) || file.gcount() > 0) {
        bytes.append(block, size_t(file.gcount()));
        if (bytes.size() > kLargestFile) return malformed("larger than any help library");
    }
    // Reaching the end sets only the eof and fail bits; the bad bit means a real read error.
    if (file.bad()) return {nullptr, HMERR_LIBRARY_UNREADABLE, "reading failed"};
    return decode(bytes);
}

std::uint32_t HelpLibraryFile::checksum(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        // Without the cast a byte from 0x80 up could be sign-extended and change the upper 24 bits
        // of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace pm::help
