// Queries on the fixture lexicon: groups, the number of compared syllables, tone filters,
// order, length, limits, polyphones and input the lexicon does not know.

#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "fixture_lexicon.h"
#include "pinyin_text.h"
#include "query_cases.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

// One reading the input should produce: its pinyin with numbered tones, the rhyme groups compared
// (one per compared syllable, in order), and the matching entries.
struct ExpectedReading {
    std::string pinyin;
    std::vector<std::string> rhymes;
    std::vector<std::string> matches;  // "text pinyin", in order
    std::size_t total = 0;             // 0: as many words as listed
};

// One parameterised case; readings are listed in the order the answer returns them, and name
// becomes the test's name.
struct QueryCase {
    const char* name;
    const char* input;
    rhymes::Query query;
    std::vector<ExpectedReading> readings;
};

// Lets googletest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const QueryCase& row, std::ostream* out)
{
    *out << row.name;
}

// A word that rhymes in two readings is one match: "长 chang2" and "长 zhang3" count once.
std::size_t wordsIn(const std::vector<std::string>& matches)
{
    // A set keyed on the text before the first space counts each word once; kJiangyang has 10
    // matches, but 长 and 行长 appear twice each, so this gives 8.
    std::set<std::string> words;
    for (const std::string& match : matches)
        words.insert(match.substr(0, match.find(' ')));
    return words.size();
}


using rhymes::Scheme;
using rhymes::ToneFilter;

// A word's readings side by side, at its best one's place (长 zhang3 after 长 chang2).
const std::vector<std::string> kJiangyang = {
    "光 guang1", "长 chang2", "长 zhang3", "阳光 yang2 guang1", "辉煌 hui1 huang2", "天堂 tian1 tang2",
    "向往 xiang4 wang3", "行 hang2", "行长 hang2 zhang3", "行长 xing2 zhang3"};
// The two-syllable matches of 光明, shared by the rows that ask for it by characters and by pinyin.
const std::vector<std::string> kGuangming = {"光明 guang1 ming2", "长城 chang2 cheng2", "上升 shang4 sheng1",
                                             "方程 fang1 cheng2", "地方性 di4 fang1 xing4", "将领 jiang1 ling3"};

