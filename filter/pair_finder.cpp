#include "pair_finder.h"

#include <array>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define KESTRUN_SSE2 1
#include <emmintrin.h>
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
// GCC and Clang compile one function for AVX2 and ask the processor at run time;
// the rest of the program stays plain x86.
#define KESTRUN_AVX2_AT_RUN_TIME 1
#include <immintrin.h>
#endif
#endif
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace kestrun {

namespace {

using Pair = PairFinder::Pair;

// How common each byte is in a rhyme table, higher for more common: a line is a
// pinyin syllable, a tone digit and Chinese characters of three UTF-8 bytes each.
constexpr std::array<unsigned char, 256> makeCommonness()
{
    std::array<unsigned char, 256> commonness{};
    unsigned char rank = 1;
    // Groups from the least to the most common; bytes in none of them (capitals,
    // punctuation, control bytes) are the rarest of all.
    const char* const letters[] = {"\r", "06789", "vrpkfmtwqcbxjyldsz", "12345", "houegian"};
    for (const char* group : letters) {
        for (const char* c = group; *c; ++c)
            commonness[static_cast<unsigned char>(*c)] = rank++;
    }
    for (unsigned byte = 0xC2; byte <= 0xF4; ++byte)  // leads of other scripts' characters
        commonness[byte] = rank;
    ++rank;
    for (unsigned byte = 0xE4; byte <= 0xE9; ++byte)  // leads of the common Chinese characters
        commonness[byte] = rank;
    ++rank;
    commonness[' '] = rank;
    commonness['\n'] = rank;
    ++rank;
    for (unsigned byte = 0x80; byte <= 0xBF; ++byte)  // two bytes of every character
        commonness[byte] = rank;
    return commonness;
}

constexpr std::array<unsigned char, 256> kCommonness = makeCommonness();

unsigned char byteAt(std::string_view term, std::size_t i)
{
    return static_cast<unsigned char>(term[i]);
}

// The rarest byte, and the rarest of the bytes that differ from it: two equal bytes
// would let through every place where that byte stands twice. A term of one byte
// repeated pairs its first and last byte.
Pair choosePair(std::string_view term)
{
    std::size_t first = 0;
    for (std::size_t i = 1; i < term.size(); ++i) {
        if (kCommonness[byteAt(term, i)] < kCommonness[byteAt(term, first)])
            first = i;
    }
    std::size_t second = term.size() - 1;
    bool differs = false;
    for (std::size_t i = 0; i < term.size(); ++i) {
        if (term[i] != term[first]
            && (!differs || kCommonness[byteAt(term, i)] < kCommonness[byteAt(term, second)])) {
            second = i;
            differs = true;
        }
    }
    return {first, second, byteAt(term, first), byteAt(term, second)};
}

// Candidates from `p` to `last` (p <= last): memchr jumps to the first byte, then
// the second is looked at.
std::size_t nextByBytes(const unsigned char* text, std::size_t p, std::size_t last, const Pair& pair)
{
    while (p <= last) {
        const void* hit = std::memchr(text + p + pair.firstOffset, pair.firstByte, last - p + 1);
        if (!hit)
            return std::string_view::npos;
        p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text) - pair.firstOffset;
        if (text[p + pair.secondOffset] == pair.secondByte)
            return p;
        ++p;
    }
    return std::string_view::npos;
}

#ifdef KESTRUN_SSE2

unsigned lowestBit(unsigned mask)
{
#if defined(_MSC_VER) && !defined(__clang__)
    unsigned long index;
    _BitScanForward(&index, mask);
    return static_cast<unsigned>(index);
#else
    return static_cast<unsigned>(__builtin_ctz(mask));
#endif
}

// The vector searches test a whole vector of starting places at once, from `p`
// while a whole vector of them lies before `end`. Each returns the first candidate,
// or the first place it did not test, for the byte search to finish.
std::size_t nextBySse2(const unsigned char* text, std::size_t p, std::size_t end, const Pair& pair)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(pair.firstByte));
    const __m128i second = _mm_set1_epi8(static_cast<char>(pair.secondByte));
    const auto matches = [&](std::size_t at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + pair.firstOffset));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + pair.secondOffset));
        return _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second));
    };
    // Two vectors a round, with one test for both: the loop then keeps up with memory.
    while (end - p >= 32) {
        const __m128i low = matches(p);
        const __m128i high = matches(p + 16);
        if (_mm_movemask_epi8(_mm_or_si128(low, high))) {
            const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(low))
                                  | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
            return p + lowestBit(mask);
        }
        p += 32;
    }
    if (end - p >= 16) {
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(matches(p))))
            return p + lowestBit(mask);
        p += 16;
    }
    return p;
}

#ifdef KESTRUN_AVX2_AT_RUN_TIME
__attribute__((target("avx2"))) std::size_t nextByAvx2(const unsigned char* text, std::size_t p,
                                                       std::size_t end, const Pair& pair)
{
    const __m256i first = _mm256_set1_epi8(static_cast<char>(pair.firstByte));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(pair.secondByte));
    // A lambda would not inherit the target attribute: written out.
    while (end - p >= 64) {
        const unsigned char* const a = text + p + pair.firstOffset;
        const unsigned char* const b = text + p + pair.secondOffset;
        const __m256i low = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), second));
        const __m256i high = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32)), second));
        if (_mm256_movemask_epi8(_mm256_or_si256(low, high))) {
            if (const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(low)))
                return p + lowestBit(mask);
            return p + 32 + lowestBit(static_cast<unsigned>(_mm256_movemask_epi8(high)));
        }
        p += 64;
    }
    return nextBySse2(text, p, end, pair);
}
#endif

using VectorSearch = std::size_t (*)(const unsigned char*, std::size_t, std::size_t, const Pair&);

VectorSearch chooseVectorSearch()
{
#ifdef KESTRUN_AVX2_AT_RUN_TIME
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return nextByAvx2;
#endif
    return nextBySse2;
}

#endif  // KESTRUN_SSE2

}  // namespace

PairFinder::PairFinder(std::string_view term) : pair_(choosePair(term)), length_(term.size()) {}

std::size_t PairFinder::next(std::string_view text, std::size_t from) const
{
    if (text.size() < length_ || from > text.size() - length_)
        return std::string_view::npos;
    const std::size_t last = text.size() - length_;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
#ifdef KESTRUN_SSE2
    static const VectorSearch vectorSearch = chooseVectorSearch();
    from = vectorSearch(bytes, from, last + 1, pair_);
#endif
    return nextByBytes(bytes, from, last, pair_);
}

}  // namespace kestrun
