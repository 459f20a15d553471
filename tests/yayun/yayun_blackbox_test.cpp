// Runs the built yayun in a fresh folder per case and compares its exit status, its whole
// stdout and what its stderr says. Built a second time with YAYUN_WINE, it runs yayun.exe
// under wine, with the rows that only a POSIX system can set up skipped, saying why.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every data path is joined from the build's YAYUN_TEST_DATA when the test starts; kFixture is the
// small lexicon that most rows below pass with --lexicon.
const std::string kFixture = std::string(YAYUN_TEST_DATA) + "/words.txt";
const std::string kTagged = std::string(YAYUN_TEST_DATA) + "/tagged-words.txt";
// The --examples rows need this folder: they read examples.txt from beside the words file, so
// these words have to stay in a folder of their own.
const std::string kOrdered = std::string(YAYUN_TEST_DATA) + "/ordered/words.txt";  // with examples.txt beside it
// Its third line holds a bad syllable; the lexicon_malformed row expects yayun to name this path
// with ":3".
const std::string kMalformed = std::string(YAYUN_TEST_DATA) + "/malformed-words.txt";
// Used by the --near and --merge rows, whose words end in nasal finals close enough to count as
// near rhymes.
const std::string kNasals = std::string(YAYUN_TEST_DATA) + "/nasals.txt";
// Words holding an escape and a C1 control character.
const std::string kControls = std::string(YAYUN_TEST_DATA) + "/control-words.txt";
// A lexicon with the two rhyme books beside it.
const std::string kClassical = std::string(YAYUN_TEST_DATA) + "/classical/words.txt";
// Poems for --check.
const std::string kVerse = std::string(YAYUN_VERSE_DATA);

