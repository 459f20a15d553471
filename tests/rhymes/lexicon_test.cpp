// Loading words files: what a sound file gives, and where an unsound one is reported.

#include "rhymes/lexicon.h"
#include "rhymes/utf8.h"
#include "pinyin_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

// The same words file that fixture() loads; these tests load it afresh to check its entries one by
// one.
const std::string kFixture = std::string(RHYMES_TEST_DATA) + "/words.txt";

// Turns each reading into its numbered pinyin so that lists of readings compare as lists of
// strings; a two-syllable reading comes out as "hang2 zhang3".
std::vector<std::string> numbered(const std::vector<std::vector<rhymes::Syllable>>& readings)
{
    std::vector<std::string> result;
    for (const auto& reading : readings)
        result.push_back(numberedText(reading));
    return result;
}

TEST(Lexicon, LoadsTheFixture)
{
    auto loaded = rhymes::Lexicon::load(kFixture);
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    // Asserted rather than expected, so that front() and back() below never run on an empty list.
    ASSERT_EQ(lexicon.entries().size(), 30u);
    const rhymes::Entry& first = lexicon.entries().front();
    EXPECT_EQ(first.text, "光");
    EXPECT_EQ(first.count, 900);
    ASSERT_EQ(first.syllables.size(), 1u);
    EXPECT_EQ(first.syllables[0].numbered(), "guang1");
    EXPECT_EQ(lexicon.entries().back().text, "光明正大");
}

TEST(Lexicon, ReadingsOfAWordMostFrequentFirst)
{
    auto loaded = rhymes::Lexicon::load(kFixture);
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    // A word with more than one reading lists them by count, and a compound word has readings of
    // its own: 行长 gives hang2 zhang3 before xing2 zhang3.
    EXPECT_EQ(numbered(lexicon.readingsOf("行")), (std::vector<std::string>{"xing2", "hang2"}));
    EXPECT_EQ(numbered(lexicon.readingsOf("长")), (std::vector<std::string>{"chang2", "zhang3"}));
    EXPECT_EQ(numbered(lexicon.readingsOf("行长")), (std::vector<std::string>{"hang2 zhang3", "xing2 zhang3"}));
    // 哪儿 has two characters but one syllable and is accepted, while 光明 with one syllable is
    // refused in the malformed rows below.
    EXPECT_EQ(numbered(lexicon.readingsOf("哪儿")), (std::vector<std::string>{"nar3"}));
    // A word absent from the file and the empty word both give an empty list, not an error.
    EXPECT_TRUE(lexicon.readingsOf("光明大").empty());
    EXPECT_TRUE(lexicon.readingsOf("").empty());
}

