// Reading syllables in every spelling the engine accepts, and writing them back.

#include "rhymes/syllable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the spelling table: the text to parse, the initial and final it must split into, the
// tone, and the two spellings the parsed syllable must write back. The initial is empty for
// syllables that have none. A tone of 0 means no tone was written, and 5 is the neutral tone.
struct SpellingCase {
    const char* name;
    const char* text;
    const char* initial;
    const char* final;
    int tone;
    const char* numbered;
    const char* marked;
};

// Prints the row's name in the test log instead of a byte dump of the struct. gtest finds this
// overload by argument-dependent lookup because it sits in the same namespace as SpellingCase.
void PrintTo(const SpellingCase& row, std::ostream* out)
{
    *out << row.name;
}

class Spelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(Spelling, SplitsAndSpellsBack)
{
    const SpellingCase& row = GetParam();
    // ASSERT_TRUE stops this row when parsing fails, so the field reads below never dereference an
    // empty optional.
    const std::optional<rhymes::Syllable> syllable = rhymes::parseSyllable(row.text);
    ASSERT_TRUE(syllable) << row.text;
    EXPECT_EQ(syllable->initial, row.initial);
    EXPECT_EQ(syllable->final, row.final);
    EXPECT_EQ(syllable->tone, row.tone);
    // numbered() and marked() normalise every accepted spelling. For example, 'lu:4', 'lü4' and
    // 'lǜ' all write back as 'lv4' and 'lǜ', and a capital letter comes back lower-case.
    EXPECT_EQ(syllable->numbered(), row.numbered);
    EXPECT_EQ(syllable->marked(), row.marked);
}

// Rows come in groups of alternative spellings of one syllable. After j, q, x and y a written u
// reads as ü, but the numbered spelling keeps the u: 'jv1' writes back 'ju1'. After l and n the ü
// stays v, so 'lue4' writes back 'lve4'. For y and w spellings the initial is empty and the final
// is restored, so 'you3' has the final 'iu'.
const SpellingCase kSpellings[] = {
    {"numbered", "guang1", "g", "uang", 1, "guang1", "guāng"},
    {"tone_marked", "guāng", "g", "uang", 1, "guang1", "guāng"},
    {"toneless", "guang", "g", "uang", 0, "guang", "guang"},
    {"capitalised", "Guang1", "g", "uang", 1, "guang1", "guāng"},
    {"neutral_tone", "de5", "d", "e", 5, "de5", "de"},
    {"u_umlaut_as_v", "lv4", "l", "ü", 4, "lv4", "lǜ"},
    {"u_umlaut_as_u_colon", "lu:4", "l", "ü", 4, "lv4", "lǜ"},
    {"u_umlaut_as_itself", "lü4", "l", "ü", 4, "lv4", "lǜ"},
    {"u_umlaut_marked", "lǜ", "l", "ü", 4, "lv4", "lǜ"},
    {"u_umlaut_decomposed", "lu\xCC\x88\xCC\x80", "l", "ü", 4, "lv4", "lǜ"},
    {"nve_numbered", "nve4", "n", "üe", 4, "nve4", "nüè"},
    {"nve_marked", "nüè", "n", "üe", 4, "nve4", "nüè"},
    {"lue_for_lve", "lue4", "l", "üe", 4, "lve4", "lüè"},
    {"ju_is_u_umlaut", "ju1", "j", "ü", 1, "ju1", "jū"},
    {"jv_is_ju", "jv1", "j", "ü", 1, "ju1", "jū"},
    {"qu_is_u_umlaut", "qu4", "q", "ü", 4, "qu4", "qù"},
    {"xuan_is_u_umlaut_an", "xuan2", "x", "üan", 2, "xuan2", "xuán"},
    {"jun_is_u_umlaut_n", "jun4", "j", "ün", 4, "jun4", "jùn"},
    {"zhu_is_plain_u", "zhu1", "zh", "u", 1, "zhu1", "zhū"},
    {"yi_is_i", "yi1", "", "i", 1, "yi1", "yī"},
    {"wu_is_u", "wu3", "", "u", 3, "wu3", "wǔ"},
    {"yu_is_u_umlaut", "yu2", "", "ü", 2, "yu2", "yú"},
    {"yv_is_yu", "yv2", "", "ü", 2, "yu2", "yú"},
    {"ye_is_ie", "ye4", "", "ie", 4, "ye4", "yè"},
    {"you_is_iu", "you3", "", "iu", 3, "you3", "yǒu"},
    {"wei_is_ui", "wei4", "", "ui", 4, "wei4", "wèi"},
    {"wen_is_un", "wen2", "", "un", 2, "wen2", "wén"},
    {"ying_is_ing", "ying1", "", "ing", 1, "ying1", "yīng"},
    {"yong_is_iong", "yong3", "", "iong", 3, "yong3", "yǒng"},
    {"yue_is_u_umlaut_e", "yue4", "", "üe", 4, "yue4", "yuè"},
    {"yuan_is_u_umlaut_an", "yuan2", "", "üan", 2, "yuan2", "yuán"},
    {"wo_is_uo", "wo3", "", "uo", 3, "wo3", "wǒ"},
    {"weng_is_ueng", "weng1", "", "ueng", 1, "weng1", "wēng"},
    {"liu_marks_the_u", "liu2", "l", "iu", 2, "liu2", "liú"},
    {"gui_marks_the_i", "gui4", "g", "ui", 4, "gui4", "guì"},
    {"zhou_marks_the_o", "zhou1", "zh", "ou", 1, "zhou1", "zhōu"},
    {"zhi_is_apical_i", "zhi1", "zh", "-i", 1, "zhi1", "zhī"},
    {"zi_is_apical_i", "zi4", "z", "-i", 4, "zi4", "zì"},
    {"ri_is_apical_i", "ri4", "r", "-i", 4, "ri4", "rì"},
    {"ji_is_plain_i", "ji1", "j", "i", 1, "ji1", "jī"},
    {"er", "er2", "", "er", 2, "er2", "ér"},
    {"e_circumflex", "ê2", "", "ê", 2, "ê2", "ế"},
    {"e_circumflex_ascii", "e^2", "", "ê", 2, "ê2", "ế"},
    {"e_circumflex_marked", "ế", "", "ê", 2, "ê2", "ế"},
    {"e_circumflex_combining", "e\xCC\x82\xCC\x84", "", "ê", 1, "ê1", "ê̄"},
    {"e_ring", "e\xCC\x8A" "4", "", "ê", 4, "ê4", "ề"},
    {"syllabic_m", "m2", "", "m", 2, "m2", "ḿ"},
    {"syllabic_m_marked", "ḿ", "", "m", 2, "m2", "ḿ"},
    {"syllabic_n", "n4", "", "n", 4, "n4", "ǹ"},
    {"syllabic_ng", "ng2", "", "ng", 2, "ng2", "ńg"},
    {"hm", "hm5", "h", "m", 5, "hm5", "hm"},
    {"hng", "hng2", "h", "ng", 2, "hng2", "hńg"},
    {"yo", "yo1", "", "io", 1, "yo1", "yō"},
    {"erhua", "huar1", "h", "ua", 1, "huar1", "huār"},
    {"erhua_after_n", "wanr2", "", "uan", 2, "wanr2", "wánr"},
};