// Worked limit case: with a limit of 3, the first three words 光, 长 and 阳光 come back as four
// matches because 长 brings both readings, while total stays 8, the word count of kJiangyang.
const QueryCase kQueries[] = {
    {"one_group_by_count_ties_in_file_order", "光", with(Scheme::Shisan), {{"guang1", {"江阳"}, kJiangyang}}},
    {"length_two", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 2),
     {{"guang1", {"江阳"},
       {"阳光 yang2 guang1", "辉煌 hui1 huang2", "天堂 tian1 tang2", "向往 xiang4 wang3", "行长 hang2 zhang3",
        "行长 xing2 zhang3"}}}},
    // The limit counts words, and a word kept brings each of its rhyming readings.
    {"limit_keeps_the_total", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 0, 3),
     {{"guang1", {"江阳"}, {"光 guang1", "长 chang2", "长 zhang3", "阳光 yang2 guang1"}, 8}}},
    {"limit_counts_a_word_once", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 0, 4),
     {{"guang1", {"江阳"}, {"光 guang1", "长 chang2", "长 zhang3", "阳光 yang2 guang1", "辉煌 hui1 huang2"}, 8}}},
    {"tone_last", "光", with(Scheme::Shisan, 0, ToneFilter::Last),
     {{"guang1", {"江阳"}, {"光 guang1", "阳光 yang2 guang1"}}}},
    {"tone_ping", "光", with(Scheme::Shisan, 0, ToneFilter::Ping),
     {{"guang1", {"江阳"},
       {"光 guang1", "长 chang2", "阳光 yang2 guang1", "辉煌 hui1 huang2", "天堂 tian1 tang2", "行 hang2"}}}},
    {"tone_ze", "光", with(Scheme::Shisan, 0, ToneFilter::Ze),
     {{"guang1", {"江阳"}, {"长 zhang3", "向往 xiang4 wang3", "行长 hang2 zhang3", "行长 xing2 zhang3"}}}},
    {"two_syllables_by_default", "光明", with(Scheme::Shisan), {{"guang1 ming2", {"江阳", "中东"}, kGuangming}}},
    {"two_syllables_as_pinyin", "guang1 ming2", with(Scheme::Shisan),
     {{"guang1 ming2", {"江阳", "中东"}, kGuangming}}},
    {"two_syllables_tone_all", "光明", with(Scheme::Shisan, 0, ToneFilter::All),
     {{"guang1 ming2", {"江阳", "中东"}, {"光明 guang1 ming2", "方程 fang1 cheng2"}}}},
    {"one_syllable_of_two", "光明", with(Scheme::Shisan, 1),
     {{"guang1 ming2", {"中东"},
       {"中 zhong1", "中 zhong4", "行 xing2", "明 ming2", "光明 guang1 ming2", "长城 chang2 cheng2",
        "上升 shang4 sheng1", "方程 fang1 cheng2", "地方性 di4 fang1 xing4", "将领 jiang1 ling3"}}}},
    {"more_syllables_than_the_input_has", "光", with(Scheme::Shisan, 3), {{"guang1", {"江阳"}, kJiangyang}}},
    {"three_syllables", "地方性", with(Scheme::Shisan),
     {{"di4 fang1 xing4", {"一七", "江阳", "中东"}, {"地方性 di4 fang1 xing4"}}}},
    {"polyphone_gives_each_reading", "行", with(Scheme::Shisan, 0, ToneFilter::Any, 1),
     {{"xing2", {"中东"}, {"中 zhong1", "中 zhong4", "行 xing2", "明 ming2"}},
      {"hang2", {"江阳"}, {"光 guang1", "长 chang2", "长 zhang3", "行 hang2"}}}},
    {"characters_combined_when_the_word_is_unknown", "光中", with(Scheme::Shisan, 0, ToneFilter::Last),
     {{"guang1 zhong1", {"江阳", "中东"}, {"上升 shang4 sheng1"}},
      {"guang1 zhong4", {"江阳", "中东"}, {"地方性 di4 fang1 xing4"}}}},
    {"tongyun_parts_ong_from_eng", "中", with(Scheme::Tongyun),
     {{"zhong1", {"雍"}, {"中 zhong1", "中 zhong4"}}, {"zhong4", {"雍"}, {"中 zhong1", "中 zhong4"}}}},
    {"xinyun_parts_zi_from_ji", "字", with(Scheme::Xinyun), {{"zi4", {"支"}, {"字 zi4", "知 zhi1"}}}},
    {"shisan_joins_zi_ji_ju_er", "字", with(Scheme::Shisan),
     {{"zi4", {"一七"}, {"字 zi4", "知 zhi1", "鸡 ji1", "句 ju4", "儿 er2"}}}},
    {"tongyun_ju_alone", "句", with(Scheme::Tongyun), {{"ju4", {"迂"}, {"句 ju4"}}}},
    {"final_keeps_the_medial", "光", with(Scheme::Final),
     {{"guang1", {"uang"}, {"光 guang1", "阳光 yang2 guang1", "辉煌 hui1 huang2", "向往 xiang4 wang3"}}}},
    {"erhua_rhymes_as_its_syllable", "哪儿", with(Scheme::Shisan),
     {{"nar3", {"发花"}, {"哪儿 nar3", "光明正大 guang1 ming2 zheng4 da4"}}}},
    {"e_circumflex_with_ie", "欸", with(Scheme::Shisan), {{"ê2", {"乜斜"}, {"月 yue4", "欸 ê2"}}}},
};

// Runs every kQueries row against the shared fixture lexicon.
class Queries : public testing::TestWithParam<QueryCase> {};

