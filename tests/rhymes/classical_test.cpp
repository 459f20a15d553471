// The classical rhyme books: the shipped tables' facts, queries under 平水韵 and 词林正韵,
// the 平仄 pattern under both kinds of scheme, and traditional input.

#include "rhymes/classical.h"
#include "rhymes/query.h"
#include "query_cases.h"
#include "shipped_books.h"
#include "rhymes/traditional.h"
#include "pinyin_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

const rhymes::Lexicon& lexicon()
{
    // Read from the test data folder once and kept for every test in this file that calls it. A
    // load error becomes a test failure, naming the file and line.
    static const rhymes::Lexicon loaded = [] {
        auto read = rhymes::Lexicon::load(std::string(RHYMES_TEST_DATA) + "/classical/words.txt");
        if (const auto* error = std::get_if<rhymes::LexiconError>(&read))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(read));
    }();
    return loaded;
}

// No syllable is passed, so this lists the groups for every reading of the character, in the
// book's order.
std::vector<std::string> groupNames(const rhymes::RhymeBook& book, const std::string& character)
{
    std::vector<std::string> names;
    for (const int group : book.groupsOf(character))
        names.emplace_back(book.groupName(group));
    return names;
}

struct Fact {
    const char* name;
    rhymes::Scheme scheme;
    const char* character;
    std::vector<std::string> groups;
};

// 看, 中 and 先 each have a level group and a departing group. 国 sits in an entering-tone group. The
// 词林正韵 group names give a part number and then the tone.
const Fact kFacts[] = {
    {"dong_in_yidong", rhymes::Scheme::Pingshui, "东", {"上平一东"}},
    {"dong_of_winter_apart", rhymes::Scheme::Pingshui, "冬", {"上平二冬"}},
    {"guo_is_rusheng", rhymes::Scheme::Pingshui, "国", {"入声十三职"}},
    {"kan_in_two_groups", rhymes::Scheme::Pingshui, "看", {"上平十四寒", "去声十五翰"}},
    {"zhong_level_and_departing", rhymes::Scheme::Pingshui, "中", {"上平一东", "去声一送"}},
    {"xian_head_of_its_group", rhymes::Scheme::Pingshui, "先", {"下平一先", "去声十七霰"}},
    {"ti_filled_by_hand", rhymes::Scheme::Pingshui, "啼", {"上平八齐"}},
    {"guang_part_two", rhymes::Scheme::Cilin, "光", {"第二部平声"}},
    {"yue_part_eighteen", rhymes::Scheme::Cilin, "月", {"第十八部入声"}},
};

class Facts : public testing::TestWithParam<Fact> {};

TEST_P(Facts, ShippedTablesKnowThem)
{
    const Fact& fact = GetParam();
    // of() returns a pointer that is dereferenced without a check, so every scheme used in kFacts
    // must have a shipped book.
    EXPECT_EQ(groupNames(*shippedBooks().of(fact.scheme), fact.character), fact.groups);
}

