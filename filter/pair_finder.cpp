#include "pair_finder.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

// No stop byte: the searches then look for candidates alone.
constexpr int kNoStop = -1;

// What one search looks for: places where the pair stands, checked against the
// whole term when `verified` holds, and the `stop` byte unless it is kNoStop.
struct Search {
    Pair pair;
    int stop;
    std::string_view term;
    bool verified;

    // Whether the candidate or stop byte at `at` ends the search.
    bool accepts(const unsigned char* text, std::size_t at) const
    {
        return !verified || (stop != kNoStop && text[at] == stop)
               || std::memcmp(text + at, term.data(), term.size()) == 0;
    }
};

// The byte search, from `p` on: the first accepted candidate before the first stop
// byte, or else that stop byte; npos when there is neither. memchr jumps to the
// pair's first byte, then the second is looked at.
std::size_t nextByBytes(const unsigned char* text, std::size_t p, std::size_t size, const Search& search)
{
    const Pair& pair = search.pair;
    std::size_t limit = size;
    if (search.stop != kNoStop && p < size) {
        if (const void* at = std::memchr(text + p, search.stop, size - p))
            limit = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - text);
    }
    const std::size_t length = search.term.size();
    const std::size_t candidatesEnd = size >= length ? std::min(limit, size - length + 1) : 0;
    while (p < candidatesEnd) {
        const void* hit = std::memchr(text + p + pair.firstOffset, pair.firstByte, candidatesEnd - p);
        if (!hit)
            break;
        p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text) - pair.firstOffset;
        if (text[p + pair.secondOffset] == pair.secondByte && search.accepts(text, p))
            return p;
        ++p;
    }
    return limit < size ? limit : std::string_view::npos;
}

#ifdef KESTRUN_SSE2

unsigned lowestBit(std::uint64_t mask)
{
#if defined(_MSC_VER) && !defined(__clang__) && defined(_M_X64)
    unsigned long index;
    _BitScanForward64(&index, mask);
    return static_cast<unsigned>(index);
#elif defined(_MSC_VER) && !defined(__clang__)
    unsigned long index;
    if (_BitScanForward(&index, static_cast<unsigned long>(mask)))
        return static_cast<unsigned>(index);
    _BitScanForward(&index, static_cast<unsigned long>(mask >> 32));
    return static_cast<unsigned>(index) + 32;
#else
    return static_cast<unsigned>(__builtin_ctzll(mask));
#endif
}

// Takes the places of `mask`, counted from `base`, in order, until one is accepted:
// then that place, else npos.
std::size_t acceptFirst(const unsigned char* text, std::size_t base, std::uint64_t mask, const Search& search)
{
    for (; mask; mask &= mask - 1) {
        const std::size_t at = base + lowestBit(mask);
        if (search.accepts(text, at))
            return at;
    }
    return std::string_view::npos;
}

// The vector searches test a whole vector of starting places at once, from `place`
// while a whole vector of them lies before `end`, the first place where the term no
// longer fits. With a stop byte, they test the bytes at those places for it in the
// same round, so that one pass over the text does both. Each returns true with
// `place` at the first accepted candidate or stop byte, or false with `place` at the
// first place it did not test, for the byte search to finish.
// The loops keep the place and the pair's offsets in locals: through the references
// the compiler would store and reload them every round, which cost the search about
// a tenth of its time.
template <bool withStop>
bool nextBySse2(const unsigned char* text, std::size_t& place, std::size_t end, const Search& search)
{
    const __m128i first = _mm_set1_epi8(static_cast<char>(search.pair.firstByte));
    const __m128i second = _mm_set1_epi8(static_cast<char>(search.pair.secondByte));
    const __m128i stopByte = _mm_set1_epi8(static_cast<char>(search.stop));
    const unsigned char* const firstBytes = text + search.pair.firstOffset;
    const unsigned char* const secondBytes = text + search.pair.secondOffset;
    const auto matches = [&](std::size_t at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstBytes + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(secondBytes + at));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, second));
        if (!withStop)
            return both;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
        return _mm_or_si128(both, _mm_cmpeq_epi8(here, stopByte));
    };
    std::size_t p = place;
    // Two vectors a round, with one test for both: the loop then keeps up with memory.
    while (end - p >= 32) {
        const __m128i low = matches(p);
        const __m128i high = matches(p + 16);
        if (_mm_movemask_epi8(_mm_or_si128(low, high))) {
            const std::uint64_t mask = static_cast<unsigned>(_mm_movemask_epi8(low))
                                       | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
            const std::size_t accepted = acceptFirst(text, p, mask, search);
            if (accepted != std::string_view::npos) {
                place = accepted;
                return true;
            }
        }
        p += 32;
    }
    if (end - p >= 16) {
        const std::uint64_t mask = static_cast<unsigned>(_mm_movemask_epi8(matches(p)));
        const std::size_t accepted = acceptFirst(text, p, mask, search);
        if (accepted != std::string_view::npos) {
            place = accepted;
            return true;
        }
        p += 16;
    }
    place = p;
    return false;
}

