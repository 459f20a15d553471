// The classical rhyme books by reading: a word rhymes in a group by the reading of its last
// character in that word, its 平仄 come from its readings, and the tables' third column is read
// and checked. Facts of the shipped tables, on a small lexicon with the words' real readings.

#include "rhymes/classical.h"
#include "rhymes/finals.h"
#include "rhymes/query.h"
#include "query_cases.h"
#include "shipped_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

namespace {

using rhymes::Scheme;
using rhymes::ToneClass;

// Words whose last character is in a group under one reading and not under another, with the
// readings and counts words.txt gives them.
const rhymes::Lexicon& lexicon()
{
    // Parsed once, on the first call, and kept for every later call. A parse error is reported as
    // a test failure. The std::get below then throws, because the variant holds the error and not
    // a lexicon.
    static const rhymes::Lexicon parsed = [] {
        // Each line is a word, a tab, one numbered syllable per character separated by blanks, a
        // tab, and a count. A character on two lines has two readings: 区 is qu1 and ou1, 句 is ju4
        // and gou1, 调 is diao4 and tiao2, 看 is kan4 and kan1. The last argument is the file name
        // that errors carry.
        auto read = rhymes::Lexicon::parse("秋\tqiu1\t2855\n"
                                           "尤\tyou2\t5000\n"
                                           "悠悠\tyou1 you1\t900\n"
                                           "要求\tyao1 qiu2\t60000\n"
                                           "地区\tdi4 qu1\t90000\n"
                                           "社区\tshe4 qu1\t8000\n"
                                           "欧\tou1\t400\n"
                                           "区\tqu1\t24952\n"
                                           "区\tou1\t0\n"
                                           "几句\tji3 ju4\t3000\n"
                                           "句\tju4\t5000\n"
                                           "句\tgou1\t10\n"
                                           "强调\tqiang2 diao4\t20000\n"
                                           "调\tdiao4\t4998\n"
                                           "调\ttiao2\t2729\n"
                                           "协调\txie2 tiao2\t7000\n"
                                           "不\tbu4\t360331\n"
                                           "不得不\tbu4 de2 bu4\t3000\n"
                                           "全\tquan2\t30000\n"
                                           "全球\tquan2 qiu2\t20000\n"
                                           "花\thua1\t20000\n"
                                           "看\tkan4\t65920\n"
                                           "看\tkan1\t720\n"
                                           "寒\than2\t3000\n"
                                           "山\tshan1\t30000\n"
                                           "水平\tshui3 ping2\t30000\n"
                                           "离开\tli2 kai1\t20000\n"
                                           "青山\tqing1 shan1\t3000\n"
                                           "婵娟\tchan2 juan1\t100\n"
                                           "雪\txue3\t9000\n"
                                           "湖北\thu2 bei3\t20000\n"
                                           "标准\tbiao1 zhun3\t30000\n"
                                           "几乎\tji1 hu1\t30000\n"
                                           "白雪\tbai2 xue3\t2000\n"
                                           "明月\tming2 yue4\t3000\n"
                                           "光\tguang1\t20000\n"
                                           "吊儿郎当\tdiaor4 lang2 dang1\t23\n",
                                           "readings.txt");
        // Names the offending line and its reason, so a broken table shows up in the output and
        // not only as the throw that follows.
        if (const auto* error = std::get_if<rhymes::LexiconError>(&read))
            ADD_FAILURE() << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(read));
    }();
    return parsed;
}

// One case: `input` is asked under `scheme`, with the pattern and tone filter applied, and `word`
// must appear among the matches exactly once when `listed` is true, and never when it is false.
struct Rhyme {
    const char* name;
    Scheme scheme;
    const char* input;
    const char* pattern;  // "" for none
    rhymes::ToneFilter tone;
    const char* word;
    bool listed;
};

