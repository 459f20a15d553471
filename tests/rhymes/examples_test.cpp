// The examples file: a word's line found by halving the sorted file, whatever the line's place;
// no example for a word not there, for a malformed line, or without the file.

#include "rhymes/examples.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sorted by the words' UTF-8 bytes, the first of which are beside each line.
std::string sortedFile()
{
    return "悠悠\t悠悠天宇旷\t感遇\t陈子昂\n"      // e6 82 a0
           "清秋\t凉风起天末清秋\t无题\t某人\n"    // e6 b8 85
           "白头\t白头搔更短\t春望\t杜甫\n"        // e7 99 bd
           "秋\t停车坐爱枫林晚\t山行\t杜牧\n"      // e7 a7 8b
           "秋风\t秋风萧瑟天气凉\t燕歌行\t曹丕\n"  // e7 a7 8b e9
           "缺字段\t只有两栏\n"                    // e7 bc ba, malformed: two fields
           "考虑\t\t标题\t作者\n"                  // e8 80 83, malformed: an empty line of verse
           "落日\t长河落日圆\t使至塞上\t王维\r\n"; // e8 90 bd, CR LF
}

class ExamplesFile : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("lirandel-examples-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                                              + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    rhymes::Examples written(const std::string& content)
    {
        writeFile(folder / "examples.txt", content);
        return rhymes::Examples((folder / "examples.txt").string());
    }

    fs::path folder;
};

struct Found {
    const char* word;
    const char* line;  // nullptr: no example
    const char* title;
    const char* author;
};

TEST_F(ExamplesFile, FindsEveryWordWhereverItLies)
{
    const rhymes::Examples examples = written(sortedFile());
    ASSERT_FALSE(examples.empty());
    const Found rows[] = {
        {"悠悠", "悠悠天宇旷", "感遇", "陈子昂"},          // the first line
        {"白头", "白头搔更短", "春望", "杜甫"},
        {"秋", "停车坐爱枫林晚", "山行", "杜牧"},          // a prefix of the next word
        {"秋风", "秋风萧瑟天气凉", "燕歌行", "曹丕"},
        {"落日", "长河落日圆", "使至塞上", "王维"},        // the last line, its CR dropped
        {"缺字段", nullptr, nullptr, nullptr},            // malformed lines are no example
        {"考虑", nullptr, nullptr, nullptr},
        {"孤舟", nullptr, nullptr, nullptr},              // not in the file
        {"秋风萧瑟", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
        {"\xF0\x9F\x98\x80", nullptr, nullptr, nullptr},  // after every line
    };
    for (const Found& row : rows) {
        const std::optional<rhymes::Example> example = examples.of(row.word);
        if (!row.line) {
            EXPECT_FALSE(example) << row.word;
            continue;
        }
        ASSERT_TRUE(example) << row.word;
        EXPECT_EQ(example->line, row.line);
        EXPECT_EQ(example->title, row.title);
        EXPECT_EQ(example->author, row.author);
    }
}

TEST_F(ExamplesFile, OneLineWithAByteOrderMarkAndNoLastLineFeed)
{
    const rhymes::Examples examples = written("\xEF\xBB\xBF秋\t停车坐爱枫林晚\t山行\t杜牧");
    const std::optional<rhymes::Example> example = examples.of("秋");
    ASSERT_TRUE(example);
    EXPECT_EQ(example->author, "杜牧");
}

TEST_F(ExamplesFile, MissingOrEmptyIsNoExamples)
{
    const rhymes::Examples missing((folder / "examples.txt").string());
    EXPECT_TRUE(missing.empty());
    EXPECT_FALSE(missing.of("秋"));
    const rhymes::Examples folderInstead(folder.string());
    EXPECT_FALSE(folderInstead.of("秋"));
    EXPECT_FALSE(written("").of("秋"));
    EXPECT_FALSE(rhymes::Examples().of("秋"));
}

TEST(Examples, PathBesideTheWordsFile)
{
    EXPECT_EQ(fs::path(rhymes::examplesPath((fs::path("share") / "lirandel" / "words.txt").string())),
              fs::path("share") / "lirandel" / "examples.txt");
}

}  // namespace
