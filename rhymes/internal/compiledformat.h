#pragma once

// What the compiled form's reader and writer share and no program includes: its byte order,
// magic and fingerprint, the hashed part of its header, and the size of its table of words.

#include "rhymes/contenthash.h"
#include "rhymes/finals.h"
#include "rhymes/internal/compiledlayout.h"
#include "rhymes/order.h"
#include "rhymes/tags.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rhymes::compiledformat {

using namespace layout;

inline constexpr char kMagic[8] = {'L', 'I', 'R', 'L', 'E', 'X', 'C', '\n'};
inline constexpr std::uint32_t kByteOrderMark = 0x01020304;

template <typename T>
inline T load(const std::uint8_t* at)
{
    // Byte by byte: any alignment, and the file's little-endian order on any machine.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    return static_cast<T>(value);
}

template <typename T>
inline void store(std::vector<std::uint8_t>& out, std::size_t at, T value)
{
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// What the syllable codes, the tags and the lyrics order's weights mean: a file made when they
// differed holds other codes or other ranks.
inline std::uint64_t codesFingerprint()
{
    ContentHash hash;
    for (const FinalRow& row : kFinals) {
        hash.add(row.final);
        hash.add("|");
    }
    for (const std::string_view initial : kInitials) {
        hash.add(initial);
        hash.add("|");
    }
    hash.add(std::to_string(kTagCount) + "/" + std::to_string(kHiddenByDefault.bits()));
    hash.add(lyricsWeightsText());
    return hash.value();
}

inline constexpr std::uint16_t kSharesWordBit = 0x8000;
static_assert(kTagCount < 16, "the record's tags field keeps its high bit for kSharesWordBit");

// At least twice the entries, so that probes stay short; kMaxEntries keeps it in 32 bits.
inline constexpr std::uint32_t kMaxEntries = 1u << 30;

inline std::uint32_t textSlotsFor(std::uint32_t entries)
{
    std::uint32_t slots = 16;
    while (slots < 2ull * entries)
        slots *= 2;
    return slots;
}

inline bool stopped(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// The header's fields a damaged disk page or a stray write may change unseen: from the codes'
// fingerprint to the sections' table. The fields before it are compared whole at open() or are
// the source's stamp.
inline std::string_view headerPart(const std::uint8_t* data)
{
    return {reinterpret_cast<const char*>(data) + kFingerprintAt, kWholeHashAt - kFingerprintAt};
}

}  // namespace rhymes::compiledformat
