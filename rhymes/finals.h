#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

namespace rhymes {

// Every final the engine knows: how it is spelled with no initial (empty: never alone), and the
// initials that take it. One row a final, so the list can be checked against a syllable table
// line by line. A row's index is the final's id, which the rhyme schemes' tables are keyed by.
struct FinalRow {
    std::string_view final;
    std::string_view alone;
    std::string_view initials;  // blank-separated
};

inline constexpr FinalRow kFinals[] = {
    {"a",    "a",    "b p m f d t n l g k h zh ch sh z c s"},
    {"ia",   "ya",   "d l j q x"},
    {"ua",   "wa",   "g k h zh ch sh r"},
    {"o",    "o",    "b p m f l"},
    {"io",   "yo",   ""},
    {"uo",   "wo",   "d t n l g k h zh ch sh r z c s"},
    {"e",    "e",    "m d t n l g k h zh ch sh r z c s"},
    {"ie",   "ye",   "b p m d t n l j q x"},
    {"üe",   "yue",  "n l j q x"},
    {"ê",    "ê",    ""},
    {"ai",   "ai",   "b p m d t n l g k h zh ch sh z c s"},
    {"uai",  "wai",  "g k h zh ch sh"},
    {"ei",   "ei",   "b p m f d t n l g k h zh sh z s"},
    {"ui",   "wei",  "d t g k h zh ch sh r z c s"},
    {"ao",   "ao",   "b p m d t n l g k h zh ch sh r z c s"},
    {"iao",  "yao",  "b p m d t n l j q x"},
    {"ou",   "ou",   "p m f d t n l g k h zh ch sh r z c s"},
    {"iu",   "you",  "m d n l j q x"},
    {"an",   "an",   "b p m f d t n l g k h zh ch sh r z c s"},
    {"ian",  "yan",  "b p m d t n l j q x"},
    {"uan",  "wan",  "d t n l g k h zh ch sh r z c s"},
    {"üan",  "yuan", "j q x"},
    {"en",   "en",   "b p m f d n g k h zh ch sh r z c s"},
    {"in",   "yin",  "b p m n l j q x"},
    {"un",   "wen",  "d t l g k h zh ch sh r z c s"},
    {"ün",   "yun",  "j q x"},
    {"ang",  "ang",  "b p m f d t n l g k h zh ch sh r z c s"},
    {"iang", "yang", "b n l j q x"},
    {"uang", "wang", "g k h zh ch sh"},
    {"eng",  "eng",  "b p m f d t n l g k h zh ch sh r z c s"},
    {"ing",  "ying", "b p m d t n l j q x"},
    {"ueng", "weng", ""},
    {"ong",  "",     "d t n l g k h zh ch r z c s"},
    {"iong", "yong", "j q x"},
    {"i",    "yi",   "b p m d t n l j q x"},
    {"-i",   "",     "zh ch sh r z c s"},
    {"ü",    "yu",   "n l j q x"},
    {"er",   "er",   ""},
    {"u",    "wu",   "b p m f d t n l g k h zh ch sh r z c s"},
    {"m",    "m",    "h"},
    {"n",    "n",    ""},
    {"ng",   "ng",   "h"},
};

inline constexpr int kFinalCount = static_cast<int>(std::size(kFinals));

// The final's id, its row in kFinals; -1 for a final the engine does not know.
inline int finalId(std::string_view final)
{
    for (int id = 0; id < kFinalCount; ++id)
        if (kFinals[id].final == final)
            return id;
    return -1;
}

// Every initial, "" for none; a row's index is the initial's id, as the lexicon stores it.
inline constexpr std::string_view kInitials[] = {
    "", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "zh", "ch", "sh", "r", "z", "c", "s",
};

inline int initialId(std::string_view initial)
{
    for (int id = 0; id < static_cast<int>(std::size(kInitials)); ++id)
        if (kInitials[id] == initial)
            return id;
    return -1;
}

}  // namespace rhymes