// Two word lists joined repeat lines: a word and reading given twice is one entry, with the
// higher count and the first line's tags, so that no answer lists it twice.
TEST(Lexicon, SameLineTwiceIsOneEntry)
{
    // Four lines, two readings: hao3 appears with counts 5, 3 and 7, so it keeps 7 and the tags of
    // its first line (none); hao4 keeps 9. readingsOf puts hao4 (9) before hao3 (7), while
    // entry(0) is still hao3, the reading seen first.
    auto loaded = rhymes::Lexicon::parse("好\thao3\t5\n好\thao3\t3\tname\n好\thao4\t9\n好\thao3\t7\n", "twice.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    EXPECT_EQ(numbered(lexicon.readingsOf("好")), (std::vector<std::string>{"hao4", "hao3"}));
    ASSERT_EQ(lexicon.size(), 2u);
    EXPECT_EQ(lexicon.entry(0).count, 7);
    EXPECT_TRUE(lexicon.entry(0).tags.empty());
    EXPECT_EQ(lexicon.entry(1).count, 9);
}

// Merging repeats compares a line with the distinct readings of its word, not with every line
// before it: 200,000 copies of a line took 38 s that way. With a wide margin for a slow machine
// and the sanitizers.
TEST(Lexicon, RepeatedLinesMergedInLinearTime)
{
    // 200,000 lines of one word and one reading, with counts cycling through 0 to 999, must merge
    // into a single entry holding the highest count, 999.
    std::string content;
    for (int i = 0; i < 200000; ++i)
        content += "光明\tguang1 ming2\t" + std::to_string(i % 1000) + "\n";
    const auto start = std::chrono::steady_clock::now();
    auto loaded = rhymes::Lexicon::parse(content, "repeated.txt");
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    ASSERT_EQ(lexicon.size(), 1u);
    EXPECT_EQ(lexicon.entry(0).count, 999);
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(Lexicon, ByteOrderMarkCrLfCommentsAndBlankLines)
{
    // A byte order mark, a comment line, a blank line, CR LF endings, a tone mark in guāng and a
    // last line with no line feed, all in one input; only the two word lines become entries, and
    // guāng is kept as guang1.
    auto loaded = rhymes::Lexicon::parse("\xEF\xBB\xBF# words\r\n\r\n光\tguāng\t1\r\n明\tming2\t2", "crlf.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    const auto& entries = std::get<rhymes::Lexicon>(loaded).entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "光");
    EXPECT_EQ(entries[0].syllables[0].numbered(), "guang1");
    EXPECT_EQ(entries[1].count, 2);
}

// poetry defaults to 0, so rows without a fifth column can leave it out.
struct TagsCase {
    const char* name;
    std::string line;
    rhymes::Tags tags;
    long long count;
    long long poetry = 0;
};

// Lets the test output name a failing row by its name field instead of dumping the whole struct.
void PrintTo(const TagsCase& row, std::ostream* out)
{
    *out << row.name;
}

class FourthColumn : public testing::TestWithParam<TagsCase> {};

// The fourth and fifth columns are optional: a line without them is an entry without tags and
// without a count in the poems, as the files of three and four columns are.
TEST_P(FourthColumn, GivesTheEntrysTagsAndPoetryCount)
{
    const TagsCase& row = GetParam();
    auto loaded = rhymes::Lexicon::parse(row.line, "tagged.txt");
    // The message is built only when the check fails, so std::get here always finds the error.
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded)) << std::get<rhymes::LexiconError>(loaded).reason;
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    ASSERT_EQ(lexicon.size(), 1u);
    EXPECT_EQ(lexicon.entry(0).tags, row.tags) << rhymes::tagsText(lexicon.entry(0).tags);
    // The lexicon's own tags(index) must agree with the tags stored in the entry.
    EXPECT_EQ(lexicon.tags(0), row.tags);
    EXPECT_EQ(lexicon.entry(0).count, row.count);
    EXPECT_EQ(lexicon.entry(0).poetry, row.poetry);
}

using rhymes::Tag;
// Tag order in the file does not matter (every_tag lists them backwards), a repeated tag counts
// once, blanks around names are trimmed, and an empty fourth or fifth column means no tags or a
// poetry count of 0.
const TagsCase kFourthColumn[] = {
    {"three_columns_no_tags", "长城\tchang2 cheng2\t40\n", rhymes::Tags(), 40},
    {"one_tag", "长城\tchang2 cheng2\t40\tname\n", rhymes::Tags().with(Tag::Name), 40},
    {"every_tag", "长城\tchang2 cheng2\t40\tspecies,tech,idiom,name\n",
     rhymes::Tags().with(Tag::Name).with(Tag::Idiom).with(Tag::Tech).with(Tag::Species), 40},
    {"blanks_around_tags", "长城\tchang2 cheng2\t40\t tech , species\n", rhymes::Tags().with(Tag::Tech).with(Tag::Species), 40},
    {"tag_twice", "长城\tchang2 cheng2\t40\ttech,tech\n", rhymes::Tags().with(Tag::Tech), 40},
    {"empty_fourth_column", "长城\tchang2 cheng2\t40\t\n", rhymes::Tags(), 40},
    {"tags_before_crlf", "长城\tchang2 cheng2\t40\tidiom\r\n", rhymes::Tags().with(Tag::Idiom), 40},
    {"seven_characters", "中华人民共和国\tzhong1 hua2 ren2 min2 gong4 he2 guo2\t9\tname\n", rhymes::Tags().with(Tag::Name), 9},
    {"the_new_tags", "长城\tchang2 cheng2\t40\tperson,place,org,classical,official,measure\n",
     rhymes::Tags().with(Tag::Person).with(Tag::Place).with(Tag::Org).with(Tag::Classical).with(Tag::Official).with(Tag::Measure),
     40},
    {"poetry_count_without_tags", "孤舟\tgu1 zhou1\t0\t\t1204\n", rhymes::Tags(), 0, 1204},
    {"poetry_count_with_tags", "长安\tchang2 an1\t5000\tplace\t9000\n", rhymes::Tags().with(Tag::Place), 5000, 9000},
    {"empty_poetry_count", "长城\tchang2 cheng2\t40\tname\t\n", rhymes::Tags().with(Tag::Name), 40, 0},
    {"poetry_count_before_crlf", "清秋\tqing1 qiu1\t12\t\t800\r\n", rhymes::Tags(), 12, 800},
};

INSTANTIATE_TEST_SUITE_P(Lexicon, FourthColumn, testing::ValuesIn(kFourthColumn),
                         [](const auto& info) { return std::string(info.param.name); });

// Each tag from index 0 up to kTagCount must survive name and back. tagsText uses its own fixed
// order, not the order the tags were added: Species then Name gives "name,species".
TEST(Tags, NamesAndTextRoundTrip)
{
    for (std::size_t i = 0; i < rhymes::kTagCount; ++i) {
        const auto tag = static_cast<rhymes::Tag>(i);
        EXPECT_EQ(rhymes::tagFromName(rhymes::tagName(tag)), tag);
    }
    EXPECT_FALSE(rhymes::tagFromName("").has_value());
    EXPECT_EQ(rhymes::tagsText(rhymes::Tags().with(Tag::Species).with(Tag::Name)), "name,species");
    EXPECT_EQ(rhymes::tagsText(rhymes::Tags()), "");
}

struct MalformedCase {
    const char* name;
    std::string content;
    int line;
    const char* mentions;  // a part of the reason that names what is wrong
};

void PrintTo(const MalformedCase& row, std::ostream* out)
{
    *out << row.name;
}

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, NamesFileAndLine)
{
    const MalformedCase& row = GetParam();
    auto loaded = rhymes::Lexicon::parse(row.content, "bad-words.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    const auto& error = std::get<rhymes::LexiconError>(loaded);
    // The error kind keeps a malformed file apart from one that cannot be read.
    EXPECT_EQ(error.kind, rhymes::LexiconError::Kind::Malformed);
    EXPECT_EQ(error.file, "bad-words.txt");
    EXPECT_EQ(error.line, row.line);
    EXPECT_NE(error.reason.find(row.mentions), std::string::npos) << error.reason;
}

const MalformedCase kMalformed[] = {
    {"bad_syllable", "光\tguang1\t1\n# note\n明\tmingg2\t2\n", 3, "'mingg2'"},
    {"two_fields", "光\tguang1\n", 1, "three fields"},
    {"six_fields", "光\tguang1\t1\tname\t3\textra\n", 1, "three fields"},
    {"poetry_count_not_a_number", "光\tguang1\t1\t\tmany\n", 1, "the count in the poems 'many'"},
    {"poetry_count_negative", "光\tguang1\t1\tname\t-3\n", 1, "the count in the poems '-3'"},
    {"unknown_tag", "光\tguang1\t1\tname\n明\tming2\t2\tname,techy\n", 2,
     "unknown tag 'techy' (known tags: name, person, place, org, idiom, classical, official, measure, tech, species"},
    {"tag_in_capitals", "光\tguang1\t1\tName\n", 1, "unknown tag 'Name'"},
    {"empty_tag_between_commas", "光明\tguang1 ming2\t1\tname,,tech\n", 1, "an empty tag"},
    {"bad_count_before_tags", "光\tguang1\tmany\tname\n", 1, "'many'"},
    {"blanks_not_tabs", "光 guang1 1\n", 1, "three fields"},
    {"count_not_a_number", "明\tming2\t2\n光\tguang1\tmany\n", 2, "'many'"},
    {"negative_count", "光\tguang1\t-1\n", 1, "'-1'"},
    {"empty_count", "光\tguang1\t\n", 1, "count"},
    {"fewer_syllables", "光明\tguang1\t1\n", 1, "2 characters but 1 syllable"},
    {"more_syllables", "光\tguang1 ming2\t1\n", 1, "1 character but 2 syllables"},
    {"no_syllables", "光\t\t1\n", 1, "no syllables"},
    {"empty_word", "\tguang1\t1\n", 1, "empty"},
    {"not_utf8", "\xB9\xE2\tguang1\t1\n", 1, "UTF-8"},
    {"nul_after_a_known_syllable", std::string("光\tguang1\t1\n明\tguang1\0\t2\n", 27), 2, "not a pinyin syllable"},
    {"line_over_4096_bytes", "光\tguang1\t1\n" + std::string(4097, 'x') + "\n明\tming2\t2\n", 2, "longer than 4096 bytes"},
    {"last_line_over_4096_bytes_without_end", "光\tguang1\t1\n" + std::string(5000, '\0'), 2, "longer than 4096 bytes"},
    {"line_after_crlf_lines", "光\tguang1\t1\r\n明\tming2\t2\r\n中\tzhong\t\r\n", 3, "count"},
};

INSTANTIATE_TEST_SUITE_P(Lexicon, Malformed, testing::ValuesIn(kMalformed),
                         [](const auto& info) { return std::string(info.param.name); });

// The file is read in blocks: the lines on either side of a block's end, and the line numbers
// after it, must come out as in one piece.
TEST(Lexicon, LongFileReadInBlocks)
{
    std::string content;
    // 20,000 different words: a character of its own on each line.
    const auto own = [](int i) {
        std::string character;
        // 20,000 distinct code points from U+4E00 upward, one for each line, so no two lines share
        // a word.
        rhymes::utf8::append(character, static_cast<char32_t>(0x4E00 + i));
        return character;
    };
    // Odd lines hold two characters with two syllables and end in CR LF; even lines hold one
    // character and end in LF. Each line's count is its index, so every entry shows which line it
    // came from.
    for (int i = 0; i < 20000; ++i)
        content += i % 2 ? own(i) + "明\tguang1 ming2\t" + std::to_string(i) + "\r\n"
                         : own(i) + "\tzhong1\t" + std::to_string(i) + "\n";
    const std::string path = testing::TempDir() + "/long-words.txt";
    std::ofstream(path, std::ios::binary) << content;
    auto loaded = rhymes::Lexicon::load(path);
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded));
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    ASSERT_EQ(lexicon.size(), 20000u);
    // Every entry is checked against its line, so a line split at a block's end or lost there
    // shows up as a wrong text or count at that index.
    for (std::uint32_t i = 0; i < 20000; ++i) {
        const rhymes::Entry& entry = lexicon.entry(i);
        ASSERT_EQ(entry.text, i % 2 ? own(static_cast<int>(i)) + "明" : own(static_cast<int>(i))) << "entry " << i;
        ASSERT_EQ(entry.count, i) << "entry " << i;
    }

    std::ofstream(path, std::ios::binary) << content << "光\tguangg1\t1\n";
    auto malformed = rhymes::Lexicon::load(path);
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(malformed));
    EXPECT_EQ(std::get<rhymes::LexiconError>(malformed).line, 20001);
}

