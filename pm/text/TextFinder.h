// A search pattern prepared for fast matching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::text {

// The pattern is kept in the form it is compared in: each line break in it (CR LF or a lone LF)
// becomes one LF that matches any break of the text, whatever its bytes; a lone CR stays a CR
// and matches only a lone CR. Without case sensitivity the pattern is folded (CaseFold).
// Patterns without CR or LF are compared byte for byte against the stored bytes with vector
// code; the rare pattern that spans a break is matched element by element (see MatchScanner).
class TextFinder {
  public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    TextFinder(std::string_view pattern, bool caseSensitive);

    bool empty() const { return needle_.empty(); }
    bool caseSensitive() const { return caseSensitive_; }
    // Whether the pattern holds a line break or a CR and so needs element-wise matching.
    bool spansBreaks() const { return spansBreaks_; }
    // Length of a match in insertion points, and in bytes on the fast path.
    size_t size() const { return needle_.size(); }
    const std::string& needle() const { return needle_; }
    // Standard prefix table for element-wise matching.
    const std::vector<size_t>& prefixTable() const { return prefixTable_; }
    unsigned char comparable(unsigned char byte) const;

    // Offset of the first match starting in [from, size) of one contiguous stretch and lying
    // wholly inside it; npos when there is none. Fast path only.
    size_t findIn(const char* data, size_t size, size_t from) const;

  private:
    bool matchesAt(const char* data) const;
    size_t findScalar(const char* data, size_t size, size_t from) const;

    std::string needle_;
    std::vector<size_t> prefixTable_;
    bool caseSensitive_;
    bool spansBreaks_ = false;
    unsigned char first_[2] = {0, 0};  // both byte values a match may start with
    unsigned char last_[2] = {0, 0};   // and end with
};

}  // namespace pm::text