INSTANTIATE_TEST_SUITE_P(Classical, Facts, testing::ValuesIn(kFacts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Classical, ToneClassesOfTheBook)
{
    const rhymes::RhymeBook& book = shippedBooks().pingshui;
    EXPECT_EQ(book.classOf("国"), rhymes::ToneClass::Ze);  // guó: a modern 2nd tone, classically 入声
    EXPECT_EQ(book.classOf("夕"), rhymes::ToneClass::Ze);
    EXPECT_EQ(book.classOf("光"), rhymes::ToneClass::Ping);
    EXPECT_EQ(book.classOf("看"), rhymes::ToneClass::Both);
    // A character outside the book gets the class None, not an error.
    EXPECT_EQ(book.classOf("A"), rhymes::ToneClass::None);
}

// rhymes and matches run in parallel, with one string per answered reading, in the answer's order.
struct QueryCase {
    const char* name;
    const char* input;
    rhymes::Scheme scheme;
    const char* pattern;  // "" for none
    rhymes::ToneFilter tone;
    std::vector<std::string> rhymes;   // the group of each reading
    std::vector<std::string> matches;  // of each reading, joined by blanks
};

// Under 平水韵, 夕 and 月 are entering tone, so 夕阳 and 月光 fit 仄平 and drop out of 平平. Under the modern
// 十三辙, 夕 is level by its tone, so 夕阳 moves to 平平. The letters z and p stand for 仄 and 平, and 中
// accepts either class. A two-mark pattern leaves out the one-character words. A Ze filter keeps
// 看's level reading but leaves its list empty.
const QueryCase kQueries[] = {
    {"pingshui_whole_group", "光", rhymes::Scheme::Pingshui, "", rhymes::ToneFilter::Any,
     {"下平七阳"}, {"光 阳 阳光 夕阳 春光 月光"}},
    {"pingshui_ze_ping_has_xiyang", "光", rhymes::Scheme::Pingshui, "仄平", rhymes::ToneFilter::Any,
     {"下平七阳"}, {"夕阳 月光"}},
    {"pingshui_ping_ping_lacks_xiyang", "光", rhymes::Scheme::Pingshui, "平平", rhymes::ToneFilter::Any,
     {"下平七阳"}, {"阳光 春光"}},
    {"pingshui_letters_for_marks", "光", rhymes::Scheme::Pingshui, "zp", rhymes::ToneFilter::Any,
     {"下平七阳"}, {"夕阳 月光"}},
    {"modern_ping_ping_has_xiyang", "光", rhymes::Scheme::Shisan, "平平", rhymes::ToneFilter::Any,
     {"江阳"}, {"阳光 夕阳 春光"}},
    {"modern_ze_ping_by_tone", "光", rhymes::Scheme::Shisan, "仄中", rhymes::ToneFilter::Any,
     {"江阳"}, {"月光"}},
    {"cilin_part_two", "光", rhymes::Scheme::Cilin, "仄平", rhymes::ToneFilter::Any,
     {"第二部平声"}, {"夕阳 月光"}},
    {"one_answer_per_group", "看", rhymes::Scheme::Pingshui, "", rhymes::ToneFilter::Any,
     {"上平十四寒", "去声十五翰"}, {"寒 看", "看 岸"}},
    {"tone_ze_is_the_books", "看", rhymes::Scheme::Pingshui, "", rhymes::ToneFilter::Ze,
     {"上平十四寒", "去声十五翰"}, {"", "看 岸"}},
    {"dong_and_dong_apart", "东", rhymes::Scheme::Pingshui, "", rhymes::ToneFilter::Any,
     {"上平一东"}, {"东"}},
    {"last_character_decides", "春光", rhymes::Scheme::Pingshui, "", rhymes::ToneFilter::Any,
     {"下平七阳"}, {"光 阳 阳光 夕阳 春光 月光"}},
};

class ClassicalQueries : public testing::TestWithParam<QueryCase> {};

TEST_P(ClassicalQueries, GiveTheWholeAnswer)
{
    const QueryCase& test = GetParam();
    const rhymes::Query query = withPattern(with(test.scheme, 0, test.tone), test.pattern);
    const rhymes::Answer answer = rhymes::answer(lexicon(), shippedBooks(), test.input, query);
    std::vector<std::string> rhymes;
    std::vector<std::string> matches;
    // Each reading's groups and matched words are joined by blanks, so the order of the matches is
    // checked as well as which words they are.
    for (const rhymes::Reading& reading : answer.readings) {
        std::string joined;
        for (const std::string& group : reading.rhymes)
            joined += (joined.empty() ? "" : " ") + group;
        rhymes.push_back(joined);
        std::string words;
        for (const rhymes::Entry* entry : reading.matches)
            words += (words.empty() ? "" : " ") + entry->text;
        matches.push_back(words);
    }
    EXPECT_EQ(rhymes, test.rhymes);
    EXPECT_EQ(matches, test.matches);
}

INSTANTIATE_TEST_SUITE_P(Classical, ClassicalQueries, testing::ValuesIn(kQueries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Classical, PinyinNamesNoCharacter)
{
    rhymes::Query query;
    query.scheme = rhymes::Scheme::Pingshui;
    // Pinyin alone names no character, so a classical scheme can place it in no group. The answer
    // gives the problem and no readings.
    const rhymes::Answer answer = rhymes::answer(lexicon(), shippedBooks(), "guang1", query);
    EXPECT_EQ(answer.problem, rhymes::Problem::NeedsCharacters);
    EXPECT_TRUE(answer.readings.empty());
}

TEST(Classical, CharacterOutsideTheBookIsNamed)
{
    rhymes::Query query;
    query.scheme = rhymes::Scheme::Cilin;
    // 光 is in the book but A is not. The answer names A and gives no readings for the text as a
    // whole.
    const rhymes::Answer answer = rhymes::answer(lexicon(), shippedBooks(), "光A", query);
    EXPECT_EQ(answer.problem, rhymes::Problem::NotInBook);
    EXPECT_EQ(answer.notInBook, "A");
    EXPECT_TRUE(answer.readings.empty());
}

TEST(Classical, WithoutBooksNothingIsFound)
{
    rhymes::Query query;
    query.scheme = rhymes::Scheme::Pingshui;
    // This answer overload takes no books, so even 光 is reported as not in a book.
    const rhymes::Answer answer = rhymes::answer(lexicon(), "光", query);
    EXPECT_EQ(answer.notInBook, "光");
}

struct BrokenBook {
    const char* name;
    const char* content;
    int line;
};

const BrokenBook kBrokenBooks[] = {
    {"no_tab", "# books\n光 下平七阳\n", 2},
    {"two_characters", "光明\t下平七阳\n", 1},
    {"no_group", "光\t\n", 1},
    {"three_fields", "光\t下平七阳\textra\n", 1},
    {"not_utf8", "\xB9\xE2\t下平七阳\n", 1},
};

class BrokenBooks : public testing::TestWithParam<BrokenBook> {};

TEST_P(BrokenBooks, AreRefusedAtTheLine)
{
    // The file name passed in here is the one the error must carry.
    const auto parsed = rhymes::RhymeBook::parse(GetParam().content, "book.txt");
    const auto* error = std::get_if<rhymes::LexiconError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_EQ(error->file, "book.txt");
}

INSTANTIATE_TEST_SUITE_P(Classical, BrokenBooks, testing::ValuesIn(kBrokenBooks),
                         [](const auto& info) { return std::string(info.param.name); });

struct TraditionalCase {
    const char* name;
    const char* input;
    const char* simplified;  // what it is read as; "" when it stays as typed
};

const TraditionalCase kTraditional[] = {
    {"one_character", "陽", "阳"},
    {"a_word", "夕陽", "夕阳"},
    {"mixed_with_a_shared_character", "陽光", "阳光"},
    {"simplified_unchanged", "阳光", ""},
};

class Traditional : public testing::TestWithParam<TraditionalCase> {};

// The answer is the one the simplified input gets, under both kinds of scheme.
TEST_P(Traditional, IsReadAsSimplified)
{
    if (!rhymes::convertsTraditional())
        GTEST_SKIP() << "this build has no OpenCC";
    const TraditionalCase& test = GetParam();
    // The expected answer comes from the simplified text, or from the input itself when simplified
    // is empty.
    const std::string read = *test.simplified ? test.simplified : test.input;
    for (const rhymes::Scheme scheme : {rhymes::Scheme::Shisan, rhymes::Scheme::Pingshui}) {
        rhymes::Query query;
        query.scheme = scheme;
        const rhymes::Answer answer = rhymes::answer(lexicon(), shippedBooks(), test.input, query);
        const rhymes::Answer expected = rhymes::answer(lexicon(), shippedBooks(), read, query);
        EXPECT_EQ(answer.simplified, test.simplified) << rhymes::schemeId(scheme);
        // This check guards the next one: two empty answers would compare equal without proving
        // anything.
        EXPECT_FALSE(answer.readings.empty()) << rhymes::schemeId(scheme);
        EXPECT_EQ(matchTexts(answer), matchTexts(expected)) << rhymes::schemeId(scheme);
    }
}

INSTANTIATE_TEST_SUITE_P(Classical, Traditional, testing::ValuesIn(kTraditional),
                         [](const auto& info) { return std::string(info.param.name); });

// Standard characters that the traditional-to-simplified conversion turns into others (乾 -> 干)
// or into characters no lexicon has (爇 -> 𦶟), with their own readings; the conversion's
// results that are characters of their own are in the lexicon with theirs.
struct KnownCharacter {
    const char* character;
    const char* pinyin;
};

// Each pinyin is the character's own reading, which the test below expects instead of that of the
// character the conversion would make.
const KnownCharacter kKnownCharacters[] = {
    {"乾", "qian2"}, {"剋", "kei1"},  {"吒", "zha1"}, {"夥", "huo3"}, {"徵", "zhi3"},
    {"於", "wu1"},   {"昇", "sheng1"}, {"氾", "fan4"}, {"甦", "su1"},  {"甯", "ning4"},
    {"祕", "bi4"},   {"脩", "xiu1"},  {"苧", "ning2"}, {"蒐", "sou1"}, {"薹", "tai2"},
    {"釐", "xi1"},   {"陞", "sheng1"}, {"麽", "mo2"},  {"爇", "ruo4"}, {"薳", "wei3"},
};

const rhymes::Lexicon& knownCharactersLexicon()
{
    static const rhymes::Lexicon loaded = [] {
        // The simplified forms carry their own readings, so a wrongly converted character would
        // show up as a different first reading. 干净 is here so that 乾淨 converted as a whole word is
        // known.
        std::string text = "光\tguang1\t900\n场\tchang3\t800\n阳\tyang2\t700\n干净\tgan1 jing4\t600\n"
                           "干\tgan1\t500\n克\tke4\t500\n咤\tzha4\t50\n伙\thuo3\t500\n征\tzheng1\t500\n"
                           "于\tyu2\t500\n升\tsheng1\t500\n泛\tfan4\t500\n苏\tsu1\t500\n宁\tning2\t500\n"
                           "秘\tmi4\t500\n修\txiu1\t500\n苎\tzhu4\t50\n搜\tsou1\t500\n苔\ttai2\t500\n"
                           "厘\tli2\t500\n么\tyao1\t500\n";
        for (const KnownCharacter& known : kKnownCharacters)
            text += std::string(known.character) + "\t" + known.pinyin + "\t10\n";
        auto parsed = rhymes::Lexicon::parse(text, "known.txt");
        if (const auto* error = std::get_if<rhymes::LexiconError>(&parsed))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(parsed));
    }();
    return loaded;
}

std::string firstReading(const rhymes::Answer& answer)
{
    // Returns an empty string when there is no reading, so a missing answer fails the comparison
    // instead of reading past the end.
    return answer.readings.empty() ? std::string() : numberedText(answer.readings.front().pinyin);
}

// A character the lexicon has is read as itself, alone and in a word the lexicon lacks, where
// the word as a whole used to be converted: 光乾 was read 光干.
TEST(Traditional, KnownCharactersAreReadAsTyped)
{
    for (const KnownCharacter& known : kKnownCharacters) {
        for (const std::string& input : {std::string(known.character), "光" + std::string(known.character)}) {
            const rhymes::Answer answer = rhymes::answer(knownCharactersLexicon(), input, rhymes::Query());
            EXPECT_EQ(answer.simplified, "") << input;
            EXPECT_EQ(answer.unknown, std::vector<std::string>()) << input;
            // Each known character is three bytes of UTF-8, so only the two-character input, six
            // bytes long, expects guang1 before the character's own reading.
            const std::string expected = (input.size() > 3 ? "guang1 " : "") + std::string(known.pinyin);
            EXPECT_EQ(firstReading(answer), expected) << input;
        }
    }
}

struct ConvertedCase {
    const char* name;
    const char* input;
    const char* simplified;
    const char* pinyin;  // of the first reading
};

// Only the characters the lexicon lacks are converted. In 乾陽 only 陽 changes, and in 场爇陽 爇 is kept
// although the conversion would change it. 乾淨 is unknown as a whole, so it is read as 干净, which
// the lexicon has.
const ConvertedCase kConverted[] = {
    {"unknown_character", "陽", "阳", "yang2"},
    {"only_the_unknown_one_of_two", "乾陽", "乾阳", "qian2 yang2"},
    {"beside_one_the_conversion_would_change", "场爇陽", "场爇阳", "chang3 ruo4 yang2"},
    {"a_known_word_as_a_whole", "乾淨", "干净", "gan1 jing4"},
};

// gtest prints a failing row by its name, not by its fields.
void PrintTo(const ConvertedCase& row, std::ostream* out)
{
    *out << row.name;
}

class TraditionalWhereUnknown : public testing::TestWithParam<ConvertedCase> {};

TEST_P(TraditionalWhereUnknown, IsReadAsSimplified)
{
    if (!rhymes::convertsTraditional())
        GTEST_SKIP() << "this build has no OpenCC";
    const ConvertedCase& row = GetParam();
    const rhymes::Answer answer = rhymes::answer(knownCharactersLexicon(), row.input, rhymes::Query());
    EXPECT_EQ(answer.simplified, row.simplified);
    // After conversion, every character of the input is found in the lexicon.
    EXPECT_EQ(answer.unknown, std::vector<std::string>());
    EXPECT_EQ(firstReading(answer), row.pinyin);
}

INSTANTIATE_TEST_SUITE_P(Classical, TraditionalWhereUnknown, testing::ValuesIn(kConverted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Classical, PatternParsing)
{
    using rhymes::ToneClass;
    // 平, 仄 and 中 and the letters P, z and X give the same classes. As shown here, either case of a
    // letter is accepted.
    EXPECT_EQ(rhymes::parsePattern("平仄中"), (std::vector<ToneClass>{ToneClass::Ping, ToneClass::Ze, ToneClass::Both}));
    EXPECT_EQ(rhymes::parsePattern("PzX"), (std::vector<ToneClass>{ToneClass::Ping, ToneClass::Ze, ToneClass::Both}));
    // An empty pattern and a pattern with an unknown mark both give no value, not an empty list.
    EXPECT_FALSE(rhymes::parsePattern(""));
    EXPECT_FALSE(rhymes::parsePattern("平a"));
}

}  // namespace
