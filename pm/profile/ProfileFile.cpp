/*
 * Turns a profile's text into its entries, and fetches such a text from disk. The two halves do
 * not call each other: reading yields either the whole text or a reason for failing, while parsing
 * works on text already in memory and carries on past bad lines. Neither keeps state between
 * calls.
 */
#include "pm/profile/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pm::profile {

namespace {

std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string mistake(std::size_t lineNumber, std::string_view what) {
    return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

// Up to one byte more than a profile may hold, whatever size the file says (files of the
// kernel's own file systems say 0), so that an endless one is noticed without reading it all.
std::optional<std::string> readRegularFile(int descriptor, std::string& failure) {
    struct stat status {};
    // Asks the open descriptor rather than the path, so the file checked is the one read, even if
    // the path is replaced meanwhile.
    if (fstat(descriptor, &status) != 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        failure = "it is not a regular file";
        return std::nullopt;
    }
    std::string text(ProfileFile::maxBytes + 1, '\0');
    std::size_t size = 0;
    // A read may return less than asked for, so this goes on until the file ends or the buffer is
    // full; a full buffer means at least 1048577 bytes, one over the limit.
    while (size < text.size()) {
        const ssize_t count = ::read(descriptor, text.data() + size, text.size() - size);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            failure = std::strerror(errno);
            return std::nullopt;
        }
        if (count == 0) break;
        size += std::size_t(count);
    }
    if (size > ProfileFile::maxBytes) {
        failure = "it is larger than " + std::to_string(ProfileFile::maxBytes) + " bytes";
        return std::nullopt;
    }
    text.resize(size);
    return text;
}

}  // namespace

ProfileData ProfileFile::parse(std::string_view text, std::vector<std::string>& mistakes) {
    ProfileData data;
    std::optional<std::string> application;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = withoutLineEnd(text.substr(0, end));
        // Without a final line end, the rest of the text is the last line, and removing all of it
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.size() < 3 || line.back() != ']') {
                mistakes.push_back(mistake(lineNumber, "an application is written [name]"));
                continue;
            }
            // Only remembered here: an application enters the data with its first key, so one
            // without keys leaves no entry.
            application = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        // An empty key is refused but an empty value is not: "=x" is a mistake, "a=" sets an empty
        // text, and "a=b=c" gives "a" the text "b=c".
        if (equals == std::string_view::npos || equals == 0) {
            mistakes.push_back(mistake(lineNumber, "a key is written key=value"));
        } else if (!application) {
            mistakes.push_back(mistake(lineNumber, "a key comes after its [application]"));
        } else {
            data.set(*application, line.substr(0, equals), std::string(line.substr(equals + 1)));
        }
    }
    return data;
}

std::optional<std::string> ProfileFile::read(const std::string& path, std::string& failure) {
    // Opening does not wait for a FIFO's writer; what is no regular file is not read at all.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    std::optional<std::string> text = readRegularFile(descriptor, failure);
    close(descriptor);
    return text;
}

}  // namespace pm::profile