// 区 read ou1 is in 下平十一尤, so the lone 区 rhymes with 秋. 地区 and 社区 end in qu1, which is in 上平七虞, so
// they don't. 几句 and 强调 fail in the same way: their last syllables are ju4 and diao4, not gou1 or
// tiao2. 不 and 不得不 end in the entering tone, so they match neither a 平 filter nor a final 平 mark.
const Rhyme kRhymes[] = {
    {"youyou_rhymes_with_qiu", Scheme::Pingshui, "秋", "", rhymes::ToneFilter::Any, "悠悠", true},
    {"yaoqiu_rhymes_with_qiu", Scheme::Pingshui, "秋", "", rhymes::ToneFilter::Any, "要求", true},
    {"diqu_is_qu_not_ou", Scheme::Pingshui, "秋", "", rhymes::ToneFilter::Any, "地区", false},
    {"shequ_is_qu_not_ou", Scheme::Pingshui, "秋", "", rhymes::ToneFilter::Any, "社区", false},
    {"ou_read_ou_rhymes", Scheme::Pingshui, "秋", "", rhymes::ToneFilter::Any, "区", true},
    {"jiju_is_ju_not_gou", Scheme::Pingshui, "秋", "平平", rhymes::ToneFilter::Any, "几句", false},
    {"qiangdiao_is_diao_not_zhou", Scheme::Pingshui, "秋", "平平", rhymes::ToneFilter::Any, "强调", false},
    {"bu_is_no_ping_match_of_you", Scheme::Pingshui, "尤", "", rhymes::ToneFilter::Ping, "不", false},
    {"budebu_is_no_match_of_you", Scheme::Pingshui, "尤", "仄仄平", rhymes::ToneFilter::Any, "不得不", false},
    {"quanqiu_is_ping_ping", Scheme::Pingshui, "秋", "平平", rhymes::ToneFilter::Any, "全球", true},
    {"quanqiu_is_not_ze_ping", Scheme::Pingshui, "秋", "仄平", rhymes::ToneFilter::Any, "全球", false},
    {"xietiao_rhymes_in_xiao", Scheme::Pingshui, "调", "", rhymes::ToneFilter::Ping, "协调", true},
    {"qiangdiao_rhymes_in_xiao_departing", Scheme::Pingshui, "调", "", rhymes::ToneFilter::Ze, "强调", true},
    {"qiangdiao_not_in_xiao_level", Scheme::Pingshui, "调", "", rhymes::ToneFilter::Ping, "强调", false},
    {"shuiping_not_in_part_seven", Scheme::Cilin, "山", "", rhymes::ToneFilter::Ping, "水平", false},
    {"likai_not_in_part_seven", Scheme::Cilin, "山", "", rhymes::ToneFilter::Ping, "离开", false},
    {"chanjuan_in_part_seven", Scheme::Cilin, "山", "", rhymes::ToneFilter::Ping, "婵娟", true},
    {"qingshan_in_part_seven", Scheme::Cilin, "山", "", rhymes::ToneFilter::Ping, "青山", true},
    {"hubei_not_with_xue", Scheme::Cilin, "雪", "", rhymes::ToneFilter::Any, "湖北", false},
    {"biaozhun_not_with_xue", Scheme::Cilin, "雪", "", rhymes::ToneFilter::Any, "标准", false},
    {"jihu_not_with_xue", Scheme::Cilin, "雪", "", rhymes::ToneFilter::Any, "几乎", false},
    {"mingyue_with_xue", Scheme::Cilin, "雪", "", rhymes::ToneFilter::Any, "明月", true},
    // An erhua syllable earlier in the word puts its syllables out of line with its characters.
    {"erhua_earlier_in_the_word", Scheme::Pingshui, "光", "", rhymes::ToneFilter::Any, "吊儿郎当", true},
};

class Rhymes : public testing::TestWithParam<Rhyme> {};

TEST_P(Rhymes, ByTheReadingInTheWord)
{
    const Rhyme& test = GetParam();
    // Builds the query with the helpers from query_cases.h. An empty pattern leaves the query
    // without one.
    const rhymes::Query query = withPattern(with(test.scheme, 0, test.tone), test.pattern);
    const std::vector<std::string> matches = matchTexts(rhymes::answer(lexicon(), shippedBooks(), test.input, query));
    // This counts the matches instead of only finding one, so it also fails when the word is
    // listed twice, for example once for each reading of its last character.
    EXPECT_EQ(std::count(matches.begin(), matches.end(), test.word), test.listed ? 1 : 0);
}

// Each case is named after its name field, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Classical, Rhymes, testing::ValuesIn(kRhymes),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns the names of the groups the book ties to this character under this one reading, in the
// order the book returns them. The reading must be a syllable parseSyllable accepts, because its
// result is dereferenced without a check.
std::vector<std::string> groupsOf(const rhymes::RhymeBook& book, const char* character, const char* reading)
{
    std::vector<std::string> names;
    for (const int group : book.groupsOf(character, *rhymes::parseSyllable(reading)))
        names.emplace_back(book.groupName(group));
    return names;
}