// The name generator labels each instance after its row, so a failure reads like
// Syllables/Spelling.SplitsAndSpellsBack/nve_marked. The row names must therefore stay unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Syllables, Spelling, testing::ValuesIn(kSpellings),
                         [](const auto& info) { return std::string(info.param.name); });

// Erhua is a flag kept apart from the final. 'nar3' sets it, while 'er2' is the syllable er
// itself, not an r suffix.
TEST(Syllables, ErhuaIsMarked)
{
    EXPECT_TRUE(rhymes::parseSyllable("nar3")->erhua);
    EXPECT_FALSE(rhymes::parseSyllable("er2")->erhua);
    EXPECT_FALSE(rhymes::parseSyllable("na3")->erhua);
}

// A spelling that must parse to nothing; name labels the test instance.
struct BadCase {
    const char* name;
    const char* text;
};

void PrintTo(const BadCase& row, std::ostream* out)
{
    *out << row.name;
}

class BadSyllable : public testing::TestWithParam<BadCase> {};

TEST_P(BadSyllable, IsRejected)
{
    EXPECT_FALSE(rhymes::parseSyllable(GetParam().text)) << GetParam().text;
}

// Each row breaks one rule. The tone digit may come only at the end and only from 1 to 5. A tone
// is written either as a digit or as one mark, never both. A colon may follow only u. An initial
// may appear only with finals it combines with, as 'gi1' and 'zhv4' show. An i-final with no
// initial must use its y spelling, as 'ian2' shows. The text must hold exactly one syllable.
const BadCase kBadSyllables[] = {
    {"letter_left_over", "guangg1"},
    {"initial_alone", "x"},
    {"b_with_u_umlaut", "bv"},
    {"empty", ""},
    {"digit_alone", "1"},
    {"digit_inside", "gu4ang"},
    {"two_digits", "guang12"},
    {"tone_zero", "ba0"},
    {"tone_six", "guang6"},
    {"mark_and_digit", "guāng1"},
    {"two_marks", "guāńg"},
    {"g_before_i", "gi1"},
    {"zh_before_u_umlaut", "zhv4"},
    {"ian_without_y", "ian2"},
    {"colon_after_a", "ba:1"},
    {"han_character", "光"},
    {"blank_inside", "guang 1"},
    {"lone_r", "r5"},
    {"two_syllables", "guangming"},
};

