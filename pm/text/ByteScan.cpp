#include "pm/text/ByteScan.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PM_TEXT_X86 1
#endif

namespace pm::text {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

#if PM_TEXT_X86

// Bit i is set when byte i of the block at `at` equals `value`.
unsigned maskOf(const char* data, size_t at, char value) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(value))));
}

// Bit i is set when byte i of the block at `at` is the LF of a CR LF pair; `at` must be > 0.
unsigned pairMaskOf(const char* data, size_t at) {
    return maskOf(data, at, kLf) & maskOf(data, at - 1, kCr);
}

// Masks here have 16 bits. Without a popcnt instruction in the baseline, __builtin_popcount
// becomes a library call that costs more than the whole loop step.
int bitCount(unsigned bits) {
    bits = bits - ((bits >> 1) & 0x5555u);
    bits = (bits & 0x3333u) + ((bits >> 2) & 0x3333u);
    bits = (bits + (bits >> 4)) & 0x0F0Fu;
    return static_cast<int>((bits + (bits >> 8)) & 0x1Fu);
}

// Bits of the LFs, and of the LFs that complete a CR LF pair, in the 32 bytes at `at` (> 0).
struct WideMasks {
    unsigned feeds;
    unsigned pairs;
};

__attribute__((target("avx2"))) inline WideMasks wideMasks(const char* data, size_t at) {
    __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
    __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at - 1));
    auto feeds = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(kLf))));
    auto crs = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(kCr))));
    return {feeds, feeds & crs};
}

// Needs at least 33 bytes. The last block overlaps the one before and only counts bytes not
// counted yet, so short stretches (the usual case between two matches) need no byte loop.
__attribute__((target("avx2,popcnt"))) ByteScan::Counts countWide(const char* data, size_t size) {
    ByteScan::Counts counts;
    counts.lineFeeds = data[0] == kLf;
    size_t at = 1;
    for (; at + 32 <= size; at += 32) {
        WideMasks masks = wideMasks(data, at);
        counts.lineFeeds += static_cast<size_t>(_mm_popcnt_u32(masks.feeds));
        counts.pairs += static_cast<size_t>(_mm_popcnt_u32(masks.pairs));
    }
    if (at < size) {
        size_t last = size - 32;
        unsigned fresh = ~0u << (at - last);
        WideMasks masks = wideMasks(data, last);
        counts.lineFeeds += static_cast<size_t>(_mm_popcnt_u32(masks.feeds & fresh));
        counts.pairs += static_cast<size_t>(_mm_popcnt_u32(masks.pairs & fresh));
    }
    return counts;
}

bool hasWideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    return wide;
}

#endif

}  // namespace

ByteScan::Counts ByteScan::count(const char* data, size_t size) {
    if (size == 0) return {};
#if PM_TEXT_X86
    if (size >= 33 && hasWideVectors()) return countWide(data, size);
#endif
    return {countLineFeeds(data, size), countPairs(data, size)};
}

size_t ByteScan::countLineFeeds(const char* data, size_t size) {
    size_t at = 0;
    size_t feeds = 0;
#if PM_TEXT_X86
    for (; at + 16 <= size; at += 16) feeds += static_cast<size_t>(bitCount(maskOf(data, at, kLf)));
#endif
    for (; at < size; ++at) feeds += data[at] == kLf;
    return feeds;
}

size_t ByteScan::countPairs(const char* data, size_t size) {
    if (size < 2) return 0;
    size_t at = 1;
    size_t pairs = 0;
#if PM_TEXT_X86
    for (; at + 16 <= size; at += 16) pairs += static_cast<size_t>(bitCount(pairMaskOf(data, at)));
#endif
    for (; at < size; ++at) pairs += data[at] == kLf && data[at - 1] == kCr;
    return pairs;
}

size_t ByteScan::byteOfElement(const char* data, size_t size, size_t element) {
    if (element == 0 || size == 0) return 0;
    // Byte 0 always starts an element; every other byte does unless it is the LF of a pair.
    size_t at = 1;
    size_t seen = 1;
#if PM_TEXT_X86
    for (; at + 16 <= size; at += 16) {
        size_t starts = 16 - static_cast<size_t>(bitCount(pairMaskOf(data, at)));
        if (seen + starts > element) break;
        seen += starts;
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == kLf && data[at - 1] == kCr) continue;
        if (seen == element) return at;
        ++seen;
    }
    return size;
}

size_t ByteScan::findLineFeed(const char* data, size_t size, size_t nth) {
    size_t at = 0;
#if PM_TEXT_X86
    for (; at + 16 <= size; at += 16) {
        unsigned feeds = maskOf(data, at, kLf);
        size_t here = static_cast<size_t>(bitCount(feeds));
        if (here >= nth) {
            while (--nth > 0) feeds &= feeds - 1;
            return at + static_cast<size_t>(__builtin_ctz(feeds));
        }
        nth -= here;
    }
#endif
    for (; at < size; ++at) {
        if (data[at] == kLf && --nth == 0) return at;
    }
    return size;
}

size_t ByteScan::findLineFeedFromEnd(const char* data, size_t size, size_t nth) {
    size_t end = size;
#if PM_TEXT_X86
    for (; end >= 16; end -= 16) {
        unsigned feeds = maskOf(data, end - 16, kLf);
        size_t here = static_cast<size_t>(bitCount(feeds));
        if (here >= nth) {
            for (;;) {
                int highest = 31 - __builtin_clz(feeds);
                if (--nth == 0) return end - 16 + static_cast<size_t>(highest);
                feeds &= ~(1u << highest);
            }
        }
        nth -= here;
    }
#endif
    while (end > 0) {
        --end;
        if (data[end] == kLf && --nth == 0) return end;
    }
    return size;
}

}  // namespace pm::text