TEST(ClassicalReadings, TieEachGroupToItsReadings)
{
    // These are facts of the shipped 平水韵 table, so they fail if the data file changes and not only
    // if the code does.
    const rhymes::RhymeBook& book = shippedBooks().pingshui;
    EXPECT_EQ(groupsOf(book, "区", "qu1"), std::vector<std::string>{"上平七虞"});
    EXPECT_EQ(groupsOf(book, "区", "ou1"), std::vector<std::string>{"下平十一尤"});
    EXPECT_EQ(groupsOf(book, "调", "tiao2"), std::vector<std::string>{"下平二萧"});
    EXPECT_EQ(groupsOf(book, "调", "diao4"), std::vector<std::string>{"去声十八啸"});
    EXPECT_EQ(groupsOf(book, "看", "kan1"), std::vector<std::string>{"上平十四寒"});
    EXPECT_EQ(groupsOf(book, "看", "kan4"), std::vector<std::string>{"去声十五翰"});
    EXPECT_EQ(groupsOf(book, "不", "bu4"), std::vector<std::string>{"入声五物"});
    EXPECT_EQ(groupsOf(book, "花", "hua1"), std::vector<std::string>{"下平六麻"});
    EXPECT_EQ(groupsOf(book, "全", "quan2"), std::vector<std::string>{"下平一先"});
    // 望 is read in either tone in one sense: today's wàng goes with both groups.
    EXPECT_EQ(groupsOf(book, "望", "wang4"), (std::vector<std::string>{"下平七阳", "去声二十三漾"}));
    // The neutral tone goes where the full one does (石头); a reading tied to no group rhymes
    // in none (差 chà), where falling back to all would put it in 九佳 as chāi.
    EXPECT_EQ(groupsOf(book, "头", "tou5"), std::vector<std::string>{"下平十一尤"});
    // 看's two full-tone readings are tied to two groups, so its neutral reading gets both, level
    // group first.
    EXPECT_EQ(groupsOf(book, "看", "kan5"), (std::vector<std::string>{"上平十四寒", "去声十五翰"}));
    // An empty list and not a failure: 差 is in the book, just under no group for this reading, as
    // the next line shows.
    EXPECT_EQ(groupsOf(book, "差", "cha4"), std::vector<std::string>{});
    EXPECT_EQ(groupsOf(book, "差", "chai1"), std::vector<std::string>{"上平九佳"});
}

TEST(ClassicalReadings, ClassesComeFromTheReadingInTheWord)
{
    const rhymes::RhymeBooks& books = shippedBooks();
    // Builds a bare Entry from the word and its parsed pinyin, with 0 and {} for the other fields.
    // toneClasses is then asked for one class per character under the given scheme.
    const auto classes = [&books](const char* word, const char* pinyin, Scheme scheme) {
        return rhymes::toneClasses(rhymes::Entry{word, *rhymes::parsePinyin(pinyin), 0, {}}, scheme, books);
    };
    EXPECT_EQ(classes("全球", "quan2 qiu2", Scheme::Pingshui), (std::vector<ToneClass>{ToneClass::Ping, ToneClass::Ping}));
    // 看 on its own is Both, but inside a word its reading decides: kan4 here gives Ze, and kan1 on
    // the next line gives Ping.
    EXPECT_EQ(classes("看见", "kan4 jian4", Scheme::Pingshui), (std::vector<ToneClass>{ToneClass::Ze, ToneClass::Ze}));
    EXPECT_EQ(classes("看守", "kan1 shou3", Scheme::Pingshui), (std::vector<ToneClass>{ToneClass::Ping, ToneClass::Ze}));
    // 望 read wang4 is tied to a level group and a departing group, so even inside a word its class
    // stays Both.
    EXPECT_EQ(classes("希望", "xi1 wang4", Scheme::Pingshui), (std::vector<ToneClass>{ToneClass::Ping, ToneClass::Both}));
    // 国 is read guo2, a modern second tone, yet it is Ze under 词林正韵, because the class comes from
    // the book's group and not from the modern tone.
    EXPECT_EQ(classes("国家", "guo2 jia1", Scheme::Cilin), (std::vector<ToneClass>{ToneClass::Ze, ToneClass::Ping}));
}

