#pragma once

#include "rhymes/scheme.h"
#include "rhymes/tags.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rhymes {

// The order of an answer's words. poetry: by the words' count in the poems, then by their
// everyday count; everyday: by the everyday count; lyrics: the everyday count lifted for words
// the poems and idioms use, lowered for names, official, news and measure terms (lyricsScore).
enum class Order : std::uint8_t { Poetry, Everyday, Lyrics };
inline constexpr int kOrderCount = 3;

std::optional<Order> orderFromName(std::string_view name);  // "poetry" "everyday" "lyrics"
std::string_view orderName(Order order);

// What a query uses when none is chosen: poetry under the rhyme books, which poets use; lyrics
// under the modern schemes, which songwriters and rappers use.
Order defaultOrder(Scheme scheme);

// The lyrics order's score, highest first (ties by the everyday order):
//   (count + poetry) × (1 + ½·ln(1 + poetry)) × 2 for an idiom × ⅒ for a name or place
//   × 1/50 for an official or measure term.
// The compiled form stores each entry's place in this order: changing the weights changes the
// compiled form's fingerprint (lyricsWeightsText), and caches are rebuilt.
double lyricsScore(long long count, long long poetry, Tags tags);
std::string lyricsWeightsText();

}  // namespace rhymes