INSTANTIATE_TEST_SUITE_P(Syllables, BadSyllable, testing::ValuesIn(kBadSyllables),
                         [](const auto& info) { return std::string(info.param.name); });

// A phrase, and the numbered spellings of the syllables parsePinyin must split it into, in order.
struct PinyinCase {
    const char* name;
    const char* text;
    std::vector<std::string> numbered;  // empty: not pinyin
};

void PrintTo(const PinyinCase& row, std::ostream* out)
{
    *out << row.name;
}

class Pinyin : public testing::TestWithParam<PinyinCase> {};

TEST_P(Pinyin, SplitsIntoSyllables)
{
    const PinyinCase& row = GetParam();
    const std::optional<std::vector<rhymes::Syllable>> syllables = rhymes::parsePinyin(row.text);
    // An empty expectation means the whole phrase must be rejected, even when only one of its
    // syllables is bad, as in 'guang1 mingg2'.
    if (row.numbered.empty()) {
        EXPECT_FALSE(syllables) << row.text;
        return;
    }
    ASSERT_TRUE(syllables) << row.text;
    std::vector<std::string> numbered;
    // Comparing numbered spellings checks the split and the tones at once; a toneless syllable
    // writes back without a digit, as 'chang' and 'an' do.
    for (const rhymes::Syllable& syllable : *syllables)
        numbered.push_back(syllable.numbered());
    EXPECT_EQ(numbered, row.numbered);
}

// Without blanks, digits or apostrophes the split takes the longest syllable first, so 'xian'
// stays one syllable and only the apostrophe in 'xi'an' gives two. Digits and tone marks end a
// syllable, and leading, trailing or repeated blanks are ignored.
const PinyinCase kPinyin[] = {
    {"blank_separated", "chang2 an1", {"chang2", "an1"}},
    {"many_blanks", "  guang1   ming2 ", {"guang1", "ming2"}},
    {"apostrophe", "chang'an", {"chang", "an"}},
    {"digits_end_syllables", "guang1ming2", {"guang1", "ming2"}},
    {"marked_run_together", "guāngmíng", {"guang1", "ming2"}},
    {"toneless_run_together", "guangming", {"guang", "ming"}},
    {"longest_syllable_first", "xian", {"xian"}},
    {"apostrophe_splits_xian", "xi'an", {"xi", "an"}},
    {"four_syllables", "guang1 ming2 zheng4 da4", {"guang1", "ming2", "zheng4", "da4"}},
    {"one_bad_syllable", "guang1 mingg2", {}},
    {"only_blanks", "   ", {}},
    {"unsplittable", "guangx", {}},
};

INSTANTIATE_TEST_SUITE_P(Syllables, Pinyin, testing::ValuesIn(kPinyin),
                         [](const auto& info) { return std::string(info.param.name); });

// looksLikePinyin judges the characters used, not whether syllables parse. 'guangg1' passes
// although parseSyllable rejects it, while any Han character, digits alone or empty text fails.
TEST(Syllables, LooksLikePinyin)
{
    EXPECT_TRUE(rhymes::looksLikePinyin("guang1 ming2"));
    EXPECT_TRUE(rhymes::looksLikePinyin("lǜ"));
    EXPECT_TRUE(rhymes::looksLikePinyin("lu:4"));
    EXPECT_TRUE(rhymes::looksLikePinyin("chang'an"));
    EXPECT_TRUE(rhymes::looksLikePinyin("guangg1"));  // pinyin letters, if no syllable
    EXPECT_FALSE(rhymes::looksLikePinyin("光明"));
    EXPECT_FALSE(rhymes::looksLikePinyin("guang 光"));
    EXPECT_FALSE(rhymes::looksLikePinyin("123"));
    EXPECT_FALSE(rhymes::looksLikePinyin(""));
}

}  // namespace