TEST_P(Queries, GiveTheWholeAnswer)
{
    const QueryCase& row = GetParam();
    // The answer for the row's input and query against fixture().
    const rhymes::Answer answer = rhymes::answer(fixture(), row.input, row.query);
    EXPECT_EQ(answer.input, row.input);
    // Every row here is input the fixture knows and parses cleanly; unknown characters, bad pinyin
    // and missing tones are checked by the tests below.
    EXPECT_TRUE(answer.unknown.empty());
    EXPECT_EQ(answer.problem, rhymes::Problem::None);
    // ASSERT rather than EXPECT, so the loop never indexes past the readings the answer actually
    // has.
    ASSERT_EQ(answer.readings.size(), row.readings.size());
    for (std::size_t r = 0; r < row.readings.size(); ++r) {
        const rhymes::Reading& reading = answer.readings[r];
        const ExpectedReading& expected = row.readings[r];
        // numberedText turns the parsed pinyin into tone-number text, so expectations can be
        // written as "guang1" or "ê2".
        EXPECT_EQ(numberedText(reading.pinyin), expected.pinyin);
        EXPECT_EQ(reading.rhymes, expected.rhymes);
        std::vector<std::string> matches;
        // Each match is rendered as its text, a space, then its numbered syllables, the same form
        // as the expected strings, which is also what wordsIn splits on.
        for (const rhymes::Entry* entry : reading.matches)
            matches.push_back(entry->text + " " + numberedText(entry->syllables));
        EXPECT_EQ(matches, expected.matches) << "reading " << expected.pinyin;
        // total counts words, not matches; a row states it only when a limit cut the list,
        // otherwise it is the word count of the listed matches.
        EXPECT_EQ(reading.total, expected.total ? expected.total : wordsIn(expected.matches));
    }
}

// Test names are the row names, so each must be unique and made only of letters, digits and
// underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(Query, Queries, testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Query, UnknownCharactersAreNamed)
{
    // 𠀀 appears twice but is named once, and 鸟 is also absent from the fixture, so unknown holds
    // each unknown character once, in first-seen order.
    const rhymes::Answer answer = rhymes::answer(fixture(), "𠀀鸟𠀀", with(Scheme::Shisan));
    EXPECT_TRUE(answer.readings.empty());
    EXPECT_EQ(answer.problem, rhymes::Problem::UnknownCharacters);
    EXPECT_EQ(answer.unknown, (std::vector<std::string>{"𠀀", "鸟"}));
}

TEST(Query, BadPinyinIsFlagged)
{
    // "guangg1" is not a syllable, so no reading is produced at all.
    const rhymes::Answer answer = rhymes::answer(fixture(), "guangg1", with(Scheme::Shisan));
    EXPECT_EQ(answer.problem, rhymes::Problem::BadPinyin);
    EXPECT_TRUE(answer.readings.empty());
}

TEST(Query, ToneFilterOnTonelessInputIsFlagged)
{
    // The Last filter needs the input's tone; the reading is still returned, but with no matches.
    const rhymes::Answer last = rhymes::answer(fixture(), "guang", with(Scheme::Shisan, 0, ToneFilter::Last));
    EXPECT_EQ(last.problem, rhymes::Problem::ToneMissing);
    ASSERT_EQ(last.readings.size(), 1u);
    EXPECT_TRUE(last.readings[0].matches.empty());
    // Without a filter that needs it, toneless input is fine.
    const rhymes::Answer any = rhymes::answer(fixture(), "guang", with(Scheme::Shisan));
    EXPECT_EQ(any.problem, rhymes::Problem::None);
    // With no tone filter the toneless syllable finds the same 8 words as guang1.
    EXPECT_EQ(any.readings[0].total, wordsIn(kJiangyang));
}

TEST(Query, ToneFilterNames)
{
    // Each of the five names round-trips: name to filter and back to the same name.
    for (const char* name : {"any", "last", "all", "ping", "ze"})
        EXPECT_EQ(rhymes::toneFilterName(*rhymes::toneFilterFromName(name)), name);
    // An unknown name yields an empty optional.
    EXPECT_FALSE(rhymes::toneFilterFromName("rising"));
}

// The tagged fixture: tech and species words, words of five to seven characters, a word of
// count 0 before the others in the file.
const rhymes::Lexicon& tagged()
{
    // A function-local static loads the file on the first call only and shares it among all tagged
    // cases; the directory comes from the RHYMES_TEST_DATA macro.
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(std::string(RHYMES_TEST_DATA) + "/tagged-words.txt");
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}

// Matches are texts only, so a word rhyming in two readings appears twice, as 长 and 正当 do; total
// counts distinct words kept, and hiddenTagged counts tagged words left out.
struct TaggedCase {
    const char* name;
    const char* input;
    rhymes::Query query;
    std::vector<std::string> matches;  // texts, in order
    std::size_t total;
    std::size_t hiddenTagged;
};

void PrintTo(const TaggedCase& row, std::ostream* out)
{
    *out << row.name;
}

// Takes the query by value and returns the copy with tagged words included.
rhymes::Query all(rhymes::Query query)
{
    query.includeTagged = true;
    return query;
}

