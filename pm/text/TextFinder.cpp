/*
 * Prepares a search pattern once, then finds it in contiguous stretches of bytes. The constructor
 * builds the compared form, the byte values a match may start and end with and, just for patterns
 * holding CR or LF, the prefix table. findIn hands a single case-sensitive byte to memchr;
 * otherwise findWide sifts blocks of 32 offsets where the processor allows it, and findScalar
 * takes over at the offset where blocks no longer fit. Both confirm a candidate with matchesAt.
 */
#include "pm/text/TextFinder.h"

#include <cstring>

#include "pm/text/CaseFold.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PM_TEXT_X86 1
#endif

namespace pm::text {

namespace {

#if PM_TEXT_X86

bool hasWideVectors() {
    // BMI is needed besides AVX2 because findWide clears bits with _blsr_u32. The static makes the
    // query run once, on the first call.
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
    return wide;
}

// Candidates are the offsets whose first and last bytes both fit the pattern; on text they are
// rare enough that checking the middle with a plain comparison costs nothing worth measuring.
template <bool kFold>
__attribute__((target("avx2,bmi"))) size_t findWide(const char* data, size_t size, size_t from,
                                                    size_t length, const unsigned char first[2],
                                                    const unsigned char last[2],
                                                    bool (*check)(const void*, const char*),
                                                    const void* self, size_t* resume) {
    const __m256i first0 = _mm256_set1_epi8(static_cast<char>(first[0]));
    const __m256i first1 = _mm256_set1_epi8(static_cast<char>(first[1]));
    const __m256i last0 = _mm256_set1_epi8(static_cast<char>(last[0]));
    const __m256i last1 = _mm256_set1_epi8(static_cast<char>(last[1]));
    size_t at = from;
    // The tail load reads 32 bytes from at + length - 1, so this bound covers both loads. With
    // size 100 and length 5, blocks start at 0, 32 and 64 (64 + 4 + 32 = 100), and the loop ends
    // at 96.
    for (; at + length - 1 + 32 <= size; at += 32) {
        __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
        __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + length - 1));
        __m256i headFits = _mm256_cmpeq_epi8(head, first0);
        __m256i tailFits = _mm256_cmpeq_epi8(tail, last0);
        if constexpr (kFold) {
            headFits = _mm256_or_si256(headFits, _mm256_cmpeq_epi8(head, first1));
            tailFits = _mm256_or_si256(tailFits, _mm256_cmpeq_epi8(tail, last1));
        }
        auto candidates =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(headFits, tailFits)));
        // Bit i stands for a match starting at at + i. Taking the lowest bit first returns the
        // leftmost match: with bits 2 and 4 set, at + 2 is checked before at + 4.
        while (candidates != 0) {
            size_t offset = at + static_cast<size_t>(__builtin_ctz(candidates));
            if (check(self, data + offset)) return offset;
            candidates = _blsr_u32(candidates);
        }
    }
    *resume = at;
    return TextFinder::npos;
}

#endif

}  // namespace

TextFinder::TextFinder(std::string_view pattern, bool caseSensitive)
    : caseSensitive_(caseSensitive) {
    needle_.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        char byte = pattern[i];
        // Dropping one byte of the pair keeps the needle as long as its match is in positions:
        // "a\r\nb" becomes three bytes.
        if (byte == '\r' && i + 1 < pattern.size() && pattern[i + 1] == '\n') {
            byte = '\n';
            ++i;
        }
        if (byte == '\r' || byte == '\n') spansBreaks_ = true;
        needle_.push_back(static_cast<char>(comparable(static_cast<unsigned char>(byte))));
    }
    if (needle_.empty()) return;
    auto front = static_cast<unsigned char>(needle_.front());
    auto back = static_cast<unsigned char>(needle_.back());
    // findWide compares unfolded text, so without case sensitivity it needs both forms of the end
    // bytes.
    first_[0] = front;
    first_[1] = caseSensitive_ ? front : CaseFold::partner(front);
    last_[0] = back;
    last_[1] = caseSensitive_ ? back : CaseFold::partner(back);
    if (!spansBreaks_) return;
    prefixTable_.assign(needle_.size(), 0);
    // prefixTable_[i] is the length of the longest proper prefix of the needle that also ends at
    // i. For LF a LF a the table is 0, 0, 1, 2.
    for (size_t i = 1, matched = 0; i < needle_.size(); ++i) {
        while (matched > 0 && needle_[i] != needle_[matched]) matched = prefixTable_[matched - 1];
        if (needle_[i] == needle_[matched]) ++matched;
        prefixTable_[i] = matched;
    }
}

unsigned char TextFinder::comparable(unsigned char byte) const {
    return caseSensitive_ ? byte : CaseFold::fold(byte);
}

size_t TextFinder::findIn(const char* data, size_t size, size_t from) const {
    size_t length = needle_.size();
    // Testing size < length first keeps the unsigned size - length from wrapping.
    if (length == 0 || size < length || from > size - length) return npos;
    if (length == 1 && caseSensitive_) {
        const void* hit = std::memchr(data + from, needle_[0], size - from);
        return hit ? static_cast<size_t>(static_cast<const char*>(hit) - data) : npos;
    }
#if PM_TEXT_X86
    // findWide is a free function and can't call the private matchesAt; a lambda made in a member
    // can, and without captures it converts to a plain function pointer.
    auto check = [](const void* self, const char* at) {
        return static_cast<const TextFinder*>(self)->matchesAt(at);
    };
    if (hasWideVectors()) {
        size_t resume = from;
        size_t found =
            caseSensitive_
                ? findWide<false>(data, size, from, length, first_, last_, check, this, &resume)
                : findWide<true>(data, size, from, length, first_, last_, check, this, &resume);
        if (found != npos) return found;
        from = resume;
    }
#endif
    return findScalar(data, size, from);
}

size_t TextFinder::findScalar(const char* data, size_t size, size_t from) const {
    // Relies on findIn having ruled out an empty needle and a stretch shorter than it. When
    // findWide has already covered the last start, the loop doesn't run.
    const size_t lastStart = size - needle_.size();
    for (size_t at = from; at <= lastStart; ++at) {
        if (caseSensitive_) {
            const void* hit = std::memchr(data + at, needle_[0], lastStart + 1 - at);
            if (hit == nullptr) return npos;
            at = static_cast<size_t>(static_cast<const char*>(hit) - data);
        }
        if (matchesAt(data + at)) return at;
    }
    return npos;
}

bool TextFinder::matchesAt(const char* data) const {
    if (caseSensitive_) return std::memcmp(data, needle_.data(), needle_.size()) == 0;
    for (size_t i = 0; i < needle_.size(); ++i) {
        if (CaseFold::fold(data[i]) != needle_[i]) return false;
    }
    return true;
}

}  // namespace pm::text