// Reads the file in binary, so the CR LF bytes that wine's text-mode streams write are kept for
// the comparison. A file that cannot be opened comes back as an empty string, and the run's checks
// then report that.
std::string readFile(const fs::path& path)
{
    // Binary mode keeps the bytes as they are: a text-mode read could change line ends, and then a
    // CR LF comparison would no longer hold.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Quotes a word for the POSIX shell, so spaces, $, globs and line breaks reach yayun as one
// argument.
std::string shellQuoted(const std::string& word)
{
    // Inside single quotes the shell expands nothing. A single quote inside the word closes the
    // quoting, adds an escaped quote, and opens the quoting again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // An empty word becomes '', which the shell passes as one empty argument; the empty_word row
    // depends on this.
    return quoted + "'";
}

// An empty folder of the test's own, for one run: a new name each time, since the native and
// the wine build of this test, and other users' runs, share the temporary folder.
fs::path freshFolder(const std::string& name)
{
    // mkdtemp replaces the six X's in the buffer it is given, so the name is written through
    // data(). On failure the X's stay, the test records a failure and carries on with that path.
    std::string pattern = (fs::path(testing::TempDir()) / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        ADD_FAILURE() << "cannot make a folder like " << pattern;
    // On success this is the folder mkdtemp made, and it is still empty.
    return pattern;
}

// Where yayun looks for the shipped lexicon: share/lirandel/ beside its bin/ folder; on
// Windows beside the program.
fs::path shippedLexicon()
{
#ifdef YAYUN_WINE
    // The wine build looks for the lexicon next to yayun.exe itself.
    return fs::path(YAYUN_PATH).parent_path() / "words.txt";
#else
    // lexically_normal removes the "bin/.." step, so the path looked for in yayun's stderr has no
    // ".." part. For example, <prefix>/bin/yayun becomes <prefix>/share/lirandel/words.txt.
    return (fs::path(YAYUN_PATH).parent_path() / ".." / "share" / "lirandel" / "words.txt").lexically_normal();
#endif
}

// The start of a shell command that runs yayun.
std::string yayunCommand()
{
#ifdef YAYUN_WINE
    // Wine's prefix in the build folder, its debug chatter off, and a Chinese UTF-8 locale: the
    // arguments reach wine in UTF-8 while the ANSI code page is 936, so a WORD that comes
    // through the ANSI argv instead of the wide command line loses what 936 lacks.
    setenv("WINEPREFIX", YAYUN_WINEPREFIX, 1);
    // These are set in the test process itself, so the shell that std::system starts, and wine
    // under it, inherit them. Setting them again on each call changes nothing.
    setenv("WINEDEBUG", "-all", 1);
    setenv("LOCPATH", YAYUN_LOCALES, 1);
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // Wine gets the program as its first argument; the caller adds yayun's own arguments after
    // this.
    return shellQuoted(YAYUN_WINE) + " " + shellQuoted(YAYUN_PATH);
#else
    // The native build runs the program straight from its build path.
    return shellQuoted(YAYUN_PATH);
#endif
}

// What yayun writes to a file through its standard streams: on Windows they are in text
// mode, where every LF goes out as CR LF.
std::string streamText(const std::string& text)
{
#ifdef YAYUN_WINE
    // Each LF becomes CR LF: "a\nb" turns into "a\r\nb". Expected texts are converted this way so
    // they compare byte for byte with what the wine build writes.
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
#else
    // The native build writes LF as it is, so the expected text needs no change.
    return text;
#endif
}

// status stays -1 when the shell did not end with a normal exit, for example when a signal killed
// it, so no exit code can match by chance.
struct RunResult {
    int status = -1;
    // Everything yayun wrote to stdout, as bytes.
    std::string out;
    // Everything yayun wrote to stderr; under wine its backslashes are turned into slashes.
    std::string err;
};

// One run of yayun in its own empty folder, stdin closed off; COLUMNS as given, else unset, so
// that the width of the terminal running the tests does not leak in.
RunResult runYayun(const std::string& caseName, const std::vector<std::string>& args, const char* columns = nullptr)
{
    // The case name is part of the folder name, so a folder left behind by a crash shows which row
    // made it.
    const fs::path folder = freshFolder("yayun-" + caseName);
    // exec makes yayun (or wine) take the shell's place, so the status the shell reports is
    // yayun's own. env -u removes COLUMNS and does not just set it empty, so yayun sees the
    // variable as absent, as the rows with no columns expect.
    std::string command = "cd " + shellQuoted(folder.string()) + " && exec env "
        + (columns ? "COLUMNS=" + shellQuoted(columns) : std::string("-u COLUMNS")) + " " + yayunCommand();
    for (const std::string& arg : args)
        command += " " + shellQuoted(arg);
    // stdin comes from /dev/null, so a --check with no FILE reads empty input and not the test's
    // own stdin. The output paths are relative and end up in the fresh folder because of the cd
    // above.
    command += " < /dev/null > out.txt 2> err.txt";
    // std::system returns a wait status, which the W macros decode as they would for waitpid.
    const int result = std::system(command.c_str());
    RunResult run;
    // A run killed by a signal gets -1, which no row expects, so it shows up as a status mismatch.
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.out = readFile(folder / "out.txt");
    run.err = readFile(folder / "err.txt");
    // The folder is removed before returning; the run's outputs live on only in RunResult.
    fs::remove_all(folder);
#ifdef YAYUN_WINE
    // Windows joins a folder and a file name with a backslash; the rows are written with slashes.
    std::replace(run.err.begin(), run.err.end(), '\\', '/');
#endif
    // Under wine, err has already had its backslashes made slashes, so rows written with slashes
    // can match paths that Windows joins.
    return run;
}

// One row of the table: yayun's arguments and what must come back. Each entry in err is a piece
// that must appear somewhere in stderr, in any order; an entry that ends in "\n" also fixes where
// that message ends.
struct YayunCase {
    const char* name;
    // The arguments are quoted one by one by runYayun, so they may hold spaces, quotes, line
    // breaks or no bytes at all.
    std::vector<std::string> args;
    // The exit status the run must end with; when it is 0, stderr must also be empty.
    int status;
    const char* out;  // the whole stdout
    std::vector<std::string> err;  // what stderr must say
    // Passed to runYayun; the wrapping rows set a width here, and every other row runs with
    // COLUMNS unset.
    const char* columns = nullptr;  // the COLUMNS variable; unset if null
};

// gtest finds this overload by argument-dependent lookup, so a failing row is printed by its name
// and not as a dump of its fields.
void PrintTo(const YayunCase& row, std::ostream* out)
{
    *out << row.name;
}

// The fixture has no state of its own: each row's runYayun makes and removes its own folder.
class Yayun : public testing::TestWithParam<YayunCase> {};

TEST_P(Yayun, StatusAndOutput)
{
    // The row itself lives in kCases, which exists for the whole program, so a reference is
    // enough.
    const YayunCase& row = GetParam();
#ifdef YAYUN_WINE
    // Rows are skipped by name, so renaming either row in kCases would stop it being skipped under
    // wine.
    if (std::string(row.name) == "not_utf8")
        GTEST_SKIP() << "POSIX only: Windows hands yayun its arguments in UTF-16, which always makes valid UTF-8";
    if (std::string(row.name) == "check_endless_input")
        GTEST_SKIP() << "POSIX only: Windows has no /dev/zero";
#endif
    const RunResult run = runYayun(row.name, row.args, row.columns);
    // When the status is wrong, stderr is printed with it, since that is where yayun explains
    // itself.
    EXPECT_EQ(run.status, row.status) << run.err;
    // The whole of stdout is compared, so one extra blank line or trailing space makes the row
    // fail.
    EXPECT_EQ(run.out, streamText(row.out));
    // part is a copy, so the replace below can change it without touching the table.
    for (std::string part : row.err) {
#ifdef YAYUN_WINE
        // Looked for as the run's stderr is read, with its backslashes made slashes.
        std::replace(part.begin(), part.end(), '\\', '/');
#endif
        // Each piece is converted to CR LF as well, since a piece with "\n" has to match the wine
        // build's line ends.
        EXPECT_NE(run.err.find(streamText(part)), std::string::npos) << "stderr lacks \"" << part << "\":\n" << run.err;
    }
    // A successful run must print nothing to stderr, not even a warning; this check is the only
    // use of stderr for rows with status 0.
    if (row.status == 0) {
        EXPECT_EQ(run.err, "");
    }
}

// It has no trailing newline, so it matches the usage line wherever it falls in stderr.
const std::string kUsage = "usage: yayun [OPTIONS] WORD...";

// Exit statuses in the rows: 64 for a wrong command (bad option, value or combination), 65 for a
// WORD, lexicon or poem that yayun reads but cannot use, 66 for a file it cannot read, and 0 for
// an answer. YAYUN_TEST_DATA is joined to its neighbours as adjacent string literals, so it must
// be a literal; rows that use the std::string paths join them with +.
const YayunCase kCases[] = {
    {"no_word", {}, 64, "", {"yayun: no WORD given\n", kUsage}},
    {"unknown_option", {"--rhyme", "光"}, 64, "", {"yayun: unknown option --rhyme\n", kUsage}},
    {"unknown_scheme", {"--scheme", "pingshuiyun", "光"}, 64, "", {"--scheme: 'pingshuiyun' is not a scheme", kUsage}},
    {"pattern_not_ping_ze", {"--pattern", "平a", "光"}, 64, "", {"--pattern: '平a' is not a pattern", kUsage}},
    {"pattern_against_length", {"--pattern", "平平", "--length", "3", "光"}, 64, "",
     {"yayun: --pattern has 2 places but --length asks for 3 characters\n", kUsage}},
    {"books_missing", {"--lexicon", kFixture, "--scheme", "pingshui", "光"}, 66, "",
     {"yayun: cannot read " YAYUN_TEST_DATA "/pingshui.txt: No such file or directory"}},
    {"pinyin_under_a_book", {"--lexicon", kClassical, "--scheme", "pingshui", "guang1"}, 65, "",
     {"yayun: guang1: 平水韵 groups characters, not sounds: give the WORD in characters\n"}},
    {"character_not_in_book", {"--lexicon", kClassical, "--scheme", "cilin", "汉"}, 65, "",
     {"yayun: 汉: 汉 is in no group of " YAYUN_TEST_DATA "/classical/cilin.txt"}},
    {"syllables_out_of_range", {"--syllables", "5", "光"}, 64, "", {"--syllables: '5'", kUsage}},
    {"unknown_tone_filter", {"--tone=rising", "光"}, 64, "", {"--tone: 'rising'", kUsage}},
    {"negative_limit", {"--limit", "-1", "光"}, 64, "", {"--limit: '-1'", kUsage}},
    {"length_not_a_number", {"--length", "two", "光"}, 64, "", {"--length: 'two'", kUsage}},
    {"length_past_seven", {"--length", "8", "光"}, 64, "", {"--length: '8' is not a length from 1 to 7", kUsage}},
    {"length_zero", {"--length=0", "光"}, 64, "", {"--length: '0'", kUsage}},
    {"all_with_value", {"--all=yes", "光"}, 64, "", {"yayun: --all takes no value\n", kUsage}},
    {"option_without_value", {"光", "--lexicon"}, 64, "", {"yayun: --lexicon needs a value\n", kUsage}},
    {"flag_with_value", {"--json=yes", "光"}, 64, "", {"yayun: --json takes no value\n", kUsage}},
    {"empty_word", {"--lexicon", kFixture, ""}, 64, "", {"yayun: a WORD with nothing to look up: only blanks, line breaks or punctuation\n"}},
    // A tune of the shipped 词谱, found by another name's initials; its JSON by another name.
    {"tune_page", {"--tune", "cwy"}, 0,
     "归字谣  guiziyao gzy cangwuyao cwy shiliuziling slzl\n"
     "also named 苍梧谣 十六字令\n"
     "1 form\n"
     "\n"
     "form 1 (正体): 16 characters, 4 lines, rhymes A 平 1 2 4\n"
     "   1  平韵              A  归。\n"
     "   2  中仄平平中仄平韵  A  猎猎薰风飐绣旗。\n"
     "   3  平平仄句             拦教住，\n"
     "   4  中仄仄平平韵      A  重举送行杯。\n",
     {}},
    {"tune_json", {"--json", "--tune", "十六字令"}, 0,
     "{\"name\": \"归字谣\", \"names\": [\"归字谣\", \"苍梧谣\", \"十六字令\"], \"pinyin\": [\"guiziyao\", \"gzy\", "
     "\"cangwuyao\", \"cwy\", \"shiliuziling\", \"slzl\"], \"forms\": [{\"form\": 1, \"characters\": 16, \"lines\": ["
     "{\"pattern\": \"平韵\", \"positions\": [\"平\"], \"pauses\": [], \"end\": \"韵\", \"chain\": 1, \"example\": \"归。\"}, "
     "{\"pattern\": \"中仄平平中仄平韵\", \"positions\": [\"中\", \"仄\", \"平\", \"平\", \"中\", \"仄\", \"平\"], "
     "\"pauses\": [], \"end\": \"韵\", \"chain\": 1, \"example\": \"猎猎薰风飐绣旗。\"}, "
     "{\"pattern\": \"平平仄句\", \"positions\": [\"平\", \"平\", \"仄\"], \"pauses\": [], \"end\": \"句\", \"chain\": 0, "
     "\"example\": \"拦教住，\"}, "
     "{\"pattern\": \"中仄仄平平韵\", \"positions\": [\"中\", \"仄\", \"仄\", \"平\", \"平\"], \"pauses\": [], \"end\": \"韵\", "
     "\"chain\": 1, \"example\": \"重举送行杯。\"}], \"chains\": [{\"class\": \"平\", \"lines\": [1, 2, 4]}], "
     "\"example\": \"归。猎猎薰风飐绣旗。拦教住，重举送行杯。\"}]}\n",
     {}},
    {"tune_unknown", {"--tune", "如梦灵"}, 65, "",
     {"yayun: 如梦灵: no tune of ", "ci-tunes.txt has this name, pinyin or initials; the nearest names: 如梦令"}},
    {"tune_initials_of_two", {"--tune", "dy"}, 65, "", {"yayun: dy names 2 tunes: 导引 (daoyin) 大有 (dayou); give one of them\n"}},
    {"tune_with_a_word", {"--tune", "如梦令", "光"}, 64, "", {"yayun: --tune prints a tune's page: give no WORD", kUsage}},
    {"tune_table_missing", {"--lexicon", kFixture, "--tune", "rml"}, 66, "",
     {"yayun: cannot read " YAYUN_TEST_DATA "/ci-tunes.txt: No such file or directory (the 词谱 lies beside the words file)\n"}},
    // A 词 checked against the tune its title names, and the form its shape fits best.
    {"check_ci_by_its_title", {"--check", YAYUN_TEST_DATA "/rumengling.txt"}, 0,
     "词: 如梦令, form 1 (its shape fits forms 1 2 3 5) (词林正韵)\n"
     "\n"
     "1  常记溪亭日暮  A 第四部仄声 韵\n"
     "   平仄平平仄仄\n"
     "2  沉醉不知归路  A 第四部仄声 韵\n"
     "   中仄中平平仄\n"
     "3  兴尽晚回舟\n"
     "   中仄仄平平\n"
     "4  误入藕花深处  A 第四部仄声 韵\n"
     "   仄仄仄平中仄\n"
     "5  争渡  A 第四部仄声 韵\n"
     "   平仄\n"
     "6  争渡  A 第四部仄声 韵\n"
     "   平仄\n"
     "7  惊起一滩鸥鹭  A 第四部仄声 韵\n"
     "   平仄仄中平仄\n"
     "\n"
     "No faults.\n"
     "\n"
     "Notes:\n"
     "  line 7, character 4 滩: 滩 is read both ways (第七部平声 平, 第七部仄声 仄); here it is 平\n",
     {}},
    {"check_ci_unknown_tune", {"--check", "--tune", "如梦灵", YAYUN_TEST_DATA "/rumengling.txt"}, 65, "",
     {"yayun: 如梦灵: no tune of ", "; the nearest names: 如梦令"}},
    {"lexicon_missing", {"--lexicon", "no-such-words.txt", "光"}, 66, "",
     {"yayun: cannot read no-such-words.txt: No such file or directory (give a words file with --lexicon FILE)\n"}},
    {"lexicon_is_a_folder", {"--lexicon", YAYUN_TEST_DATA, "光"}, 66, "",
     {"yayun: cannot read " YAYUN_TEST_DATA ": Is a directory"}},
    {"lexicon_malformed", {"--lexicon", kMalformed, "光"}, 65, "",
     {"yayun: " + kMalformed + ":3: 'mingg2' is not a pinyin syllable"}},
    {"lexicon_unknown_tag", {"--lexicon", std::string(YAYUN_TEST_DATA) + "/unknown-tag-words.txt", "光"}, 65, "",
     {"yayun: " YAYUN_TEST_DATA "/unknown-tag-words.txt:3: unknown tag 'medicine' (known tags: name, person, place, org, idiom, classical, official, measure, tech, species"}},
    {"character_not_in_lexicon", {"--lexicon", kFixture, "鸟"}, 65, "", {"yayun: 鸟: no reading for 鸟 in "}},
    {"not_pinyin", {"--lexicon", kFixture, "guangg1"}, 65, "", {"yayun: guangg1: not pinyin"}},
    {"not_utf8", {"--lexicon", kFixture, "\xB9\xE2"}, 65, "", {"yayun: a WORD is not valid UTF-8"}},
    // U+20000, beyond the code page 936 that a Chinese Windows hands ANSI arguments in.
    {"word_beyond_the_ansi_code_page", {"--lexicon", kFixture, "\xF0\xA0\x80\x80"}, 65, "",
     {"yayun: \xF0\xA0\x80\x80: no reading for \xF0\xA0\x80\x80 in "}},
    {"tone_filter_without_tone", {"--lexicon", kFixture, "--tone", "last", "guang"}, 65, "",
     {"yayun: guang: --tone last and all need the WORD's tones"}},
    {"no_partial_json", {"--lexicon", kFixture, "--json", "光", "鸟"}, 65, "", {"no reading for 鸟"}},
    {"tone_given_twice", {"--lexicon", kFixture, "guāng1"}, 65, "",
     {"yayun: guāng1: the tone is given twice, by a mark and a digit (write guāng or guang1)\n"}},
    {"pinyin_mixed_with_han", {"--lexicon", kFixture, "guang1明"}, 65, "",
     {"yayun: guang1明: mixes pinyin and Han characters (give the WORD in one of them, e.g. 光明 or "
      "\"guang1 ming2\")\n"}},
    {"ideographic_space_alone", {"--lexicon", kFixture, "\u3000"}, 64, "", {"yayun: a WORD with nothing to look up"}},
    // Nothing to look up is a mistake in the command, whatever the output: no empty document, no 0.
    {"line_break_alone_in_json", {"--lexicon", kFixture, "--json", "\n"}, 64, "", {"yayun: a WORD with nothing to look up"}},
    {"line_separator_alone", {"--lexicon", kFixture, "\u2028"}, 64, "", {"yayun: a WORD with nothing to look up"}},
    {"paragraph_separator_and_crlf", {"--lexicon", kFixture, "--plain", "\u2029\r\n"}, 64, "",
     {"yayun: a WORD with nothing to look up"}},
    {"punctuation_alone", {"--lexicon", kFixture, "--json", "光", "，。！"}, 64, "", {"yayun: a WORD with nothing to look up"}},
    {"variation_selector_alone", {"--lexicon", kFixture, "\uFE0F"}, 64, "", {"yayun: a WORD with nothing to look up"}},
    {"unknown_line_names_only_its_end", {"--lexicon", kFixture, "龘𠀀甲乙丙丁戊己庚辛壬癸"}, 65, "",
     {"yayun: 龘𠀀甲乙丙丁戊己庚辛壬癸: no reading for 壬、癸 in "}},
    {"unknown_characters_named_apart", {"--lexicon", kFixture, "鸟龘"}, 65, "", {"yayun: 鸟龘: no reading for 鸟、龘 in "}},
    {"control_character_in_a_word_shown_escaped", {"--lexicon", kFixture, "光\x01"}, 65, "",
     {"yayun: 光\\u0001: no reading for \\u0001 in "}},
    {"full_width_pinyin_reads_as_pinyin", {"--lexicon", kFixture, "--length", "2", "ｇｕａｎｇ１"}, 0,
     "ｇｕａｎｇ１  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n",
     {}},
    {"version", {"--version"}, 0, "yayun " YAYUN_VERSION "\n", {}},
    // U+FE00 and U+E0100 ask for another glyph of the character before them.
    {"variation_selectors_read_as_their_characters", {"--lexicon", kFixture, "--length", "2", "光\uFE00", "光\U000E0100"}, 0,
     "光\uFE00  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n"
     "\n"
     "光\U000E0100  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n",
     {}},
    {"lexicon_controls_escaped", {"--lexicon", kControls, "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  2 matches\n"
     "   2 \\u001b阳 \\u009b光\n",
     {}},
    {"lexicon_controls_escaped_plain", {"--lexicon", kControls, "--plain", "--length", "2", "光"}, 0,
     "\\u001b阳\n\\u009b光\n", {}},
    {"grouped_by_length", {"--lexicon", kFixture, "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n",
     {}},
    {"limit_names_the_total", {"--lexicon", kFixture, "--limit", "3", "光"}, 0,
     "光  guāng  十三辙: 江阳  8 matches, the first 3 shown\n"
     "   1 光 长\n"
     "   2 阳光\n",
     {}},
    // 长 rhymes as chang2 and as zhang3: one word, counted and shown once.
    {"limit_counts_what_it_shows", {"--lexicon", kFixture, "--limit", "4", "光"}, 0,
     "光  guāng  十三辙: 江阳  8 matches, the first 4 shown\n"
     "   1 光 长\n"
     "   2 阳光 辉煌\n",
     {}},
    {"two_words_human", {"--lexicon", kFixture, "--scheme=xinyun", "字", "yue4"}, 0,
     "字  zì  中华新韵: 支  2 matches\n"
     "   1 字 知\n"
     "\n"
     "yue4  yuè  中华新韵: 皆  2 matches\n"
     "   1 月 欸\n",
     {}},
    {"json_one_word", {"--lexicon", kFixture, "--json", "--length", "3", "光明"}, 0,
     "{\"input\": \"光明\", \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"guang1\", \"ming2\"], \"rhymes\": [\"江阳\", \"中东\"], \"total\": 1, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"地方性\", \"pinyin\": [\"di4\", \"fang1\", \"xing4\"], \"count\": 90}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"json_two_words_chinese_scheme_name", {"--lexicon", kFixture, "--json", "--scheme", "中华通韵", "句", "欸"}, 0,
     "[\n"
     "{\"input\": \"句\", \"scheme\": \"tongyun\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"ju4\"], \"rhymes\": [\"迂\"], \"total\": 1, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"句\", \"pinyin\": [\"ju4\"], \"count\": 430}\n"
     " ]}\n"
     "]},\n"
     "{\"input\": \"欸\", \"scheme\": \"tongyun\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"ê2\"], \"rhymes\": [\"鹅\"], \"total\": 2, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"月\", \"pinyin\": [\"yue4\"], \"count\": 380},\n"
     "  {\"text\": \"欸\", \"pinyin\": [\"ê2\"], \"count\": 5}\n"
     " ]}\n"
     "]}\n"
     "]\n",
     {}},
    {"pingshui_by_last_character", {"--lexicon", kClassical, "--scheme", "平水韵", "春光"}, 0,
     "春光  chūn guāng  平水韵: 下平七阳  6 matches\n"
     "   1 光 阳\n"
     "   2 阳光 夕阳 春光 月光\n",
     {}},
    // Each reading of the input is one group, shown with the reading that puts the input there,
    // and each match says its group.
    {"pingshui_each_group_by_its_reading", {"--lexicon", kClassical, "--scheme", "pingshui", "--json", "看"}, 0,
     "{\"input\": \"看\", \"scheme\": \"pingshui\", \"order\": \"poetry\", \"readings\": [\n"
     " {\"pinyin\": [\"kan1\"], \"rhymes\": [\"上平十四寒\"], \"total\": 2, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"寒\", \"pinyin\": [\"han2\"], \"count\": 250, \"group\": \"上平十四寒\"},\n"
     "  {\"text\": \"看\", \"pinyin\": [\"kan1\"], \"count\": 100, \"group\": \"上平十四寒\"}\n"
     " ]},\n"
     " {\"pinyin\": [\"kan4\"], \"rhymes\": [\"去声十五翰\"], \"total\": 2, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"看\", \"pinyin\": [\"kan4\"], \"count\": 700, \"group\": \"去声十五翰\"},\n"
     "  {\"text\": \"岸\", \"pinyin\": [\"an4\"], \"count\": 120, \"group\": \"去声十五翰\"}\n"
     " ]}\n"
     "]}\n",
     {}},
    // A line under a book answers its last character, and says so; four characters that are no
    // word are a line too.
    {"pingshui_line_by_its_last_character", {"--lexicon", kClassical, "--scheme", "pingshui", "--length", "1", "寒东春光"}, 0,
     "寒东春光 → 光, its last character\n"
     "光  guāng  平水韵: 下平七阳  2 matches\n"
     "   1 光 阳\n",
     {}},
    {"modern_four_characters_no_word_a_line", {"--lexicon", kClassical, "--length", "2", "寒东春光"}, 0,
     "寒东春光 → 春光, 双押\n"
     "春光  chūn guāng  十三辙: 人辰 江阳  1 match\n"
     "   2 春光\n",
     {}},
    {"pingshui_pattern_by_the_book", {"--lexicon", kClassical, "--scheme", "pingshui", "--pattern", "仄平", "光"}, 0,
     "光  guāng  平水韵: 下平七阳  2 matches\n"
     "   2 夕阳 月光\n",
     {}},
    {"modern_pattern_by_tone", {"--lexicon", kClassical, "--pattern", "pp", "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  3 matches\n"
     "   2 阳光 夕阳 春光\n",
     {}},
    {"cilin_tone_ze_one_answer_a_group", {"--lexicon", kClassical, "--scheme", "cilin", "--tone", "ze", "--json", "看"}, 0,
     "{\"input\": \"看\", \"scheme\": \"cilin\", \"order\": \"poetry\", \"readings\": [\n"
     " {\"pinyin\": [\"kan1\"], \"rhymes\": [\"第七部平声\"], \"total\": 0, \"hidden\": 0, \"matches\": []},\n"
     " {\"pinyin\": [\"kan4\"], \"rhymes\": [\"第七部仄声\"], \"total\": 2, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"看\", \"pinyin\": [\"kan4\"], \"count\": 700, \"group\": \"第七部仄声\"},\n"
     "  {\"text\": \"岸\", \"pinyin\": [\"an4\"], \"count\": 120, \"group\": \"第七部仄声\"}\n"
     " ]}\n"
     "]}\n",
     {}},
    // The lyrics order, the modern schemes' own, puts the name 长江 after words of lower counts.
    {"tagged_left_out_and_said", {"--lexicon", kTagged, "光"}, 0,
     "光  guāng  十三辙: 江阳  11 matches\n"
     "   1 光 长\n"
     "   2 阳光 天堂 正当 长江 月光\n"
     "   5 人民大会堂\n"
     "   6 天苍苍野茫茫\n"
     "   7 长江后浪推前浪\n"
     "   9 我爱北京天安门广场\n"
     "     (4 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"all_brings_tagged_back", {"--lexicon", kTagged, "--all", "--order", "everyday", "光"}, 0,
     "光  guāng  十三辙: 江阳  15 matches\n"
     "   1 光 长\n"
     "   2 结肠 阳光 长江 海棠 天堂 正当 月光 蟑螂\n"
     "   3 钛铁矿\n"
     "   5 人民大会堂\n"
     "   6 天苍苍野茫茫\n"
     "   7 长江后浪推前浪\n"
     "   9 我爱北京天安门广场\n",
     {}},
    {"one_left_out_said_in_the_singular", {"--lexicon", kTagged, "--tone", "ze", "光"}, 0,
     "光  guāng  十三辙: 江阳  4 matches\n"
     "   1 长\n"
     "   2 正当\n"
     "   7 长江后浪推前浪\n"
     "   9 我爱北京天安门广场\n"
     "     (1 word left out: a name of a person or organisation, a technical or species word; --all shows it)\n",
     {}},
    {"length_seven", {"--lexicon", kTagged, "--length", "7", "国"}, 0,
     "国  guó  十三辙: 梭波  1 match\n"
     "   7 中华人民共和国\n",
     {}},
    {"only_tagged_rhymes", {"--lexicon", kTagged, "--length", "3", "光"}, 0,
     "光  guāng  十三辙: 江阳  0 matches\n"
     "     (1 word left out: a name of a person or organisation, a technical or species word; --all shows it)\n",
     {}},
    {"json_left_out_count", {"--lexicon", kTagged, "--json", "--limit", "2", "光"}, 0,
     "{\"input\": \"光\", \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"guang1\"], \"rhymes\": [\"江阳\"], \"total\": 11, \"hidden\": 4, \"matches\": [\n"
     "  {\"text\": \"光\", \"pinyin\": [\"guang1\"], \"count\": 900},\n"
     "  {\"text\": \"阳光\", \"pinyin\": [\"yang2\", \"guang1\"], \"count\": 700}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"json_all_with_tags", {"--lexicon", kTagged, "--json", "--all", "--length", "2", "--limit", "3", "--order", "everyday", "光"}, 0,
     "{\"input\": \"光\", \"scheme\": \"shisan\", \"order\": \"everyday\", \"readings\": [\n"
     " {\"pinyin\": [\"guang1\"], \"rhymes\": [\"江阳\"], \"total\": 8, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"结肠\", \"pinyin\": [\"jie2\", \"chang2\"], \"count\": 800, \"tags\": [\"tech\"]},\n"
     "  {\"text\": \"阳光\", \"pinyin\": [\"yang2\", \"guang1\"], \"count\": 700},\n"
     "  {\"text\": \"长江\", \"pinyin\": [\"chang2\", \"jiang1\"], \"count\": 650, \"tags\": [\"name\"]}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"order_poetry", {"--lexicon", kOrdered, "--order", "poetry", "秋"}, 0,
     "秋  qiū  十三辙: 油求  12 matches\n"
     "   1 秋\n"
     "   2 悠悠 白头 孤舟 清秋 杭州 石油 足球 机构 柳州\n"
     "   3 两百头\n"
     "   4 得心应手\n"
     "     (2 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"order_everyday", {"--lexicon", kOrdered, "--order=everyday", "秋"}, 0,
     "秋  qiū  十三辙: 油求  12 matches\n"
     "   1 秋\n"
     "   2 石油 足球 机构 杭州 柳州 白头 悠悠 清秋 孤舟\n"
     "   3 两百头\n"
     "   4 得心应手\n"
     "     (2 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"order_lyrics_by_default", {"--lexicon", kOrdered, "秋"}, 0,
     "秋  qiū  十三辙: 油求  12 matches\n"
     "   1 秋\n"
     "   2 悠悠 白头 石油 足球 孤舟 清秋 杭州 柳州 机构\n"
     "   3 两百头\n"
     "   4 得心应手\n"
     "     (2 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"everyday_says_most_frequent", {"--lexicon", kOrdered, "--order", "everyday", "--limit", "2", "秋"}, 0,
     "秋  qiū  十三辙: 油求  12 matches, the 2 most frequent shown\n"
     "   1 秋\n"
     "   2 石油\n"
     "     (2 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"order_unknown", {"--lexicon", kOrdered, "--order", "rhyme", "秋"}, 64, "",
     {"yayun: --order: 'rhyme' is not an order (poetry, everyday, lyrics)", kUsage}},
    // The malformed line of 石油 in the examples file is no example.
    {"examples_under_each_word", {"--lexicon", kOrdered, "--examples", "--order", "poetry", "--length", "2", "--limit", "6", "秋"}, 0,
     "秋  qiū  十三辙: 油求  9 matches, the first 6 shown\n"
     "   2 悠悠\n"
     "         念天地之悠悠  陈子昂《登幽州台歌》\n"
     "     白头\n"
     "         白头搔更短  杜甫《春望》\n"
     "     孤舟\n"
     "     清秋\n"
     "     杭州\n"
     "         直把杭州作汴州  林升《题临安邸》\n"
     "     石油\n"
     "     (1 word left out: a name of a person or organisation, a technical or species word; --all shows it)\n",
     {}},
    {"examples_without_a_file", {"--lexicon", kTagged, "--examples", "--order", "everyday", "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光\n"
     "     长江\n"
     "     天堂\n"
     "     正当\n"
     "     月光\n"
     "     (3 words left out: names of people and organisations, technical and species words; --all shows them)\n",
     {}},
    {"examples_and_plain", {"--lexicon", kOrdered, "--examples", "--plain", "秋"}, 64, "",
     {"yayun: --examples and --plain: --plain lists the words alone, one a line (choose one)", kUsage}},
    {"json_examples_and_poetry_counts", {"--lexicon", kOrdered, "--json", "--order", "poetry", "--length", "2", "--limit", "3", "秋"}, 0,
     "{\"input\": \"秋\", \"scheme\": \"shisan\", \"order\": \"poetry\", \"readings\": [\n"
     " {\"pinyin\": [\"qiu1\"], \"rhymes\": [\"油求\"], \"total\": 9, \"hidden\": 1, \"matches\": [\n"
     "  {\"text\": \"悠悠\", \"pinyin\": [\"you1\", \"you1\"], \"count\": 300, \"poetry\": 5000, "
     "\"example\": {\"line\": \"念天地之悠悠\", \"title\": \"登幽州台歌\", \"author\": \"陈子昂\"}},\n"
     "  {\"text\": \"白头\", \"pinyin\": [\"bai2\", \"tou2\"], \"count\": 500, \"poetry\": 3000, "
     "\"example\": {\"line\": \"白头搔更短\", \"title\": \"春望\", \"author\": \"杜甫\"}},\n"
     "  {\"text\": \"孤舟\", \"pinyin\": [\"gu1\", \"zhou1\"], \"count\": 0, \"poetry\": 1200, \"tags\": [\"classical\"]}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"json_no_matches", {"--lexicon", kFixture, "--json", "--length", "4", "光"}, 0,
     "{\"input\": \"光\", \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"guang1\"], \"rhymes\": [\"江阳\"], \"total\": 0, \"hidden\": 0, \"matches\": []}\n"
     "]}\n",
     {}},
    {"near_after_exact", {"--lexicon", kNasals, "--near", "梦想"}, 0,
     "梦想  mèng xiǎng  十三辙: 中东 江阳  7 matches (5 near)\n"
     "   2 梦想 东方\n"
     "near rhymes (宽韵):\n"
     "   2 人间 红颜 分享 梦幻 根源\n",
     {}},
    {"near_limit_for_each_part", {"--lexicon", kNasals, "--near", "--limit", "1", "梦想"}, 0,
     "梦想  mèng xiǎng  十三辙: 中东 江阳  7 matches (5 near), the first 2 shown\n"
     "   2 梦想\n"
     "near rhymes (宽韵):\n"
     "   2 人间\n",
     {}},
    {"near_json_marks_near_matches", {"--lexicon", kNasals, "--json", "--near", "--limit=1", "梦想"}, 0,
     "{\"input\": \"梦想\", \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"meng4\", \"xiang3\"], \"rhymes\": [\"中东\", \"江阳\"], \"total\": 7, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"梦想\", \"pinyin\": [\"meng4\", \"xiang3\"], \"count\": 500},\n"
     "  {\"text\": \"人间\", \"pinyin\": [\"ren2\", \"jian1\"], \"count\": 400, \"near\": true}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"merge_by_final", {"--lexicon", kNasals, "--merge", "ai=ei", "--plain", "来"}, 0, "来\n美\n", {}},
    {"merge_by_group_name", {"--lexicon", kNasals, "--scheme", "xinyun", "--merge=开=微", "--plain", "来"}, 0,
     "来\n美\n", {}},
    {"merge_unknown_name", {"--lexicon", kNasals, "--merge", "ai=寒", "来"}, 64, "",
     {"yayun: --merge: '寒' is neither a final", "nor a group of 十三辙", kUsage}},
    {"near_refused_under_a_classical_book", {"--lexicon", kClassical, "--scheme", "pingshui", "--near", "光"}, 64, "",
     {"yayun: --near: 平水韵 groups characters, not sounds, so it has no near rhymes", kUsage}},
    {"merge_malformed", {"--lexicon", kNasals, "--merge", "ai", "来"}, 64, "", {"--merge: 'ai' is not a list of merges"}},
    {"plain_and_json", {"--lexicon", kFixture, "--plain", "--json", "光"}, 64, "", {"--json and --plain: choose one"}},
    {"plain_each_word_once", {"--lexicon", kFixture, "--plain", "光"}, 0,
     "光\n长\n阳光\n辉煌\n天堂\n向往\n行\n行长\n", {}},
    {"plain_exact_then_near", {"--lexicon", kNasals, "--plain", "--near", "梦想"}, 0,
     "梦想\n东方\n人间\n红颜\n分享\n梦幻\n根源\n", {}},
    {"line_compares_its_end", {"--lexicon", kFixture, "--length", "2", "床前，明光明。"}, 0,
     "床前，明光明。 → 光明, 双押\n"
     "光明  guāng míng  十三辙: 江阳 中东  5 matches\n"
     "   2 光明 长城 上升 方程 将领\n",
     {}},
    {"line_json_says_what_was_compared", {"--lexicon", kFixture, "--json", "--syllables", "1", "--length", "1", "我爱床前光"},
     0,
     "{\"input\": \"我爱床前光\", \"compared\": \"光\", \"syllables\": 1, \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
     " {\"pinyin\": [\"guang1\"], \"rhymes\": [\"江阳\"], \"total\": 3, \"hidden\": 0, \"matches\": [\n"
     "  {\"text\": \"光\", \"pinyin\": [\"guang1\"], \"count\": 900},\n"
     "  {\"text\": \"长\", \"pinyin\": [\"chang2\"], \"count\": 700},\n"
     "  {\"text\": \"长\", \"pinyin\": [\"zhang3\"], \"count\": 650},\n"
     "  {\"text\": \"行\", \"pinyin\": [\"hang2\"], \"count\": 300}\n"
     " ]}\n"
     "]}\n",
     {}},
    {"several_lines_in_one_word", {"--lexicon", kFixture, "--plain", "--length", "1", "字，\r\n\n欸。\n"}, 0,
     "字\n知\n鸡\n句\n儿\n月\n欸\n", {}},
    {"wraps_to_columns", {"--lexicon", kFixture, "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂\n"
     "     向往 行长\n",
     {}, "20"},
    {"wide_columns_keep_one_line", {"--lexicon", kFixture, "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n",
     {}, "200"},
    {"columns_not_a_number_is_80", {"--lexicon", kFixture, "--length", "2", "光"}, 0,
     "光  guāng  十三辙: 江阳  5 matches\n"
     "   2 阳光 辉煌 天堂 向往 行长\n",
     {}, "wide"},
    // --check reads a poem from a FILE; the shipped lexicon and books beside the program.
    {"check_denggao", {"--check", kVerse + "/denggao.txt"}, 0,
     "七言律诗, 仄起首句入韵 (平水韵)\n"
     "\n"
     "1  风急天高猿啸哀  上平十灰 韵\n"
     "   平仄平平平仄平\n"
     "2  渚清沙白鸟飞回  上平十灰/去声十一队 韵\n"
     "   仄平平仄仄平中\n"
     "3  无边落木萧萧下\n"
     "   平平仄仄平平仄\n"
     "4  不尽长江滚滚来  上平十灰 韵\n"
     "   中仄中平仄仄平\n"
     "5  万里悲秋常作客\n"
     "   仄仄平平平仄仄\n"
     "6  百年多病独登台  上平四支/上平十灰 韵\n"
     "   仄平平仄仄平平\n"
     "7  艰难苦恨繁霜鬓\n"
     "   平中仄仄平平仄\n"
     "8  潦倒新停浊酒杯  上平十灰 韵\n"
     "   中仄平平仄仄平\n"
     "\n"
     "No faults.\n"
     "\n"
     "Notes:\n"
     "  line 2, character 7 回: 回 is read both ways (上平十灰 平, 去声十一队 仄); here it is 平\n"
     "  line 7, character 2 难: 难 is read both ways (上平十四寒 平, 去声十五翰 仄); here it is 平\n",
     {}},
    {"check_rhyme_swapped", {"--check", "--limit", "3", kVerse + "/rhyme-swapped.txt"}, 0,
     "五言绝句, 仄起首句不入韵 (平水韵)\n"
     "\n"
     "1  白日依山尽\n"
     "   仄仄平平仄\n"
     "2  黄河入海流  下平十一尤 韵\n"
     "   平平仄仄平\n"
     "3  欲穷千里目\n"
     "   仄平平仄仄\n"
     "4  更上一层深  下平十二侵/去声二十七沁 出韵\n"
     "   中仄仄平中\n"
     "           ^^\n"
     "\n"
     "Faults:\n"
     "  line 4, character 5 深: 出韵: 深 is in 下平十二侵, not in the poem's rhyme 下平十一尤\n"
     "    try: 秋 头 游\n"
     "\n"
     "Notes:\n"
     "  line 4, character 5 深: 深 is read both ways (下平十二侵 平, 去声二十七沁 仄); here it is 平\n",
     {}},
    {"check_free_form_chains", {"--check", "--scheme", "shisan", kVerse + "/zaibie-kangqiao.txt"}, 0,
     "free form: each line's rhyme group, a letter for the lines that rhyme together (十三辙)\n"
     "\n"
     "1  轻轻的我走了  - 梭波/遥条\n"
     "   平平中仄仄中\n"
     "2  正如我轻轻的来  A 怀来\n"
     "   中平仄平平中平\n"
     "3  我轻轻的招手  - 油求\n"
     "   仄平平中平仄\n"
     "4  作别西天的云彩  A 怀来\n"
     "   中中平平中平仄\n"
     "5  那河畔的金柳  - 油求\n"
     "   中平仄中平仄\n"
     "6  是夕阳中的新娘  B 江阳\n"
     "   仄平平中中平平\n"
     "7  波光里的艳影  - 中东\n"
     "   平平仄中仄仄\n"
     "8  在我的心头荡漾  B 江阳\n"
     "   仄仄中平平仄仄\n",
     {}},
    {"check_empty_stdin", {"--check"}, 65, "", {"yayun: nothing to check: the text is empty"}},
    {"check_no_han", {"--check", kVerse + "/no-han.txt"}, 65, "", {"yayun: nothing to check: the text holds no Han character"}},
    {"check_missing_file", {"--check", kVerse + "/missing.txt"}, 66, "",
     {"yayun: cannot read " + kVerse + "/missing.txt: No such file or directory"}},
    {"check_a_folder", {"--check", kVerse}, 66, "", {"yayun: cannot read " + kVerse + ": is a folder"}},
    {"check_endless_input", {"--check", "/dev/zero"}, 65, "", {"yayun: /dev/zero is longer than 1 MB"}},
    {"check_two_files", {"--check", "a.txt", "b.txt"}, 64, "", {"yayun: --check reads one FILE (or standard input), not 2", kUsage}},
    {"check_with_plain", {"--check", "--plain", "a.txt"}, 64, "", {"yayun: --plain does not apply to --check", kUsage}},
    {"check_unknown_form", {"--check", "--form", "八律", "a.txt"}, 64, "", {"yayun: --form: '八律' is not a form", kUsage}},
    {"form_without_check", {"--form", "七律", "光"}, 64, "", {"yayun: --form goes with --check", kUsage}},
};

// The name generator makes each test's name the row's name; gtest only accepts names made of
// letters, digits and underscores, and every row name keeps to that.
INSTANTIATE_TEST_SUITE_P(Yayun, Yayun, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(YayunRun, HelpNamesEveryExitStatus)
{
    // The help is printed with status 0, like an answer.
    const RunResult run = runYayun("help-statuses", {"--help"});
    EXPECT_EQ(run.status, 0);
    // The search covers only the text after the "Exit status:" heading, so a number mentioned
    // elsewhere in the help cannot count.
    const std::size_t statuses = run.out.find("Exit status:");
    ASSERT_NE(statuses, std::string::npos);
    // The pattern is \b, then the number, then a space. So "65 " at the start of a word matches,
    // but 64 inside 164 or 640 does not.
    for (const char* status : {"0", "64", "65", "66", "74"})
        EXPECT_TRUE(std::regex_search(run.out.substr(statuses), std::regex(std::string("\\b") + status + " ")))
            << status;
}

// Traditional input, read as simplified through OpenCC where the build has it.
TEST(YayunRun, TraditionalInputShowsWhatItWasReadAs)
{
    // YAYUN_HAS_OPENCC is a value fixed at build time; the check happens at run time, so the test
    // still compiles when it is 0 and is then reported as skipped.
    if (!YAYUN_HAS_OPENCC)
        GTEST_SKIP() << "this build has no OpenCC: traditional input is taken as typed";
    // Under the book rhymes, the first output line shows the conversion. The heading keeps the
    // input as it was typed, while its pinyin and group come from the simplified form.
    const RunResult human = runYayun("traditional", {"--lexicon", kClassical, "--scheme", "pingshui", "夕陽"});
    EXPECT_EQ(human.status, 0) << human.err;
    EXPECT_EQ(human.out,
              "夕陽 → 夕阳\n"
              "夕陽  xī yáng  平水韵: 下平七阳  6 matches\n"
              "   1 光 阳\n"
              "   2 阳光 夕阳 春光 月光\n");
    // In JSON the conversion shows up as a "simplified" key right after "input"; a line with no
    // conversion has no such key, as the rows of kCases show.
    const RunResult json = runYayun("traditional-json", {"--lexicon", kClassical, "--json", "--length", "1", "陽"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out,
              "{\"input\": \"陽\", \"simplified\": \"阳\", \"scheme\": \"shisan\", \"order\": \"lyrics\", \"readings\": [\n"
              " {\"pinyin\": [\"yang2\"], \"rhymes\": [\"江阳\"], \"total\": 2, \"hidden\": 0, \"matches\": [\n"
              "  {\"text\": \"光\", \"pinyin\": [\"guang1\"], \"count\": 1000},\n"
              "  {\"text\": \"阳\", \"pinyin\": [\"yang2\"], \"count\": 900}\n"
              " ]}\n"
              "]}\n");
}

TEST(YayunRun, HelpListsEveryOption)
{
    // The help is checked under the name "help", so its folder name differs from the one
    // HelpNamesEveryExitStatus uses.
    const RunResult run = runYayun("help", {"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind(x, 0) can only match at position 0, so this checks that the help starts with the usage
    // line.
    EXPECT_EQ(run.out.rfind(streamText("usage: yayun [OPTIONS] WORD...\n"), 0), 0u);
    // Each option only has to appear somewhere in the help; where it appears and how it is
    // described are not checked.
    for (const char* option : {"--scheme", "--syllables", "--tone", "--length", "--limit", "--all", "--lexicon", "--json",
                               "--plain", "--near", "--merge", "--order", "--examples", "--help", "--version"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

// The shipped lexicon comes from beside the program, never from the current folder, where
// a words.txt of someone else's could lie.
TEST(YayunRun, DefaultLexiconIsBesideTheProgram)
{
    // The folder gets a words.txt that is no lexicon. If yayun read from the current folder, this
    // file would make it fail or complain about it.
    const fs::path folder = freshFolder("yayun-default-lexicon");
    std::ofstream(folder / "words.txt") << "this is no lexicon\n";
    const fs::path shipped = shippedLexicon();
    // The command is built here and not through runYayun, because the decoy has to be put into the
    // folder before the run, and runYayun makes a folder of its own.
    const std::string command = "cd " + shellQuoted(folder.string()) + " && " + yayunCommand()
        + " --json 光 > out.txt 2> err.txt";
    // There is no stdin redirect and no COLUMNS handling here: --json output does not depend on
    // the width.
    const int result = std::system(command.c_str());
    const std::string err = readFile(folder / "err.txt");
    // The decoy's text must not show up in any error, whichever way the run ends.
    EXPECT_EQ(err.find("this is no lexicon"), std::string::npos);
    // Both outcomes are accepted. If the build put the shipped lexicon in place, the run answers;
    // if not, it must end with 66 and name the shipped path, not the decoy.
    if (fs::exists(shipped)) {
        EXPECT_EQ(WEXITSTATUS(result), 0) << err;
        EXPECT_EQ(readFile(folder / "out.txt").rfind("{\"input\": \"光\"", 0), 0u);
    } else {
        EXPECT_EQ(WEXITSTATUS(result), 66);
        EXPECT_NE(err.find(shipped.string()), std::string::npos) << err;
    }
    fs::remove_all(folder);
}

// Answers are written as they are made: a write that fails part-way ends the run with 74 and
// says so, in either output.
TEST(YayunRun, FailedWriteIs74)
{
    // Every write to /dev/full fails with "no space left", so yayun's first write of an answer
    // fails for certain. Systems without it skip the test.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to write to";
    // json is spliced into the command without quoting. When it is empty, the shell drops the
    // doubled space, and yayun gets no empty WORD.
    for (const char* json : {"", "--json"}) {
        const fs::path folder = freshFolder("yayun-full-disk");
        const std::string command = "cd " + shellQuoted(folder.string()) + " && " + yayunCommand()
            + " --lexicon " + shellQuoted(kFixture) + " " + json + " 光 明 > /dev/full 2> err.txt";
        const int result = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(result), 74) << json;
        // The whole of stderr must be this one line, so nothing else, such as a second message,
        // may be printed after the failure.
        EXPECT_EQ(readFile(folder / "err.txt"), streamText("yayun: cannot write the answer to standard output\n")) << json;
        fs::remove_all(folder);
    }
}

// The JSON parsed by Python's own reader, and its shape checked, for answers long enough to
// hold every kind of text the lexicon has.
TEST(YayunRun, JsonIsOneDocument)
{
    // The path to python3 is fixed at build time; when it is empty or points at nothing, the JSON
    // cannot be parsed, so the test is skipped.
    if (std::string(YAYUN_PYTHON).empty() || !fs::exists(YAYUN_PYTHON))
        GTEST_SKIP() << "no /usr/bin/python3 to read the JSON with";
    const fs::path folder = freshFolder("yayun-json");
    const fs::path shipped = shippedLexicon();
    // The shipped lexicon is used when it exists, because it holds more kinds of text; otherwise
    // the small fixture is used.
    const std::string lexicon = fs::exists(shipped) ? shipped.string() : kFixture;
    // "zhong1 guo2" is one quoted WORD with a space in it. The && means the checker only runs when
    // yayun exited 0, and the checker writes both its streams to check.txt.
    const std::string command = "cd " + shellQuoted(folder.string()) + " && " + yayunCommand()
        + " --lexicon " + shellQuoted(lexicon) + " --json 光明 行 guang1 \"zhong1 guo2\" > out.json && "
        + shellQuoted(YAYUN_PYTHON) + " " + shellQuoted(YAYUN_CHECK_JSON) + " out.json > check.txt 2>&1";
    const int result = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(result), 0) << readFile(folder / "check.txt");
    // There are four WORDs, so the checker must count four answers; its first line must start this
    // way.
    EXPECT_EQ(readFile(folder / "check.txt").rfind("answers 4, readings ", 0), 0u) << readFile(folder / "check.txt");
    fs::remove_all(folder);
}

// --check --json: one document, of the keys and kinds the documentation gives.
TEST(YayunRun, CheckJsonIsOneDocument)
{
    if (std::string(YAYUN_PYTHON).empty() || !fs::exists(YAYUN_PYTHON))
        GTEST_SKIP() << "no /usr/bin/python3 to read the JSON with";
    const fs::path folder = freshFolder("yayun-check-json");
    // One poem with a rhyme fault and one free-form poem, so both the fault report and the chain
    // report are parsed.
    for (const char* poem : {"rhyme-swapped.txt", "zaibie-kangqiao.txt"}) {
        const std::string command = "cd " + shellQuoted(folder.string()) + " && " + yayunCommand() + " --check --json "
            + shellQuoted(kVerse + "/" + poem) + " > out.json && " + shellQuoted(YAYUN_PYTHON) + " "
            + shellQuoted(YAYUN_CHECK_REPORT_JSON) + " out.json > check.txt 2>&1";
        const int result = std::system(command.c_str());
        // Status 0 means that yayun succeeded and that the checker accepted the document, since
        // they are joined with &&.
        EXPECT_EQ(WEXITSTATUS(result), 0) << poem << ": " << readFile(folder / "check.txt");
        const std::string counts = readFile(folder / "check.txt");
        // The checker's counts must match the text reports in kCases: one fault and one note for
        // the swapped rhyme, and none for the free form.
        if (std::string(poem) == "rhyme-swapped.txt")
            EXPECT_EQ(counts, "form 五言绝句, lines 4, faults 1, notes 1, suggestions 20\n");
        else
            EXPECT_EQ(counts, "form free, lines 8, faults 0, notes 0, suggestions 0\n");
    }
    fs::remove_all(folder);
}

// A lexicon and its rhyme books in a folder named in Chinese are read as in any other: on
// Windows by the name in UTF-16, since the ANSI code page may lack its characters.
TEST(YayunRun, LexiconInAFolderNamedInChinese)
{
    // The inner folder's name has a space as well as Han characters, so the quoting of its path is
    // tested too.
    const fs::path folder = freshFolder("yayun-named") / "韵书 词库";
    fs::create_directories(folder);
    // The words and both rhyme books are copied, since the pingshui run reads its book from beside
    // the words file.
    for (const char* name : {"words.txt", "pingshui.txt", "cilin.txt"})
        fs::copy_file(fs::path(kClassical).parent_path() / name, folder / name);
    for (const char* scheme : {"shisan", "pingshui"}) {
        // The same query is run on the original folder and on the renamed copy. Whatever differs
        // in the output can then only come from how the folder's name is handled.
        const RunResult plain = runYayun("plain", {"--lexicon", kClassical, "--scheme", scheme, "--json", "光"});
        const RunResult named =
            runYayun("named", {"--lexicon", (folder / "words.txt").string(), "--scheme", scheme, "--json", "光"});
        // If the run on the original folder fails, comparing outputs would prove nothing, so the
        // test stops for this scheme.
        ASSERT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(named.status, 0) << scheme << ": " << named.err;
        // The JSON does not contain the lexicon's path, so the two outputs can be compared byte
        // for byte.
        EXPECT_EQ(named.out, plain.out) << scheme;
    }
    // folder is the inner, named folder; its parent is the fresh folder, so the whole tree is
    // removed.
    fs::remove_all(folder.parent_path());
}

#ifndef YAYUN_WINE
// The cache folder and the shell are the Linux build's; the Windows build finds its own.
// Runs a shell command in the folder, with the cache folder given; its exit status.
int runIn(const fs::path& folder, const std::string& cacheHome, const std::string& command)
{
    // The assignment and the export come before the command, so every program the command starts
    // sees the same cache folder. The braces let the /dev/null redirect cover the whole command,
    // pipes and background jobs included.
    const std::string line = "cd " + shellQuoted(folder.string()) + " && XDG_CACHE_HOME=" + shellQuoted(cacheHome)
        + " && export XDG_CACHE_HOME && { " + command + "; } < /dev/null";
    const int result = std::system(line.c_str());
    // This is the status of the last command in the braces. Nothing is exec'd here, so a run that
    // a signal killed shows as a status the shell reports, not as -1.
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
}

// The compiled forms in a cache folder; fails the test at any other file but what was proved of
// them (a temporary file left behind).
std::vector<std::string> compiledIn(const fs::path& folder)
{
    // Only names ending in .compiled are returned. A file of any other kind besides .verified,
    // such as a temporary file left behind by a write, fails the test. A cache folder that does
    // not exist gives an empty list.
    std::vector<std::string> names;
    if (fs::is_directory(folder))
        for (const auto& file : fs::directory_iterator(folder)) {
            if (file.path().extension() == ".compiled")
                names.push_back(file.path().filename().string());
            else
                EXPECT_EQ(file.path().extension(), ".verified") << file.path();
        }
    return names;
}

// Several programs compiling the same new lexicon at once each answer in full, and leave one
// whole compiled form in the cache and no temporary file.
TEST(YayunRun, ProgramsCompilingAtOnceAnswerAlike)
{
    // Each run gets its own copy of the fixture, so its compiled form is new to any cache.
    const fs::path folder = freshFolder("yayun-compiling-at-once");
    fs::copy_file(kFixture, folder / "words.txt");
    // Every run below uses this exact command, so any difference between outputs comes from the
    // cache and not from the arguments.
    const std::string yayun = shellQuoted(YAYUN_PATH) + " --lexicon words.txt --json 光明 行 guang1";
    // not-a-folder is an ordinary file, so no cache can be made under it. This run must still
    // answer, and its output is the reference that was made without any cache.
    ASSERT_EQ(runIn(folder, (folder / "not-a-folder" / "cache").string(), "touch not-a-folder && " + yayun + " > text.json"), 0);
    std::string together;
    // Six copies run at once in the background, separated by " & ". The final "wait" with no
    // operands exits 0 once they all end, so each run's success is judged from its output below.
    for (int i = 0; i < 6; ++i)
        together += yayun + " > out" + std::to_string(i) + ".json & ";
    ASSERT_EQ(runIn(folder, (folder / "cache").string(), together + "wait"), 0);
    const std::string expected = readFile(folder / "text.json");
    // An empty reference would make the comparisons below pass without meaning anything.
    ASSERT_FALSE(expected.empty());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(readFile(folder / ("out" + std::to_string(i) + ".json")), expected) << "run " << i;
    // Six runs racing on the same lexicon must leave exactly one compiled form in the lirandel
    // folder under XDG_CACHE_HOME, and compiledIn fails the test on any leftover temporary file.
    const std::vector<std::string> cached = compiledIn(folder / "cache" / "lirandel");
    ASSERT_EQ(cached.size(), 1u);

    // And the next run, from that compiled form, answers the same.
    ASSERT_EQ(runIn(folder, (folder / "cache").string(), yayun + " > again.json"), 0);
    EXPECT_EQ(readFile(folder / "again.json"), expected);
}

// A reader that has stopped reading (yayun 光 | head -1, a closed pager) ends yayun with the
// status its help names for a closed pipe, quietly, not by a signal. The pipe's reading end is
// closed before yayun starts, so its first write meets no reader.
TEST(YayunRun, ClosedPipeIs74Quietly)
{
    // The loop checks both the plain and the JSON output, so both writers must turn a closed pipe
    // into 74.
    for (const char* json : {"--plain", "--json"}) {
        const fs::path folder = freshFolder("yayun-closed-pipe");
        int ends[2];
        // ends[0] is the read end and ends[1] the write end.
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child sends its stdout into the pipe and its stderr into a file, then closes both
        // original pipe descriptors, so the only end it still holds is the dup'd stdout.
        if (child == 0) {
            dup2(ends[1], STDOUT_FILENO);
            const int err = open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            close(ends[0]);
            close(ends[1]);
            // yayun is run directly, with no shell, so a broken pipe reaches yayun itself and not
            // a shell in between. _exit(127) is for a failed exec, and it does not run the test
            // process's exit handlers in the child.
            execl(YAYUN_PATH, "yayun", "--lexicon", kFixture.c_str(), json, "光", static_cast<char*>(nullptr));
            _exit(127);
        }
        // With both ends closed in the parent, and the child holding no read end, no process can
        // read from the pipe.
        close(ends[0]);
        close(ends[1]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A plain exit is required: a process killed by SIGPIPE would show WIFSIGNALED, and its
        // signal is printed.
        EXPECT_TRUE(WIFEXITED(status)) << json << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 74) << json;
        // "Quietly" means that, unlike a failed write to a file, a closed pipe leaves stderr
        // empty.
        EXPECT_EQ(readFile(folder / "err.txt"), "") << json;
        fs::remove_all(folder);
    }
}

// An edited lexicon is answered from its new lines, and a damaged compiled form is replaced.
TEST(YayunRun, EditedLexiconAndDamagedCacheAreCompiledAgain)
{
    // The lexicon is a private copy, so appending to it below does not touch the shared fixture.
    const fs::path folder = freshFolder("yayun-edited");
    fs::copy_file(kFixture, folder / "words.txt");
    const std::string cache = (folder / "cache").string();
    // --length 1 keeps the answer to single characters, so a new single-character word shows up in
    // it.
    const std::string yayun = shellQuoted(YAYUN_PATH) + " --lexicon words.txt --json --length 1 guang1";
    ASSERT_EQ(runIn(folder, cache, yayun + " > before.json"), 0);
    // The fixture must not already hold 黄, or the check after the edit would pass even if the edit
    // were ignored.
    EXPECT_EQ(readFile(folder / "before.json").find("\"text\": \"黄\""), std::string::npos);
    // The appended line has the lexicon's shape: the word, its pinyin and a count, separated by
    // tabs. Because the file's content changes, the compiled form made before no longer fits it.
    std::ofstream(folder / "words.txt", std::ios::app) << "黄\thuang2\t990\n";
    ASSERT_EQ(runIn(folder, cache, yayun + " > after.json"), 0);
    EXPECT_NE(readFile(folder / "after.json").find("\"text\": \"黄\""), std::string::npos) << readFile(folder / "after.json");

    // After the edit, the cache holds exactly one compiled form, so the one made for the old
    // content did not remain next to it.
    const std::vector<std::string> cached = compiledIn(folder / "cache" / "lirandel");
    ASSERT_EQ(cached.size(), 1u);
    const fs::path compiled = folder / "cache" / "lirandel" / cached[0];
    // sound keeps the compiled form's bytes so that the rebuild can be compared with them later.
    const std::string sound = readFile(compiled);
    // The file is cut to half its length: 10000 bytes would become 5000. The file keeps its name
    // and place, so yayun finds it where it expects it.
    std::ofstream(compiled, std::ios::binary | std::ios::trunc) << sound.substr(0, sound.size() / 2);
    // A damaged cache must not show as an error: the status is 0 and stderr is empty.
    ASSERT_EQ(runIn(folder, cache, yayun + " > damaged.json 2> err.txt"), 0);
    EXPECT_EQ(readFile(folder / "damaged.json"), readFile(folder / "after.json"));
    EXPECT_EQ(readFile(folder / "err.txt"), "");
    // The rebuilt file must equal the saved bytes, so compiling the same lexicon twice gives the
    // same file.
    EXPECT_EQ(readFile(compiled), sound);
}
#endif

#ifndef YAYUN_WINE
// Where yayun reads a file beside the lexicon, and something else than a regular file put
// there: each is refused with 66 naming it, and none makes yayun wait (timeout fails a row that
// does). A huge sparse file is regular: refused where it is read whole, passed over and rebuilt
// where it is a compiled form or what was proved of one.
struct Beside {
    // The row's name, which is used in test names and folder names.
    const char* name;
    // For "cache" and "stamp" the test does not use this as a path; it looks in the cache folder
    // for the file with the matching extension.
    const char* file;    // in the lexicon's folder; "cache" and "stamp" name the cache's two files
    // The scheme that makes yayun read this file; only pingshui and cilin read the rhyme books.
    const char* scheme;  // that reads it
    // The status expected when a 2 GiB sparse regular file takes its place: 66 where the file is
    // read whole, and 0 where it is a cache file that is skipped and rebuilt.
    int hugeStatus;
};

struct Special {
    const char* name;
    // The target path, quoted, is added after a space: "mkfifo 'path'".
    const char* make;  // a shell command given the name
    // Whether the result is a regular file. A symlink to /dev/zero counts as not regular, because
    // it leads to a device.
    bool regular;
};

void PrintTo(const Beside& row, std::ostream* out)
{
    *out << row.name;
}

void PrintTo(const Special& row, std::ostream* out)
{
    *out << row.name;
}

// Each row names one file that yayun reads, together with the scheme that reads it.
const Beside kBeside[] = {
    {"words", "words.txt", "shisan", 66},
    {"compiled_beside", "words.compiled", "shisan", 0},
    {"cache", "cache", "shisan", 0},
    {"stamp", "stamp", "shisan", 0},
    {"pingshui", "pingshui.txt", "pingshui", 66},
    {"cilin", "cilin.txt", "cilin", 66},
};

// A fifo would make a blocking open wait; a folder cannot be read as a file; /dev/zero never ends;
// a sparse file is large without taking disk space.
const Special kSpecial[] = {
    {"fifo", "mkfifo", false},
    {"folder", "mkdir", false},
    {"link_to_dev_zero", "ln -s /dev/zero", false},
    {"sparse_2_gib", "truncate -s 2G", true},
};

// The parameter is a pair, so Combine can run each place with each kind of file: 6 × 4 = 24 tests.
class SpecialFileBeside : public testing::TestWithParam<std::tuple<Beside, Special>> {};

TEST_P(SpecialFileBeside, IsRefusedWithoutWaiting)
{
    // Structured bindings unpack the tuple into named references.
    const auto& [beside, special] = GetParam();
    const fs::path folder = freshFolder(std::string("yayun-special-") + beside.name + "-" + special.name);
    // Each test gets its own copies of the words and both rhyme books, so replacing one of them
    // affects no other test.
    for (const char* file : {"words.txt", "pingshui.txt", "cilin.txt"})
        fs::copy_file(fs::path(kClassical).parent_path() / file, folder / file);
    const std::string cache = (folder / "cache").string();
    // timeout 20 stops a yayun that waits, for example on opening a fifo that no one writes to. It
    // then exits 124, which fails both branches below.
    const auto yayun = [](const char* scheme) {
        return "timeout 20 " + shellQuoted(YAYUN_PATH) + " --lexicon words.txt --json --scheme " + scheme + " 光";
    };
    // Both reference answers are made before anything is replaced. These runs also fill the cache,
    // so the compiled file that the cache rows replace exists by then.
    ASSERT_EQ(runIn(folder, cache, yayun(beside.scheme) + " > expected.json"), 0);
    ASSERT_EQ(runIn(folder, cache, yayun("shisan") + " > modern.json"), 0);
    const std::string place = beside.file;
    // What was proved of a compiled file is remembered once the file is two seconds old.
    if (place == "stamp") {
        // The .verified file is only written on a run made after the compiled file is two seconds
        // old, so this run waits 2.5 seconds first.
        ASSERT_EQ(runIn(folder, cache, "sleep 2.5 && " + yayun("shisan") + " > /dev/null"), 0);
    }

    // By default the target is the file in the lexicon folder; for the cache rows, the loop
    // replaces it with the cache file that has the matching extension.
    fs::path target = folder / place;
    if (place == "cache" || place == "stamp")
        for (const auto& file : fs::directory_iterator(folder / "cache" / "lirandel"))
            if (file.path().extension() == (place == "cache" ? ".compiled" : ".verified"))
                target = file.path();
    // The old file is removed first, so mkfifo, mkdir and ln do not fail on an existing name, and
    // truncate starts from nothing and does not keep the old content.
    fs::remove(target);
    ASSERT_EQ(runIn(folder, cache, std::string(special.make) + " " + shellQuoted(target.string())), 0);

    const int status = runIn(folder, cache, yayun(beside.scheme) + " > out.json 2> err.txt");
    const std::string err = readFile(folder / "err.txt");
    // A huge regular file where a cache file belongs is skipped and rebuilt, and the answer
    // matches the reference. Every other combination must be refused with 66.
    if (special.regular && beside.hugeStatus == 0) {
        EXPECT_EQ(status, 0) << err;
        EXPECT_EQ(readFile(folder / "out.json"), readFile(folder / "expected.json"));
    } else {
        EXPECT_EQ(status, 66) << err;
        // The reason depends on the kind of file: "larger than" for the sparse file, "Is a
        // directory" for a folder, and "not a regular file" for a fifo or a link to /dev/zero.
        const std::string reason = special.regular                       ? "larger than"
            : special.make == std::string("mkdir") ? "Is a directory"
                                                   : "not a regular file";
        EXPECT_NE(err.find("yayun: cannot read "), std::string::npos) << err;
        // The file name must come just before the reason; for the cache rows that is the compiled
        // file's own name in the cache.
        EXPECT_NE(err.find(target.filename().string() + ": " + reason), std::string::npos) << err;
    }
    // The modern schemes need no rhyme book: they answer whatever lies in its place.
    if (std::string(beside.scheme) != "shisan") {
        // Only the pingshui and cilin rows get here: with their rhyme book replaced, a shisan run
        // must still match the answer recorded before.
        EXPECT_EQ(runIn(folder, cache, yayun("shisan") + " > out.json"), 0);
        EXPECT_EQ(readFile(folder / "out.json"), readFile(folder / "modern.json"));
    }
    fs::remove_all(folder);
}

// The names join the two rows' names, for example pingshui_fifo, so every combination has its own
// name.
INSTANTIATE_TEST_SUITE_P(Yayun, SpecialFileBeside, testing::Combine(testing::ValuesIn(kBeside), testing::ValuesIn(kSpecial)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A compiled file cut short or rewritten in place while yayun reads it: yayun is held on a full
// pipe, the file is changed, then the pipe drained. It ends with 66 and says why, never by
// SIGBUS, and what it wrote before is whole answers.
struct ChangeCase {
    const char* name;
    // The command works on $F, which the test's command sets to the compiled file's path before
    // the pipeline runs.
    const char* change;  // a shell command on the compiled file, $F
};

void PrintTo(const ChangeCase& row, std::ostream* out)
{
    *out << row.name;
}

class CompiledFileChanged : public testing::TestWithParam<ChangeCase> {};

TEST_P(CompiledFileChanged, UnderARunningYayunEndsIt)
{
    // The folder name includes the case name, so the two cases never share a folder.
    const fs::path folder = freshFolder(std::string("yayun-changed-") + GetParam().name);
    fs::copy_file(kFixture, folder / "words.txt");
    const std::string cache = (folder / "cache").string();
    // This first run builds the compiled form that the change will later hit.
    ASSERT_EQ(runIn(folder, cache, shellQuoted(YAYUN_PATH) + " --lexicon words.txt 光 > /dev/null"), 0);
    const std::vector<std::string> cached = compiledIn(folder / "cache" / "lirandel");
    ASSERT_EQ(cached.size(), 1u);
    // Far more answers than a pipe holds.
    std::string words;
    // 20000 words give far more output than a pipe buffer holds, so yayun is still writing, and
    // still reading the compiled file, after the change.
    for (int i = 0; i < 20000; ++i)
        words += " 光";
    // The left group runs yayun and writes its exit status to status.txt. The right group reads
    // one byte, so yayun has started answering; then, while nothing reads and the pipe fills up,
    // it changes the file, and finally drains the pipe so yayun goes on and meets the change.
    const std::string command = "F=" + shellQuoted((folder / "cache" / "lirandel" / cached[0]).string()) + "; { timeout 60 "
        + shellQuoted(YAYUN_PATH) + " --lexicon words.txt --plain" + words
        + " 2> err.txt; echo $? > status.txt; } | { head -c 1 > /dev/null; " + GetParam().change + "; cat > /dev/null; }";
    // The pipeline's status is that of its last command, cat, so yayun's own status is read from
    // status.txt.
    ASSERT_EQ(runIn(folder, cache, command), 0);
    // echo adds a newline after the status. A run killed by timeout would record 124 instead, and
    // by SIGBUS a status above 128.
    EXPECT_EQ(readFile(folder / "status.txt"), "66\n") << readFile(folder / "err.txt");
    EXPECT_NE(readFile(folder / "err.txt").find("yayun: the compiled lexicon of words.txt was truncated or rewritten "
                                                "while it was read: run yayun again\n"),
              std::string::npos)
        << readFile(folder / "err.txt");
    fs::remove_all(folder);
}

// truncate cuts the file to 4096 bytes. dd with conv=notrunc writes 8192 bytes of zeros over the
// start, so the size stays the same and only the content changes.
const ChangeCase kChanges[] = {
    {"truncated", "truncate -s 4096 \"$F\""},
    {"rewritten_in_place", "dd if=/dev/zero of=\"$F\" bs=4096 count=2 conv=notrunc status=none"},
};

// The test names are the change cases' names: truncated and rewritten_in_place.
INSTANTIATE_TEST_SUITE_P(Yayun, CompiledFileChanged, testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

#ifdef YAYUN_WINE
// On a console the characters must show whatever its code page: script(1) gives wine a
// terminal, and wine's console writes there, in UTF-8, what it was given to show.
TEST(YayunRun, ConsoleShowsUtf8)
{
    // There is no COLUMNS handling here: the terminal that script gives sets its own width.
    const fs::path folder = freshFolder("yayun-console");
    const std::string run = yayunCommand() + " --lexicon " + shellQuoted(kFixture) + " --length 2 光";
    // script -q leaves out its own messages, -e returns the child's exit status, and -c runs the
    // command on a new terminal. What the terminal showed is kept in the typescript file, and
    // script's own stdout is thrown away.
    const std::string command = "cd " + shellQuoted(folder.string()) + " && script -qec " + shellQuoted(run)
        + " typescript < /dev/null > /dev/null";
    const int result = std::system(command.c_str());
    const std::string shown = readFile(folder / "typescript");
    EXPECT_EQ(WEXITSTATUS(result), 0) << shown;
    // Each piece only has to appear somewhere in what the terminal showed, since the typescript
    // also holds terminal control sequences between the characters.
    for (const char* text : {"guāng", "十三辙", "江阳", "阳光", "辉煌", "天堂", "向往", "行长"})
        EXPECT_NE(shown.find(text), std::string::npos) << text << " is not shown:\n" << shown;
    fs::remove_all(folder);
}
#endif

}  // namespace
