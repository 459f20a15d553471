// A line of verse as input: punctuation dropped, a long line answered by its end, pasted lines cut.

#include "rhymes/lexicon.h"
#include "rhymes/line.h"
#include "rhymes/query.h"
#include "fixture_lexicon.h"
#include "pinyin_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

struct LineCase {
    const char* name;
    const char* input;
    int syllables;              // the query's; 0 = the default
    const char* pinyin;         // of the first reading
    std::vector<std::string> rhymes;
    const char* compared;       // "" when the input is taken whole
    std::size_t total;
};

void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.name;
}

// 我 爱 床 前 are not in the fixture: only the end of a line is looked up.
const LineCase kLines[] = {
    {"punctuation_around_a_word", "「光明」！", 0, "guang1 ming2", {"江阳", "中东"}, "", 6},
    {"fullwidth_comma_and_ideographic_space", "光，\xE3\x80\x80明", 0, "guang1 ming2", {"江阳", "中东"}, "", 6},
    // Variation selectors ask for another glyph of the character before them, one of each range.
    {"variation_selectors_after_characters", "光\xEF\xB8\x80明\xF3\xA0\x84\x80", 0, "guang1 ming2", {"江阳", "中东"}, "",
     6},
    {"five_characters_compare_the_last_two", "床前明光明", 0, "guang1 ming2", {"江阳", "中东"}, "光明", 6},
    {"a_long_line_with_commas", "我爱，床前。天堂、长城光明！", 0, "guang1 ming2", {"江阳", "中东"}, "光明", 6},
    {"syllables_still_decide", "我爱床前地方性", 3, "di4 fang1 xing4", {"一七", "江阳", "中东"}, "地方性", 1},
    {"one_syllable_of_a_line", "我爱床前光", 1, "guang1", {"江阳"}, "光", 8},
    {"five_pinyin_syllables", "chuang2 qian2 ming2 yue4 guang1", 0, "chuang2 qian2 ming2 yue4 guang1",
     {"乜斜", "江阳"}, "", 0},
};

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, AnswerTheirEnd)
{
    const LineCase& row = GetParam();
    rhymes::Query query;
    query.syllables = row.syllables;
    const rhymes::Answer answer = rhymes::answer(fixture(), row.input, query);
    EXPECT_TRUE(answer.unknown.empty());
    ASSERT_FALSE(answer.readings.empty());
    EXPECT_EQ(numberedText(answer.readings[0].pinyin), row.pinyin);
    EXPECT_EQ(answer.readings[0].rhymes, row.rhymes);
    EXPECT_EQ(answer.readings[0].total, row.total);
    EXPECT_EQ(answer.compared, row.compared);
    EXPECT_EQ(answer.comparedSyllables, *row.compared ? static_cast<int>(answer.readings[0].rhymes.size()) : 0);
}

INSTANTIATE_TEST_SUITE_P(Line, Lines, testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Line, PastedTextIsCutIntoLines)
{
    EXPECT_EQ(rhymes::splitLines("床前明月光，\r\n  疑是地上霜。\n\n \t\n举头望明月\xE2\x80\xA8低头思故乡"),
              (std::vector<std::string>{"床前明月光，", "疑是地上霜。", "举头望明月", "低头思故乡"}));
    EXPECT_TRUE(rhymes::splitLines("\n \n").empty());
}

// Blanks of every kind, punctuation and variation selectors alone leave nothing to look up.
TEST(Line, LinesWithoutCharactersAreDropped)
{
    EXPECT_EQ(rhymes::splitLines("——\n光明\xE2\x80\xA9，。\xE3\x80\x80\n\xEF\xB8\x8F\n\xE2\x80\xA8"),
              std::vector<std::string>{"光明"});
    for (const char* nothing : {"", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE3\x80\x80", "，。！", "\xEF\xB8\x80", " \t\r\n"})
        EXPECT_FALSE(rhymes::holdsCharacters(nothing)) << nothing;
    for (const char* something : {"光", "g", "\xB9", "\x01"})
        EXPECT_TRUE(rhymes::holdsCharacters(something)) << something;
}

}  // namespace