// The input is answered in the groups its own reading puts it in, and each answer shows that
// reading: 区 as typed alone is read both ways, 地区 only as qū.
TEST(ClassicalReadings, TheInputIsAnsweredByItsReading)
{
    // Only the scheme is set; the rest of the query keeps its defaults.
    rhymes::Query query;
    query.scheme = Scheme::Pingshui;
    const auto answered = [&query](const char* input) {
        std::vector<std::string> readings;
        // Each answered reading is shown as its last group and its last syllable. For 区 that gives
        // two entries in the book's group order: 七虞 with qu1, then 十一尤 with ou1.
        for (const rhymes::Reading& reading : rhymes::answer(lexicon(), shippedBooks(), input, query).readings)
            readings.push_back(reading.rhymes.back() + " " + reading.pinyin.back().numbered());
        return readings;
    };
    EXPECT_EQ(answered("区"), (std::vector<std::string>{"上平七虞 qu1", "下平十一尤 ou1"}));
    // 地区's lexicon reading ends in qu1, so only the group of that reading is answered, and 十一尤 is
    // not.
    EXPECT_EQ(answered("地区"), std::vector<std::string>{"上平七虞 qu1"});
    EXPECT_EQ(answered("不"), std::vector<std::string>{"入声五物 bu4"});
}

// A one-line or two-line book for 区. groupsOfQu1 holds the groups that 区 read qu1 must fall in
// once the third column is applied.
struct Column {
    const char* name;
    const char* content;
    std::vector<std::string> groupsOfQu1;  // empty: the file is refused
};

// These cases show how the third column works. "*" or no third column ties the line to any
// reading, and "-" ties it to none. A list of syllables matches if any one of them does, as qu1
// does in "ou3 qu1". A bad syllable, a toneless syllable, an empty third column or a fourth column
// refuses the file.
const Column kColumns[] = {
    {"readings", "区\t上平七虞\tqu1\n区\t下平十一尤\tou1\n", {"上平七虞"}},
    {"any_reading", "区\t上平七虞\t*\n区\t下平十一尤\tou1\n", {"上平七虞"}},
    {"no_third_column_is_any", "区\t上平七虞\n区\t下平十一尤\tou1\n", {"上平七虞"}},
    {"lost_reading_never_matches", "区\t上平七虞\t-\n区\t下平十一尤\tqu1\n", {"下平十一尤"}},
    {"several_readings", "区\t上平七虞\tou3 qu1\n区\t下平十一尤\tou1\n", {"上平七虞"}},
    {"bad_pinyin", "区\t上平七虞\tqux1\n", {}},
    {"toneless", "区\t上平七虞\tqu\n", {}},
    {"empty_third_column", "区\t上平七虞\t\n", {}},
    {"fourth_column", "区\t上平七虞\tqu1\textra\n", {}},
};

class Columns : public testing::TestWithParam<Column> {};

TEST_P(Columns, AreReadOrRefused)
{
    const Column& test = GetParam();
    const auto parsed = rhymes::RhymeBook::parse(test.content, "book.txt");
    if (test.groupsOfQu1.empty()) {
        const auto* error = std::get_if<rhymes::LexiconError>(&parsed);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, 1);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<rhymes::RhymeBook>(parsed));
    // In lost_reading_never_matches, the 七虞 line carries "-", so qu1 reaches only 十一尤 through the
    // second line.
    EXPECT_EQ(groupsOf(std::get<rhymes::RhymeBook>(parsed), "区", "qu1"), test.groupsOfQu1);
}

INSTANTIATE_TEST_SUITE_P(Classical, Columns, testing::ValuesIn(kColumns),
                         [](const auto& info) { return std::string(info.param.name); });

// Maps group indices to their names, keeping the order of the given list.
std::vector<std::string> names(const rhymes::RhymeBook& book, const std::vector<int>& groups)
{
    std::vector<std::string> result;
    for (const int group : groups)
        result.emplace_back(book.groupName(group));
    return result;
}

// Returns the id of the syllable's final, in the form rhymesIn takes. The syllable must parse,
// because the result is dereferenced without a check.
int finalOf(const char* syllable)
{
    return rhymes::finalId(rhymes::parseSyllable(syllable)->final);
}

