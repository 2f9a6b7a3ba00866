// Counting and locating line breaks inside one stretch of stored bytes.
#pragma once

#include <cstddef>

namespace pm::text {

// A stretch is always a piece or part of one, so a CR LF pair only counts as one break when both
// of its bytes lie inside the stretch. An "element" is one insertion point: a byte, or a whole
// CR LF pair. These loops run on every look-up and on every imported byte, hence the vector code.
class ByteScan {
  public:
    struct Counts {
        size_t lineFeeds = 0;
        size_t pairs = 0;  // CR LF pairs, each also counted in lineFeeds
    };

    static Counts count(const char* data, size_t size);
    static size_t countLineFeeds(const char* data, size_t size);
    static size_t countPairs(const char* data, size_t size);

    // Byte offset where element `element` starts; `size` when it is the element count.
    static size_t byteOfElement(const char* data, size_t size, size_t element);

    // Offset of the nth LF (1-based) counted from the start, or from the end backwards; `size`
    // when there are fewer.
    static size_t findLineFeed(const char* data, size_t size, size_t nth);
    static size_t findLineFeedFromEnd(const char* data, size_t size, size_t nth);
};

}  // namespace pm::text