// Worked count: the first row's 13 matches hold 11 distinct words, and 4 tagged words (结肠, 海棠,
// 钛铁矿, 蟑螂) are hidden; including them gives the second row's total of 15 = 11 + 4.
const TaggedCase kTagged[] = {
    {"tech_and_species_left_out_and_counted", "光", with(Scheme::Shisan),
     {"光", "阳光", "长", "长", "长江", "天堂", "正当", "正当", "人民大会堂", "天苍苍野茫茫", "长江后浪推前浪",
      "我爱北京天安门广场", "月光"},
     11, 4},
    {"all_brings_them_back_in_count_order", "光", all(with(Scheme::Shisan)),
     {"光", "结肠", "阳光", "长", "长", "长江", "海棠", "天堂", "正当", "正当", "钛铁矿", "人民大会堂", "天苍苍野茫茫",
      "长江后浪推前浪", "我爱北京天安门广场", "月光", "蟑螂"},
     15, 0},
    {"limit_counts_what_it_left_out", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 0, 3), {"光", "阳光", "长", "长"}, 11, 4},
    {"only_rhymes_of_the_length_are_counted", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 2),
     {"阳光", "长江", "天堂", "正当", "正当", "月光"}, 5, 3},
    {"tone_filter_before_counting", "光", with(Scheme::Shisan, 0, ToneFilter::Ze), {"长", "正当", "长江后浪推前浪", "我爱北京天安门广场"}, 4, 1},
    {"length_five", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 5), {"人民大会堂"}, 1, 0},
    {"length_six", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 6), {"天苍苍野茫茫"}, 1, 0},
    {"length_seven", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 7), {"长江后浪推前浪"}, 1, 0},
    {"nine_characters_kept_whole_of_a_users_file", "光", with(Scheme::Shisan, 0, ToneFilter::Any, 9), {"我爱北京天安门广场"}, 1, 0},
    {"seven_characters_rhyme_on_their_last_syllable", "国", with(Scheme::Shisan), {"国", "中华人民共和国"}, 2, 0},
    // More than four syllables compare their last two, read from the whole word when the lexicon has it.
    {"a_six_character_word_compares_its_last_two", "天苍苍野茫茫", with(Scheme::Shisan),
     {"阳光", "长江", "天苍苍野茫茫", "我爱北京天安门广场"}, 4, 1},
    {"a_six_character_word_compares_four_when_asked", "天苍苍野茫茫", with(Scheme::Shisan, 4), {"天苍苍野茫茫"}, 1, 0},
    {"two_syllables_rhyme_at_the_end_of_six", "长江", with(Scheme::Shisan), {"阳光", "长江", "天苍苍野茫茫", "我爱北京天安门广场"}, 4, 1},
};

// Runs each kTagged row against the tagged lexicon.
class TaggedQueries : public testing::TestWithParam<TaggedCase> {};

TEST_P(TaggedQueries, LeaveOutTechAndSpeciesUnlessAskedForAll)
{
    const TaggedCase& row = GetParam();
    // In count order: the orders are tested in order_test.cpp.
    rhymes::Query query = row.query;
    // Overrides whatever order the row set, so expected matches can be listed in count order.
    query.order = rhymes::Order::Everyday;
    const rhymes::Answer answer = rhymes::answer(tagged(), row.input, query);
    // Every tagged row's input has a single reading.
    ASSERT_EQ(answer.readings.size(), 1u);
    const rhymes::Reading& reading = answer.readings[0];
    std::vector<std::string> matches;
    for (const rhymes::Entry* entry : reading.matches)
        matches.push_back(entry->text);
    EXPECT_EQ(matches, row.matches);
    EXPECT_EQ(reading.total, row.total);
    // For the length-two row only 结肠, 海棠 and 蟑螂 are hidden, since 钛铁矿 has three characters: 3.
    EXPECT_EQ(reading.hiddenTagged, row.hiddenTagged);
}

INSTANTIATE_TEST_SUITE_P(Query, TaggedQueries, testing::ValuesIn(kTagged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Query, RhymeCountNames)
{
    EXPECT_EQ(rhymes::rhymeCountName(1), "单押");
    EXPECT_EQ(rhymes::rhymeCountName(2), "双押");
    EXPECT_EQ(rhymes::rhymeCountName(4), "四押");
    // Counts with no name give an empty string, here 5.
    EXPECT_EQ(rhymes::rhymeCountName(5), "");
}

}  // namespace
