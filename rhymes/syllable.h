#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhymes {

// One Mandarin syllable split the way rhyme tables need it.
//
// Finals are spelled as pinyin writes them after a consonant, with ü always "ü": "iu" (iou),
// "ui" (uei), "un" (uen), "ün", "üe"; "-i" is the final of zhi chi shi ri zi ci si, "ê" the lone
// ê, and "m", "n", "ng" the syllabic nasals (hm and hng have the initial "h"). Zero-initial
// spellings are undone: yi -> "i", wu -> "u", yu -> "ü", you -> "iu", wei -> "ui", yo -> "io".
struct Syllable {
    std::string initial;  // "" for zero-initial syllables
    std::string final;
    int tone = 0;         // 1..4, 5 = neutral, 0 = not given (toneless input)
    bool erhua = false;   // an r folded in from 儿: "huar1" is hua with erhua

    std::string numbered() const;  // "guang1", "lv4", "nve4", "ju1", "huar1"; toneless -> "guang"
    std::string marked() const;    // "guāng", "lǜ", "nüè"; toneless or neutral -> "guang"
};

bool operator==(const Syllable& left, const Syllable& right);
bool operator!=(const Syllable& left, const Syllable& right);

// guang1 / guāng / guang / Guang1 / lv4 / lu:4 / lü4 / lǜ / nve4 / e^2 / ê2 / huar1; nullopt for
// anything that is not one syllable of standard Mandarin.
std::optional<Syllable> parseSyllable(std::string_view text);

// Syllables separated by blanks or apostrophes; run-together syllables ("guang1ming2",
// "chang'an", "guangming") are split where a tone digit ends one, else at the longest syllable
// that lets the rest parse too. nullopt if any part fails or nothing is given.
std::optional<std::vector<Syllable>> parsePinyin(std::string_view text);

// True when the input holds only what pinyin is written with: ASCII letters and digits, ü,
// tone-marked vowels, ê, ":", "^", apostrophes and blanks, and at least one letter. Han input
// is false.
bool looksLikePinyin(std::string_view input);

}  // namespace rhymes
