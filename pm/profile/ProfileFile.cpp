/*
 * Turns a profile's text into entries in two independent steps. read() fetches the whole file as
 * unconverted bytes, and parse() works on text alone, so it needs no file. parse() goes through
 * the text once and carries the current application from line to line; a faulty line is noted and
 * the next one is tried.
 */
#include "pm/profile/ProfileFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pm::profile {

namespace {

std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string mistake(std::size_t lineNumber, std::string_view what) {
    return "line " + std::to_string(lineNumber) + ": " + std::string(what);
}

}  // namespace

ProfileData ProfileFile::parse(std::string_view text, std::vector<std::string>& mistakes) {
    ProfileData data;
    std::optional<std::string> application;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = withoutLineEnd(text.substr(0, end));
        // With "ab\ncd" the first round finds the line end at 2 and removes three bytes; the
        // second finds none and takes the rest, so a last line needs no line end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;

        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Below three characters the name would be empty, as in "[]". The application before
            // stays current.
            if (line.size() < 3 || line.back() != ']') {
                mistakes.push_back(mistake(lineNumber, "an application is written [name]"));
                continue;
            }
            // The name is only remembered here; the application enters the data with its first
            // key.
            application = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals == 0) {
            mistakes.push_back(mistake(lineNumber, "a key is written key=value"));
        } else if (!application) {
            mistakes.push_back(mistake(lineNumber, "a key comes after its [application]"));
        } else {
            // "PRINTER=Laser;" has its '=' at 7, giving the key "PRINTER" and the text "Laser;".
            // Nothing after the '=' stores an empty text.
            data.set(*application, line.substr(0, equals), std::string(line.substr(equals + 1)));
        }
    }
    return data;
}

std::optional<std::string> ProfileFile::read(const std::string& path, std::string& failure) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        failure = "it could not be read to its end";
        return std::nullopt;
    }
    return text.str();
}

}  // namespace pm::profile
