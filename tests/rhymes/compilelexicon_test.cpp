// compile-lexicon run as the build runs it, in a fresh folder per case: what it refuses to
// write over, and that the words file it was given is never harmed.

#include "test_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(RHYMES_TEST_DATA) + "/words.txt";

struct TargetCase {
    const char* name;
    const char* setUp;  // shell commands run first in the folder, which holds words.txt
    const char* source;
    const char* target;
    int status;
    const char* err;  // what stderr must say
};

void PrintTo(const TargetCase& row, std::ostream* out)
{
    *out << row.name;
}

class CompileLexicon : public testing::TestWithParam<TargetCase> {};

TEST_P(CompileLexicon, Target)
{
    const TargetCase& row = GetParam();
    std::string pattern = (fs::path(testing::TempDir()) / "compile-lexicon-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    fs::copy_file(kFixture, folder / "words.txt");
    // timeout: a tool that waits on a FIFO fails the row instead of hanging the run.
    const std::string command = "cd '" + folder.string() + "' && " + row.setUp + " && timeout 20 '" COMPILE_LEXICON_PATH
        "' " + row.source + " " + row.target + " > out.txt 2> err.txt";
    const int result = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(result) ? WEXITSTATUS(result) : -1, row.status) << readFile(folder / "err.txt");
    EXPECT_NE(readFile(folder / "err.txt").find(row.err), std::string::npos) << readFile(folder / "err.txt");
    EXPECT_EQ(readFile(folder / "words.txt"), readFile(kFixture));
    if (row.status == 0) {
        EXPECT_EQ(readFile(folder / "err.txt"), "");
        EXPECT_TRUE(fs::is_regular_file(folder / row.target));
    }
    fs::remove_all(folder);
}

const TargetCase kTargets[] = {
    {"bare_file_name", "true", "words.txt", "words2.compiled", 0, ""},
    {"replaces_a_regular_file", "echo old > words2.compiled", "words.txt", "words2.compiled", 0, ""},
    {"target_is_the_source", "true", "words.txt", "words.txt", 64, "words.txt is the words file itself"},
    {"target_links_to_the_source", "ln -s words.txt link.txt", "words.txt", "link.txt", 64,
     "link.txt is the words file itself"},
    {"target_a_device", "ln -s /dev/null device.compiled", "words.txt", "device.compiled", 73,
     "device.compiled: not a regular file"},
    {"target_a_fifo", "mkfifo fifo.compiled", "words.txt", "fifo.compiled", 73, "fifo.compiled: not a regular file"},
    {"target_a_folder", "mkdir folder.compiled", "words.txt", "folder.compiled", 73, "folder.compiled: a folder"},
    {"source_a_fifo", "mkfifo fifo.txt", "fifo.txt", "out.compiled", 66, "cannot read fifo.txt: not a regular file"},
    {"source_missing", "true", "none.txt", "out.compiled", 66, "cannot read none.txt: No such file or directory"},
    {"source_malformed", "printf 'x\\n' > bad.txt", "bad.txt", "out.compiled", 65, "bad.txt:1: expected three fields"},
};

INSTANTIATE_TEST_SUITE_P(CompileLexicon, CompileLexicon, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
