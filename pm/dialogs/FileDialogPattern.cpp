/*
 * The constructor splits the text at ';' into folded alternatives; matches folds the name the same
 * way and accepts it as soon as one alternative fits.
 */
#include "pm/dialogs/FileDialogPattern.h"

#include <algorithm>

#include "pm/text/CaseFold.h"

namespace pm::dialogs {

namespace {

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = text::CaseFold::fold(c);
    return out;
}

}  // namespace

bool FileDialogPattern::isPattern(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

FileDialogPattern::FileDialogPattern(std::string_view text) : text_(text) {
    size_t start = 0;
    // The <= admits one last empty part after a closing ';', which is then dropped like the empty
    // middle of "*.c;;*.h".
    while (start <= text.size()) {
        size_t end = std::min(text.find(';', start), text.size());
        std::string_view part = text.substr(start, end - start);
        if (part == "*.*") part = "*";
        if (!part.empty()) alternatives_.push_back(folded(part));
        start = end + 1;
    }
    // An empty text, or one of semicolons alone, matches every name.
    if (alternatives_.empty()) alternatives_.push_back("*");
}

bool FileDialogPattern::matches(std::string_view name) const {
    std::string lower = folded(name);
    return std::any_of(alternatives_.begin(), alternatives_.end(),
                       [&](const std::string& pattern) { return matchesOne(pattern, lower); });
}

// Greedy matching that backtracks only to the last '*', which is linear for ordinary patterns
// and never exponential.
bool FileDialogPattern::matchesOne(std::string_view pattern, std::string_view name) {
    size_t p = 0, n = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            // The last star takes one more character and the rest is tried again: "*ab" on "aab"
            // fails at n = 1, goes back to p = 1, n = 1 and matches.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace pm::dialogs