// A file with a huge line, of text or of NUL bytes, is refused at that line, in time linear
// in what was read before it.
TEST(Lexicon, HugeLineRefusedWithItsNumber)
{
    for (const char filler : {'x', '\0'}) {
        const std::string path = testing::TempDir() + "/huge-line-words.txt";
        std::ofstream(path, std::ios::binary) << "光\tguang1\t1\n明\tming2\t2\n"
                                              << std::string(5 << 20, filler) << "\n中\tzhong1\t3\n";
        auto loaded = rhymes::Lexicon::load(path);
        ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
        const auto& error = std::get<rhymes::LexiconError>(loaded);
        EXPECT_EQ(error.kind, rhymes::LexiconError::Kind::Malformed);
        EXPECT_EQ(error.file, path);
        EXPECT_EQ(error.line, 3);
        EXPECT_NE(error.reason.find("longer than 4096 bytes"), std::string::npos) << error.reason;
    }
}

// The limit leaves room for any real entry: a word of 400 characters with its pinyin.
TEST(Lexicon, LongEntryWithinTheLineLimit)
{
    // 400 characters of 3 bytes make 1,200 bytes, and the pinyin is 6 + 399 × 7 = 2,799 bytes;
    // with two tabs, the count and the line feed the line is 4,003 bytes, under the 4,096-byte
    // limit.
    std::string word, pinyin;
    for (int i = 0; i < 400; ++i) {
        word += "光";
        pinyin += i ? " guang1" : "guang1";
    }
    auto loaded = rhymes::Lexicon::parse(word + "\t" + pinyin + "\t1\n", "long-entry.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(loaded)) << std::get<rhymes::LexiconError>(loaded).reason;
    EXPECT_EQ(std::get<rhymes::Lexicon>(loaded).entry(0).syllables.size(), 400u);
}

TEST(Lexicon, MissingFileCannotBeRead)
{
    // A missing file is CannotRead, not Malformed, and its reason is exactly the system's message
    // for that error.
    const std::string path = std::string(RHYMES_TEST_DATA) + "/no-such-words.txt";
    auto loaded = rhymes::Lexicon::load(path);
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    const auto& error = std::get<rhymes::LexiconError>(loaded);
    EXPECT_EQ(error.kind, rhymes::LexiconError::Kind::CannotRead);
    EXPECT_EQ(error.file, path);
    EXPECT_EQ(error.reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST(Lexicon, FolderCannotBeRead)
{
    // Loading the test data folder itself must fail with the system's message for a directory.
    auto loaded = rhymes::Lexicon::load(RHYMES_TEST_DATA);
    ASSERT_TRUE(std::holds_alternative<rhymes::LexiconError>(loaded));
    EXPECT_EQ(std::get<rhymes::LexiconError>(loaded).kind, rhymes::LexiconError::Kind::CannotRead);
    EXPECT_EQ(std::get<rhymes::LexiconError>(loaded).reason,
              std::make_error_code(std::errc::is_a_directory).message());
}

TEST(Lexicon, DefaultPathBesideTheProgramsFolder)
{
    // Here the programs folder /usr/bin leads to share/lirandel/words.txt under /usr.
    EXPECT_EQ(std::filesystem::path(rhymes::defaultLexiconPath("/usr/bin")),
              std::filesystem::path("/usr/share/lirandel/words.txt"));
}

}  // namespace
