/*
 * Carries out edits and lookups on a text held as one int per position, so that a line break
 * counts as one position whichever bytes it stands for. Text comes in on two roads: insertUser and
 * changeAll bring breaks to the form the text already has, while importChunk keeps the form found
 * in the bytes. Positions passed to bytes, insertUser, remove and importChunk are not checked and
 * must lie within the text.
 */
#include "TextModel.h"

#include <algorithm>

#include "pm/text/CaseFold.h"

namespace pm::text::testing {

namespace {

bool isBreak(int element) {
    return element >= TextModel::kLf;
}

}  // namespace

int64_t TextModel::lineCount() const {
    return 1 + std::count_if(elements_.begin(), elements_.end(), isBreak);
}

std::string TextModel::bytes(int64_t from, int64_t to) const {
    std::string out;
    for (int64_t i = from; i < to; ++i) {
        int element = elements_[static_cast<size_t>(i)];
        if (element == kCrLf)
            out += "\r\n";
        else if (element == kLf)
            out += '\n';
        else
            out += static_cast<char>(element);
    }
    return out;
}

int64_t TextModel::lineOfPosition(int64_t position) const {
    position = std::clamp<int64_t>(position, 0, length());
    return std::count_if(elements_.begin(), elements_.begin() + position, isBreak);
}

int64_t TextModel::lineStart(int64_t line) const {
    if (line < 0 || line >= lineCount()) return -1;
    int64_t seen = 0;
    for (int64_t i = 0; i < length() && seen < line; ++i) {
        if (isBreak(elements_[static_cast<size_t>(i)]) && ++seen == line) return i + 1;
    }
    return 0;
}

int64_t TextModel::lineLength(int64_t line) const {
    int64_t start = lineStart(line);
    if (start < 0) return -1;
    int64_t end = start;
    while (end < length() && !isBreak(elements_[static_cast<size_t>(end)])) ++end;
    return end - start;
}

// The first break decides for the whole text; a text without one counts as CrLf.
BreakForm TextModel::breakForm() const {
    auto first = std::find_if(elements_.begin(), elements_.end(), isBreak);
    return first != elements_.end() && *first == kLf ? BreakForm::Lf : BreakForm::CrLf;
}

int TextModel::charAt(int64_t position) const {
    if (position < 0 || position >= length()) return -1;
    int element = elements_[static_cast<size_t>(position)];
    return isBreak(element) ? TextStore::kBreak : element;
}

std::vector<int> TextModel::userElements(std::string_view text) const {
    int form = breakForm() == BreakForm::Lf ? kLf : kCrLf;
    std::vector<int> out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool pair = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (text[i] == '\n' || pair) {
            // A CR kept as a byte right before the break forces kCrLf, because a bare LF behind it
            // would read as one pair: "\r\r\n" becomes a CR and a kCrLf even in an LF text.
            out.push_back(!out.empty() && out.back() == '\r' ? kCrLf : form);
            i += pair ? 1 : 0;
        } else {
            out.push_back(static_cast<unsigned char>(text[i]));
        }
    }
    return out;
}

void TextModel::insertUser(int64_t position, std::string_view text) {
    std::vector<int> added = userElements(text);
    elements_.insert(elements_.begin() + position, added.begin(), added.end());
}

void TextModel::remove(int64_t from, int64_t to) {
    elements_.erase(elements_.begin() + from, elements_.begin() + to);
}

int64_t TextModel::importChunk(int64_t position, std::string_view bytes) {
    std::vector<int> added;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            added.push_back(kCrLf);
            ++i;
        } else if (bytes[i] == '\n') {
            added.push_back(kLf);
        } else {
            added.push_back(static_cast<unsigned char>(bytes[i]));
        }
    }
    // A CR that ended one chunk and an LF that starts the next are one break. With the CR at
    // position 4 and the chunk "\n" going in at 5, the CR is erased, a kCrLf goes in at 4 and the
    // answer is 5 again.
    if (!added.empty() && added.front() == kLf && position > 0 &&
        elements_[static_cast<size_t>(position - 1)] == '\r') {
        --position;
        elements_.erase(elements_.begin() + position);
        added.front() = kCrLf;
    }
    elements_.insert(elements_.begin() + position, added.begin(), added.end());
    return position + static_cast<int64_t>(added.size());
}

