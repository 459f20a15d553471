#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rhymes {

// A fast 64-bit hash of bytes given in pieces of any size, the same for the same bytes however
// they are split: what tells a changed words file from its compiled form, and what the compiled
// form's word table is keyed by. Not for secrets.
class ContentHash {
public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t state_ = 0x243F6A8885A308D3ull;
    std::uint64_t pending_ = 0;
    unsigned pendingBytes_ = 0;
    std::uint64_t length_ = 0;
};

std::uint64_t contentHash(std::string_view bytes);

}  // namespace rhymes