#ifdef KESTRUN_AVX2_AT_RUN_TIME
// A lambda would not inherit the target attribute: the rounds are written out.
template <bool withStop>
__attribute__((target("avx2"))) bool nextByAvx2(const unsigned char* text, std::size_t& place, std::size_t end,
                                                const Search& search)
{
    const __m256i first = _mm256_set1_epi8(static_cast<char>(search.pair.firstByte));
    const __m256i second = _mm256_set1_epi8(static_cast<char>(search.pair.secondByte));
    const __m256i stopByte = _mm256_set1_epi8(static_cast<char>(search.stop));
    const unsigned char* const firstBytes = text + search.pair.firstOffset;
    const unsigned char* const secondBytes = text + search.pair.secondOffset;
    std::size_t p = place;
    while (end - p >= 64) {
        const unsigned char* const here = text + p;
        const unsigned char* const a = firstBytes + p;
        const unsigned char* const b = secondBytes + p;
        __m256i low = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b)), second));
        __m256i high = _mm256_and_si256(
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 32)), first),
            _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 32)), second));
        if (withStop) {
            low = _mm256_or_si256(
                low, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(here)), stopByte));
            high = _mm256_or_si256(
                high, _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(here + 32)), stopByte));
        }
        if (_mm256_movemask_epi8(_mm256_or_si256(low, high))) {
            const std::uint64_t mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(low))
                                       | std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
            const std::size_t accepted = acceptFirst(text, p, mask, search);
            if (accepted != std::string_view::npos) {
                place = accepted;
                return true;
            }
        }
        p += 64;
    }
    place = p;
    return nextBySse2<withStop>(text, place, end, search);
}
#endif

using VectorSearch = bool (*)(const unsigned char*, std::size_t&, std::size_t, const Search&);

struct VectorSearches {
    VectorSearch withoutStop;
    VectorSearch withStop;
};

VectorSearches chooseVectorSearches()
{
#ifdef KESTRUN_AVX2_AT_RUN_TIME
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {nextByAvx2<false>, nextByAvx2<true>};
#endif
    return {nextBySse2<false>, nextBySse2<true>};
}

#endif  // KESTRUN_SSE2

std::size_t runSearch(std::string_view text, std::size_t from, const Search& search)
{
    const std::size_t size = text.size();
    if (from >= size)
        return std::string_view::npos;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
#ifdef KESTRUN_SSE2
    static const VectorSearches vectorSearches = chooseVectorSearches();
    const std::size_t length = search.term.size();
    if (size >= length && from < size - length + 1) {
        const VectorSearch vectorSearch = search.stop == kNoStop ? vectorSearches.withoutStop : vectorSearches.withStop;
        if (vectorSearch(bytes, from, size - length + 1, search))
            return from;
    }
#endif
    return nextByBytes(bytes, from, size, search);
}

}  // namespace

PairFinder::PairFinder(std::string_view term) : pair_(choosePair(term)), term_(term) {}

std::size_t PairFinder::next(std::string_view text, std::size_t from) const
{
    return runSearch(text, from, {pair_, kNoStop, term_, false});
}

std::size_t PairFinder::find(std::string_view text, std::size_t from) const
{
    return runSearch(text, from, {pair_, kNoStop, term_, true});
}

std::size_t PairFinder::findOrStop(std::string_view text, std::size_t from, char stop) const
{
    return runSearch(text, from, {pair_, static_cast<unsigned char>(stop), term_, true});
}

}  // namespace kestrun