std::vector<int> TextModel::patternElements(std::string_view pattern, bool caseSensitive) {
    std::vector<int> out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        bool pair = pattern[i] == '\r' && i + 1 < pattern.size() && pattern[i + 1] == '\n';
        if (pattern[i] == '\n' || pair) {
            out.push_back(kLf);
            i += pair ? 1 : 0;
        } else {
            auto byte = static_cast<unsigned char>(pattern[i]);
            out.push_back(caseSensitive ? byte : CaseFold::fold(byte));
        }
    }
    return out;
}

// The caller must make sure that pattern.size() elements follow from at on; there is no check
// here.
bool TextModel::matchesAt(const std::vector<int>& pattern, size_t at, bool caseSensitive) const {
    for (size_t k = 0; k < pattern.size(); ++k) {
        int element = elements_[at + k];
        // Breaks are sorted out before folding, since the cast to unsigned char would turn 256
        // into 0 and let a break match a NUL byte.
        if (pattern[k] == kLf) {
            if (!isBreak(element)) return false;
        } else if (isBreak(element) ||
                   (caseSensitive
                        ? element
                        : CaseFold::fold(static_cast<unsigned char>(element))) != pattern[k]) {
            return false;
        }
    }
    return true;
}

std::optional<SearchMatch> TextModel::search(std::string_view pattern, int64_t from, int64_t stop,
                                             bool caseSensitive) const {
    std::vector<int> wanted = patternElements(pattern, caseSensitive);
    if (stop < 0 || stop > length()) stop = length();
    from = std::clamp<int64_t>(from, 0, length());
    if (wanted.empty()) return std::nullopt;
    auto size = static_cast<int64_t>(wanted.size());
    for (int64_t at = from; at + size <= stop; ++at) {
        if (matchesAt(wanted, static_cast<size_t>(at), caseSensitive)) return SearchMatch{at, size};
    }
    return std::nullopt;
}

ChangeAllResult TextModel::changeAll(std::string_view pattern, std::string_view replacement,
                                     int64_t from, int64_t stop, bool caseSensitive) {
    std::vector<int> wanted = patternElements(pattern, caseSensitive);
    // Made before anything changes, so the breaks in the replacement follow the first break of the
    // old text, even if that one is replaced.
    std::vector<int> added = userElements(replacement);
    if (stop < 0 || stop > length()) stop = length();
    from = std::clamp<int64_t>(from, 0, length());
    ChangeAllResult result;
    if (wanted.empty()) return result;
    std::vector<int> out(elements_.begin(), elements_.begin() + from);
    int64_t at = from;
    auto size = static_cast<int64_t>(wanted.size());
    while (at < stop) {
        if (at + size <= stop && matchesAt(wanted, static_cast<size_t>(at), caseSensitive)) {
            result.lastPosition = static_cast<int64_t>(out.size());
            out.insert(out.end(), added.begin(), added.end());
            ++result.count;
            // Going on behind the match keeps matches from overlapping: "aa" to "b" turns "aaa"
            // into "ba" with a count of 1.
            at += size;
        } else {
            out.push_back(elements_[static_cast<size_t>(at++)]);
        }
    }
    if (result.count == 0) return ChangeAllResult{};
    result.replacementLength = static_cast<int64_t>(added.size());
    // No match reaches past stop, so the loop ends exactly there and nothing is lost or doubled.
    out.insert(out.end(), elements_.begin() + stop, elements_.end());
    elements_ = std::move(out);
    return result;
}

}  // namespace pm::text::testing
