/*
 * Hashes bytes fed in pieces by packing them little-endian into 64-bit words and mixing each whole
 * word into the state. add first completes any partial word left by an earlier call, then mixes
 * whole words, and keeps the rest pending. value finishes on a copy, so more bytes can still be
 * added afterwards.
 */
#include "rhymes/contenthash.h"

#include <cstring>

namespace rhymes {

void ContentHash::mix(std::uint64_t word)
{
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 29;
}

void ContentHash::add(std::string_view bytes)
{
    length_ += bytes.size();
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (pendingBytes_ != 0 && left > 0) {
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(*at++)) << (8 * pendingBytes_++);
        --left;
        if (pendingBytes_ == 8) {
            mix(pending_);
            pending_ = 0;
            pendingBytes_ = 0;
        }
    }
    for (; left >= 8; at += 8, left -= 8) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i)  // byte by byte, so the value is the same on any byte order
            word |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
        mix(word);
    }
    // Here pendingBytes_ is zero, since the first loop ends only with it zero or nothing left, so
    // fewer than eight bytes become pending.
    for (; left > 0; --left)
        pending_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(*at++)) << (8 * pendingBytes_++);
}

std::uint64_t ContentHash::value() const
{
    ContentHash last = *this;
    // Folding in the length in bits tells apart inputs whose pending bytes read the same: "" and
    // "\0" both leave pending_ at 0 but have lengths 0 and 1.
    last.mix(last.pending_ ^ (last.length_ << 3));
    std::uint64_t hash = last.state_;
    hash ^= hash >> 33;  // a final avalanche, so that near inputs land far apart
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    hash ^= hash >> 33;
    return hash;
}

std::uint64_t contentHash(std::string_view bytes)
{
    ContentHash hash;
    hash.add(bytes);
    return hash.value();
}

}  // namespace rhymes