// A character's lines out of the book's order, one repeated with another reading: its groups
// come in the book's order, the repeat is ignored (the first line's readings hold) and the
// group lists the character once.
TEST(ClassicalReadings, BookOrderAndRepeatsWhateverTheLineOrder)
{
    // The lines are deliberately out of order. 中's 二冬 line comes before its 一东 line, and 一东 is
    // given twice, first with zhong1 and then with zhong4. 东's last line has only two columns.
    const auto parsed = rhymes::RhymeBook::parse("东\t上平一东\tdong1\n"
                                                 "冬\t上平二冬\tdong1\n"
                                                 "中\t上平二冬\t-\n"
                                                 "中\t上平一东\tzhong1\n"
                                                 "中\t上平一东\tzhong4\n"
                                                 "东\t去声一送\n",
                                                 "book.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::RhymeBook>(parsed));
    const auto& book = std::get<rhymes::RhymeBook>(parsed);
    // The book has three distinct groups, 一东, 二冬 and 去声一送, so the indices used below are 0, 1 and
    // 2.
    ASSERT_EQ(book.groupCount(), 3);
    // 中's 二冬 line comes first in the file, yet 一东 is listed first: groups come back in index order
    // and not in line order.
    EXPECT_EQ(names(book, book.groupsOf("中")), (std::vector<std::string>{"上平一东", "上平二冬"}));
    EXPECT_EQ(names(book, book.groupsOf("东")), (std::vector<std::string>{"上平一东", "去声一送"}));
    // 中 appears once in group 0 even though two of its lines name that group.
    EXPECT_EQ(book.charactersOf(0), (std::vector<std::string>{"东", "中"}));
    EXPECT_EQ(book.charactersOf(1), (std::vector<std::string>{"冬", "中"}));
    EXPECT_EQ(book.charactersOf(2), std::vector<std::string>{"东"});
    // 东 is in the level group 一东 and the departing group 一送, so its class is Both. 冬 has only a
    // level group.
    EXPECT_EQ(book.classOf("东"), rhymes::ToneClass::Both);
    EXPECT_EQ(book.classOf("冬"), rhymes::ToneClass::Ping);

    // Only the first 一东 line for 中 holds, so zhong1 rhymes there. The zhong4 of the repeated line
    // does not.
    EXPECT_TRUE(book.rhymesIn("中", 0, finalOf("zhong1"), 1));
    EXPECT_FALSE(book.rhymesIn("中", 0, finalOf("zhong4"), 4));
    // The "-" line leaves a tie of kind None. It exists but matches no reading. 中 has no line for
    // group 2, so there is no tie at all, while 东's two-column line gives kind Any.
    ASSERT_NE(book.tieOf("中", 1), nullptr);
    EXPECT_EQ(book.tieOf("中", 1)->kind, rhymes::RhymeBook::Tie::Kind::None);
    EXPECT_EQ(book.tieOf("中", 2), nullptr);
    ASSERT_NE(book.tieOf("东", 2), nullptr);
    EXPECT_EQ(book.tieOf("东", 2)->kind, rhymes::RhymeBook::Tie::Kind::Any);
    // Once the ties are applied, 中 read zhong1 falls only in 一东, because its tie to 二冬 is None.
    EXPECT_EQ(names(book, book.groupsOf("中", *rhymes::parseSyllable("zhong1"))), std::vector<std::string>{"上平一东"});
}

TEST(ClassicalReadings, OnlyOneWholeCharacterIsLookedUp)
{
    const auto parsed = rhymes::RhymeBook::parse("东\t上平一东\n中\t上平一东\n", "book.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::RhymeBook>(parsed));
    const auto& book = std::get<rhymes::RhymeBook>(parsed);
    // Every text that is not exactly one whole character the book lists finds nothing: empty text,
    // two characters, a trailing blank, an unlisted character, and the two raw byte strings. Each
    // gives no groups, no tie and the class None, not a failure.
    for (const char* text : {"", "中东", "东 ", "西", "\xE4\xB8", "\xE0\x80\x80"}) {
        EXPECT_TRUE(book.groupsOf(text).empty()) << text;
        EXPECT_EQ(book.tieOf(text, 0), nullptr) << text;
        EXPECT_EQ(book.classOf(text), rhymes::ToneClass::None) << text;
    }
}

}  // namespace
