// A trivially correct text model for differential tests of the text store.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pm/text/TextStore.h"

namespace pm::text::testing {

// The text as a vector of elements: a byte, or a break that remembers its bytes. Every operation
// is the plainest loop that does what the store promises.
class TextModel {
  public:
    static constexpr int kLf = 256;
    static constexpr int kCrLf = 257;

    int64_t length() const { return static_cast<int64_t>(elements_.size()); }
    int64_t lineCount() const;
    std::string bytes(int64_t from, int64_t to) const;
    std::string bytes() const { return bytes(0, length()); }
    int64_t lineOfPosition(int64_t position) const;
    int64_t lineStart(int64_t line) const;
    int64_t lineLength(int64_t line) const;
    BreakForm breakForm() const;
    int charAt(int64_t position) const;

    void insertUser(int64_t position, std::string_view text);
    void remove(int64_t from, int64_t to);
    int64_t importChunk(int64_t position, std::string_view bytes);
    std::optional<SearchMatch> search(std::string_view pattern, int64_t from, int64_t stop,
                                      bool caseSensitive) const;
    ChangeAllResult changeAll(std::string_view pattern, std::string_view replacement, int64_t from,
                              int64_t stop, bool caseSensitive);

  private:
    std::vector<int> userElements(std::string_view text) const;
    static std::vector<int> patternElements(std::string_view pattern, bool caseSensitive);
    bool matchesAt(const std::vector<int>& pattern, size_t at, bool caseSensitive) const;

    std::vector<int> elements_;
};

}  // namespace pm::text::testing
