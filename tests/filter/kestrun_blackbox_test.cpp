// Runs the built Kestrun in a fresh folder per case and compares the whole result:
// SearchAnswer.txt's bytes, the exit status, stdout and stderr. Built a second time with
// KESTRUN_WINE, it runs Kestrun.exe under wine as a Chinese Windows would: the rows that
// only a POSIX system can set up are skipped there, saying why.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Layout {
    DataFile,               // data.txt holds the case's table
    DataBesideOtherFiles,   // and another.txt and ang.txt lie beside it, for a wildcard to match
    NoDataFile,
    DataIsDirectory,
    DataIsFifo,
    DataLinksToDevice,      // data.txt is a symlink to /dev/zero, which never ends
    DataWithoutLineFeedEnd, // the table, then 200 MB of zero bytes (a sparse file)
    // data.txt holds the table in all of these:
    AnswerIsDirectory,
    AnswerLinksToFullDevice,
    AnswerLinksToTable,     // SearchAnswer.txt is a symlink to data.txt
    AnswerIsDanglingLink,   // SearchAnswer.txt is a symlink to a missing elsewhere.txt
    AnswerIsHardLinkToTable,
    AnswerIsFifo,           // nobody reads it
    AnswerIsFifoWithReader, // the test holds it open for reading
    AnswerIsSocket,
    AnswerIsDevice,         // a character device node like /dev/zero (needs root to make)
    NoDataAnswerIsDirectory,
};

// How the program is run, beyond its folder and arguments.
enum class Condition {
    Plain,
    StdoutClosed,
    StdoutBrokenPipe,    // a pipe whose read end is closed, SIGPIPE at its default
    FileSizeLimit,       // RLIMIT_FSIZE of kFileSizeLimit bytes, SIGXFSZ ignored
    MemoryLimit,         // RLIMIT_AS of 64 MiB, or the sanitizer's allocator limited to it
    ReadFails,           // the fault shim fails every read of data.txt after the first
    CloseFails,          // the fault shim fails the closing of SearchAnswer.txt
};

constexpr rlim_t kFileSizeLimit = 128;
constexpr rlim_t kMemoryLimit = rlim_t{64} << 20;
constexpr off_t kZeroTailBytes = off_t{200} << 20;
const char* const kElsewhere = "elsewhere.txt";

const std::string kStale = "old result\r\n";
const std::string kAnswerRefused = "Kestrun: cannot open SearchAnswer.txt: ";
const std::string kSymbolicLink = "a symbolic link, which Kestrun does not follow";
const std::string kNotRegular = "not a regular file";
const std::string kNoFile = "<no SearchAnswer.txt>";
const std::string kNotAFile = "<not a regular file>";

struct FilterCase {
    const char* name;
    std::optional<std::vector<std::string>> args;  // nullopt: started without any argument
    std::string table;
    Layout layout;
    bool staleAnswer;  // an earlier SearchAnswer.txt is present
    int status;
    std::string answer;
    std::string out;
    std::string err;
    Condition condition = Condition::Plain;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

struct RunResult {
    int status = -1;  // the exit status, 128 + the signal that ended it, or kHung
    std::string out;
    std::string err;
};

// A run that has not ended after this long is killed and counts as hung; wine's start takes
// a second of its own, more when its prefix was just made.
#ifdef KESTRUN_WINE
constexpr auto kDeadline = std::chrono::seconds(30);
#else
constexpr auto kDeadline = std::chrono::seconds(5);
#endif
constexpr int kHung = -2;

// In the child, between fork and exec. The test runs no other thread while it starts a
// child under a fault or a limit, so setenv is safe there.
void prepareChild(const fs::path& folder, const fs::path& outPath, const fs::path& errPath, Condition condition)
{
    // The test's own dispositions must not hide what the program does about them.
    signal(SIGPIPE, SIG_DFL);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0)
        _exit(127);
    if (condition == Condition::StdoutClosed) {
        close(1);
    } else if (condition == Condition::StdoutBrokenPipe) {
        int ends[2];
        if (pipe(ends) != 0 || dup2(ends[1], 1) < 0)
            _exit(127);
        close(ends[0]);
    } else {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 1) < 0)
            _exit(127);
    }
    if (condition == Condition::FileSizeLimit) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileSizeLimit, kFileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(127);
    }
    if (condition == Condition::MemoryLimit) {
#ifdef KESTRUN_SANITIZED
        // The sanitizer's shadow memory alone is far beyond any address-space limit;
        // its allocator can refuse large blocks instead. Its warning about the refusal
        // goes to a file in the case's folder; a real fault would change the status.
        setenv("ASAN_OPTIONS", "max_allocation_size_mb=64:allocator_may_return_null=1:log_path=asan", 1);
#else
        const rlimit limit{kMemoryLimit, kMemoryLimit};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(127);
#endif
    }
#ifdef KESTRUN_FAULT_SHIM
    if (condition == Condition::ReadFails || condition == Condition::CloseFails) {
        setenv("LD_PRELOAD", KESTRUN_FAULT_SHIM, 1);
        setenv("KESTRUN_TEST_FAULT", condition == Condition::ReadFails ? "read" : "close", 1);
#ifdef KESTRUN_SANITIZED
        // The sanitizer's runtime wants to be loaded first; the shim before it is harmless.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
#endif
    }
#endif
}

RunResult runKestrun(const fs::path& folder, const std::optional<std::vector<std::string>>& args,
                     Condition condition = Condition::Plain)
{
    const fs::path outPath = folder.parent_path() / (folder.filename().string() + ".out");
    const fs::path errPath = folder.parent_path() / (folder.filename().string() + ".err");
#ifdef KESTRUN_WINE
    std::vector<std::string> words = {KESTRUN_WINE, KESTRUN_PATH};
#else
    std::vector<std::string> words = {KESTRUN_PATH};
#endif
    if (args)
        words.insert(words.end(), args->begin(), args->end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        prepareChild(folder, outPath, errPath, condition);
        execv(argv[0], argv.data());
        _exit(127);
    }
    RunResult result;
    int raw = 0;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (child > 0) {
        const pid_t ended = waitpid(child, &raw, WNOHANG);
        if (ended == child) {
            result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            break;
        }
        if (ended < 0 && errno != EINTR)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &raw, 0);
            result.status = kHung;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    result.out = readFile(outPath);
    result.err = readFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

// Makes a sparse file: the table, then zero bytes that take no room on the disk.
void writeWithZeroTail(const fs::path& path, const std::string& table)
{
    writeFile(path, table);
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(table.size()) + kZeroTailBytes), 0) << std::strerror(errno);
}

void makeSocket(const fs::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    close(socket);  // the socket file stays
}

// Keeps ctest's names short: the row name says it all.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class KestrunRun : public testing::TestWithParam<FilterCase> {
protected:
    void SetUp() override
    {
#ifdef KESTRUN_WINE
        // Set before any child starts, for all of them: wine's prefix in the build folder, its
        // debug chatter off, and a Chinese GBK locale, from which wine takes the ANSI code page
        // 936 that the term arrives in. The locale is one the build folder made (localedef).
        setenv("WINEPREFIX", KESTRUN_WINEPREFIX, 1);
        setenv("WINEDEBUG", "-all", 1);
        setenv("LOCPATH", KESTRUN_LOCALES, 1);
        setenv("LC_ALL", "zh_CN.GBK", 1);
#endif
        std::string pattern = (fs::temp_directory_path() / "kestrun-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

bool tableIsRegularFile(Layout layout)
{
    switch (layout) {
    case Layout::NoDataFile:
    case Layout::DataIsDirectory:
    case Layout::DataIsFifo:
    case Layout::DataLinksToDevice:
    case Layout::NoDataAnswerIsDirectory: return false;
    default: return true;
    }
}

// Skips a case that this system or build cannot set up, saying why.
std::optional<std::string> unavailable(const FilterCase& c)
{
#ifdef KESTRUN_WINE
    switch (c.layout) {
    case Layout::DataIsFifo:
    case Layout::AnswerIsFifo:
    case Layout::AnswerIsFifoWithReader:
    case Layout::AnswerIsSocket:
        return "POSIX only: Windows has no FIFOs or sockets under a file's name";
    case Layout::DataLinksToDevice:
    case Layout::AnswerLinksToFullDevice:
    case Layout::AnswerIsDevice:
        return "POSIX only: Windows has no device files in a folder";
    case Layout::AnswerLinksToTable:
    case Layout::AnswerIsDanglingLink:
        return "POSIX only: wine shows a Unix symbolic link as its target, not as a Windows link";
    default: break;
    }
    switch (c.condition) {
    case Condition::FileSizeLimit:
    case Condition::MemoryLimit:
        return "POSIX only: the limit is a resource limit (setrlimit), which wine's own start would break";
    case Condition::ReadFails:
    case Condition::CloseFails:
        return "POSIX only: the faults come from a library preloaded under the C library (LD_PRELOAD)";
    default: break;
    }
    if (c.args && !c.args->empty() && c.args->front().size() > 32767)
        return "POSIX only: a Windows command line holds at most 32767 characters";
    if (std::string(c.name) == "Utf8Term")
        return "POSIX only: a Windows program gets its term in the ANSI code page (936), which has no UTF-8";
#endif
#ifndef KESTRUN_FAULT_SHIM
    if (c.condition == Condition::ReadFails || c.condition == Condition::CloseFails)
        return "no LD_PRELOAD on this system: the fault shim cannot be loaded";
#endif
    (void)c;
    return std::nullopt;
}

// What the program writes to its console streams: on Windows they are in text mode, where
// every LF goes out as CR LF.
std::string consoleText(const std::string& text)
{
#ifdef KESTRUN_WINE
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
#else
    return text;
#endif
}

TEST_P(KestrunRun, GivesExpectedResult)
{
    const FilterCase& c = GetParam();
    if (const auto reason = unavailable(c))
        GTEST_SKIP() << *reason;
    const fs::path data = folder_ / "data.txt";
    const fs::path answer = folder_ / "SearchAnswer.txt";
    if (c.staleAnswer)
        writeFile(answer, kStale);
    if (tableIsRegularFile(c.layout) && c.layout != Layout::DataWithoutLineFeedEnd)
        writeFile(data, c.table);
    int fifoReader = -1;
    switch (c.layout) {
    case Layout::DataFile:
    case Layout::NoDataFile: break;
    case Layout::DataBesideOtherFiles:
        writeFile(folder_ / "another.txt", "");
        writeFile(folder_ / "ang.txt", "");
        break;
    case Layout::DataIsDirectory: fs::create_directory(data); break;
    case Layout::DataIsFifo: ASSERT_EQ(mkfifo(data.c_str(), 0644), 0); break;
    case Layout::DataLinksToDevice: fs::create_symlink("/dev/zero", data); break;
    case Layout::DataWithoutLineFeedEnd: writeWithZeroTail(data, c.table); break;
    case Layout::AnswerIsDirectory: fs::create_directory(answer); break;
    case Layout::AnswerLinksToFullDevice: fs::create_symlink("/dev/full", answer); break;
    case Layout::AnswerLinksToTable: fs::create_symlink("data.txt", answer); break;
    case Layout::AnswerIsDanglingLink: fs::create_symlink(kElsewhere, answer); break;
    case Layout::AnswerIsHardLinkToTable: fs::create_hard_link(data, answer); break;
    case Layout::AnswerIsFifo: ASSERT_EQ(mkfifo(answer.c_str(), 0644), 0); break;
    case Layout::AnswerIsFifoWithReader:
        ASSERT_EQ(mkfifo(answer.c_str(), 0644), 0);
        fifoReader = open(answer.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(fifoReader, 0);
        break;
    case Layout::AnswerIsSocket: makeSocket(answer); break;
    case Layout::AnswerIsDevice:
        if (mknod(answer.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
        break;
    case Layout::NoDataAnswerIsDirectory: fs::create_directory(answer); break;
    }

    const RunResult run = runKestrun(folder_, c.args, c.condition);
    if (fifoReader >= 0)
        close(fifoReader);

    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, consoleText(c.out));
    EXPECT_EQ(run.err, consoleText(c.err));
    if (c.answer == kNoFile) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(answer)));
    } else if (c.answer != kNotAFile) {
        EXPECT_EQ(readFile(answer), c.answer);
    }
    // The table is only ever read, whatever stands in the result's place.
    if (c.layout == Layout::DataWithoutLineFeedEnd) {
        EXPECT_EQ(fs::file_size(data), c.table.size() + kZeroTailBytes);
    } else if (tableIsRegularFile(c.layout)) {
        EXPECT_EQ(readFile(data), c.table);
    }
    // Nothing is created through a link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder_ / kElsewhere)));
    if (c.layout == Layout::AnswerLinksToTable || c.layout == Layout::AnswerIsDanglingLink) {
        EXPECT_TRUE(fs::is_symlink(answer));
    }
}

const std::string kTable = "bang1 \xe5\xb8\xae\nkang4 \xe6\x8a\x97\nxiong2 \xe9\x9b\x84\n";
const std::string kAngLines = "bang1 \xe5\xb8\xae\r\nkang4 \xe6\x8a\x97\r\n";
const std::string kLongLine = "x" + std::string(6u << 20, 'b') + "ang2 \xe5\xb8\xae";
// A first line longer than the echo and any message, so that a file-size limit of
// its length stops only the second write to SearchAnswer.txt.
const std::string kWideAngLine = [] {
    std::string line = "bang1 ";
    while (line.size() + 2 < kFileSizeLimit)
        line += 'x';
    return line;
}();
// A term that a mebibyte of "a" begins to match at every byte: the long-term search.
const std::string kLongTerm = std::string(100000, 'a') + "b";
const std::string kLongTermTable = std::string(1u << 20, 'a') + "ng1\nx" + kLongTerm + "2\n";
// The first block of the scan holds the "ang" lines, the second read fails.
const std::string kTwoBlockTable = kTable + [] {
    std::string filler;
    while (filler.size() < (400u << 10))
        filler += "zhong1 \xe4\xb8\xad\n";
    return filler;
}();

std::vector<std::string> term(const std::string& t) { return {t}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, KestrunRun,
    testing::Values(
        FilterCase{"AngSearch", term("ang"), kTable, Layout::DataFile, false, 0, kAngLines,
                   "myfind: ang\n", ""},
        FilterCase{"StartIndexAndLowestDigit", term("ab"),
                   "kab2q\nkxyz2ab\nabxyz2\nab3cd1\nab3cd\na1xyzab\nab0ab6\n", Layout::DataFile, false, 0,
                   "kab2q\r\nkxyz2ab\r\nab3cd\r\na1xyzab\r\n", "myfind: ab\n", ""},
        FilterCase{"CrLfInputGivesSameBytes", term("ang"),
                   "bang1 \xe5\xb8\xae\r\nkang4 \xe6\x8a\x97\r\nxiong2 \xe9\x9b\x84\r\n", Layout::DataFile,
                   false, 0, kAngLines, "myfind: ang\n", ""},
        FilterCase{"LoneCarriageReturnsStayInLine", term("ng"), "ba\rng1\nbang1\r\r\nbang1\r", Layout::DataFile,
                   false, 0, "ba\rng1\r\nbang1\r\r\nbang1\r\r\n", "myfind: ng\n", ""},
        FilterCase{"CtrlZEndsInput", term("ang"), "bang1\nkang1\x1azang1\nzhang2\n", Layout::DataFile, false, 0,
                   "bang1\r\nkang1\r\n", "myfind: ang\n", ""},
        FilterCase{"LastLineWithoutLineBreak", term("ang"), "bang1\nkang4", Layout::DataFile, false, 0,
                   "bang1\r\nkang4\r\n", "myfind: ang\n", ""},
        FilterCase{"EmptyTermListsLinesWithToneDigit", term(""), "bang1\nxyz\nab0ab6\n\n\r\nde5\n",
                   Layout::DataFile, false, 0, "bang1\r\nde5\r\n", "myfind: \n", ""},
        FilterCase{"TermWithToneIsToneFilter", term("ang4"), kTable, Layout::DataFile, false, 0,
                   "kang4 \xe6\x8a\x97\r\n", "myfind: ang4\n", ""},
        FilterCase{"ComparisonIsByBytes", term("ANG"), kTable, Layout::DataFile, false, 0, "", "myfind: ANG\n",
                   ""},
        FilterCase{"Utf8Term", term("\xe9\x9b\x84"), kTable, Layout::DataFile, false, 0,
                   "xiong2 \xe9\x9b\x84\r\n", "myfind: \xe9\x9b\x84\n", ""},
        FilterCase{"WildcardsAreLiteral", term("*ng"), "*ng1\nbang1\n", Layout::DataFile, false, 0, "*ng1\r\n",
                   "myfind: *ng\n", ""},
        // Two names in the folder match a*: the term must not become them.
        FilterCase{"WildcardMatchingFilesIsLiteral", term("a*"), "ka*1\nang1\nanother2\n",
                   Layout::DataBesideOtherFiles, false, 0, "ka*1\r\n", "myfind: a*\n", ""},
        // GBK bytes, as a Chinese Windows' ANSI code page hands a typed term over: 黄 and 光.
        FilterCase{"GbkTermInGbkTable", term("\xbb\xc6"), "guang1 \xb9\xe2\r\nhuang2 \xbb\xc6\r\nqiang2 \xc7\xbf\r\n",
                   Layout::DataFile, false, 0, "huang2 \xbb\xc6\r\n", "myfind: \xbb\xc6\n", ""},
        FilterCase{"RepeatedOccurrenceWrittenOnce", term("ang"), "angang1angang\n", Layout::DataFile, false, 0,
                   "angang1angang\r\n", "myfind: ang\n", ""},
        FilterCase{"ExtraArgumentsIgnored", std::vector<std::string>{"ang", "ong"}, kTable, Layout::DataFile,
                   false, 0, kAngLines, "myfind: ang\n", ""},
        FilterCase{"LineOfSeveralMebibytes", term("ang"), "zhong1\n" + kLongLine + "\n", Layout::DataFile, false,
                   0, kLongLine + "\r\n", "myfind: ang\n", ""},
        FilterCase{"HundredKilobyteTerm", term(kLongTerm), kLongTermTable, Layout::DataFile, false, 0,
                   "x" + kLongTerm + "2\r\n", "myfind: " + kLongTerm + "\n", ""},
        FilterCase{"EmptyTable", term("ang"), "", Layout::DataFile, false, 0, "", "myfind: ang\n", ""},
        FilterCase{"NoMatchTruncatesEarlierResult", term("eng"), kTable, Layout::DataFile, true, 0, "",
                   "myfind: eng\n", ""},
        FilterCase{"MissingTableStillTruncatesResult", term("ang"), "", Layout::NoDataFile, true, 66, "",
                   "myfind: ang\n", "Kestrun: cannot open data.txt: No such file or directory\n"},
        FilterCase{"TableIsDirectory", term("ang"), "", Layout::DataIsDirectory, false, 66, "", "myfind: ang\n",
                   "Kestrun: cannot open data.txt: Is a directory\n"},
        FilterCase{"TableIsFifoDoesNotBlock", term("ang"), "", Layout::DataIsFifo, true, 66, "", "myfind: ang\n",
                   "Kestrun: cannot open data.txt: not a regular file\n"},
        FilterCase{"ResultIsDirectory", term("ang"), kTable, Layout::AnswerIsDirectory, false, 73, kNotAFile,
                   "myfind: ang\n", "Kestrun: cannot open SearchAnswer.txt: Is a directory\n"},
        FilterCase{"BothFailTableWins", term("ang"), "", Layout::NoDataAnswerIsDirectory, false, 66, kNotAFile,
                   "myfind: ang\n",
                   "Kestrun: cannot open data.txt: No such file or directory\n"
                   "Kestrun: cannot open SearchAnswer.txt: Is a directory\n"},
        FilterCase{"WriteErrorIsReported", term("ang"), kWideAngLine + "\nkang4\n", Layout::DataFile, true, 74,
                   kWideAngLine + "\r\n", "myfind: ang\n", "Kestrun: cannot write SearchAnswer.txt: File too large\n",
                   Condition::FileSizeLimit},
        FilterCase{"NothingMatchedUnderSizeLimitIsFine", term("eng"), kWideAngLine + "\nkang4\n", Layout::DataFile,
                   true, 0, "", "myfind: eng\n", "", Condition::FileSizeLimit},
        FilterCase{"ReadErrorKeepsLinesFoundBefore", term("ang"), kTwoBlockTable, Layout::DataFile, true, 74,
                   kAngLines, "myfind: ang\n", "Kestrun: cannot read data.txt: Input/output error\n",
                   Condition::ReadFails},
        FilterCase{"CloseErrorIsReported", term("ang"), kTable, Layout::DataFile, true, 74, kAngLines,
                   "myfind: ang\n", "Kestrun: cannot write SearchAnswer.txt: Input/output error\n",
                   Condition::CloseFails},
        FilterCase{"LineBeyondMemoryNamesItsNumber", term("ang"), "bang1\nkang4\n", Layout::DataWithoutLineFeedEnd,
                   true, 74, "bang1\r\nkang4\r\n", "myfind: ang\n",
                   "Kestrun: cannot read data.txt: line 3 does not fit in memory (Cannot allocate memory)\n",
                   Condition::MemoryLimit},
        FilterCase{"TableIsDeviceIsRefused", term("ang"), "", Layout::DataLinksToDevice, true, 66, "",
                   "myfind: ang\n", "Kestrun: cannot open data.txt: not a regular file\n"},
        FilterCase{"ResultLinkToDeviceIsRefused", term("ang"), kTable, Layout::AnswerLinksToFullDevice, false, 73,
                   kNotAFile, "myfind: ang\n", kAnswerRefused + kSymbolicLink + "\n"},
        FilterCase{"ResultLinkToTableIsNotFollowed", term("ang"), kTable, Layout::AnswerLinksToTable, false, 73,
                   kTable, "myfind: ang\n", kAnswerRefused + kSymbolicLink + "\n"},
        FilterCase{"ResultDanglingLinkCreatesNothing", term("ang"), kTable, Layout::AnswerIsDanglingLink, false, 73,
                   kNotAFile, "myfind: ang\n", kAnswerRefused + kSymbolicLink + "\n"},
        FilterCase{"ResultHardLinkedToTableIsRefused", term("ang"), kTable, Layout::AnswerIsHardLinkToTable, false,
                   73, kTable, "myfind: ang\n",
                   kAnswerRefused + "the same file as data.txt, which Kestrun will not overwrite\n"},
        FilterCase{"ResultFifoDoesNotBlock", term("ang"), kTable, Layout::AnswerIsFifo, false, 73, kNotAFile,
                   "myfind: ang\n", kAnswerRefused + kNotRegular + "\n"},
        FilterCase{"ResultFifoWithReaderIsRefused", term("ang"), kTable, Layout::AnswerIsFifoWithReader, false, 73,
                   kNotAFile, "myfind: ang\n", kAnswerRefused + kNotRegular + "\n"},
        FilterCase{"ResultSocketIsRefused", term("ang"), kTable, Layout::AnswerIsSocket, false, 73, kNotAFile,
                   "myfind: ang\n", kAnswerRefused + kNotRegular + "\n"},
        FilterCase{"ResultDeviceIsRefused", term("ang"), kTable, Layout::AnswerIsDevice, false, 73, kNotAFile,
                   "myfind: ang\n", kAnswerRefused + kNotRegular + "\n"},
        FilterCase{"ClosedStdoutLosesOnlyTheEcho", term("ang"), kTable, Layout::DataFile, true, 0, kAngLines, "", "",
                   Condition::StdoutClosed},
        FilterCase{"BrokenPipeLosesOnlyTheEcho", term("ang"), kTable, Layout::DataFile, true, 0, kAngLines, "", "",
                   Condition::StdoutBrokenPipe},
        FilterCase{"BrokenPipeKeepsFailureStatus", term("ang"), "", Layout::NoDataFile, true, 66, "", "",
                   "Kestrun: cannot open data.txt: No such file or directory\n", Condition::StdoutBrokenPipe},
        FilterCase{"NoArgumentTouchesNoFile", std::nullopt, kTable, Layout::DataFile, false, 64, kNoFile, "",
                   "usage: Kestrun RHYME  (searches data.txt, writes SearchAnswer.txt)\n"},
        FilterCase{"NoArgumentKeepsEarlierResult", std::nullopt, kTable, Layout::DataFile, true, 64, kStale, "",
                   "usage: Kestrun RHYME  (searches data.txt, writes SearchAnswer.txt)\n"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Names swapped for FIFOs while the program runs: a check of the name before the
// open would leave a moment in which the open can wait for ever.
class KestrunSwaps : public KestrunRun {};

TEST_F(KestrunSwaps, FifoSwappedInNeverHangs)
{
#ifdef KESTRUN_WINE
    GTEST_SKIP() << "POSIX only: Windows has no FIFOs under a file's name";
#endif
    const fs::path data = folder_ / "data.txt";
    const fs::path answer = folder_ / "SearchAnswer.txt";
    const fs::path next = folder_ / "next";
    writeFile(data, kTable);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        for (unsigned round = 0; !stop; ++round) {
            const fs::path& target = round % 4 < 2 ? data : answer;
            if (round % 2 == 0)
                mkfifo(next.c_str(), 0644);
            else
                writeFile(next, kTable);
            std::error_code ignored;
            fs::rename(next, target, ignored);
        }
    });
    std::vector<int> statuses;
    for (int run = 0; run < 60 && (statuses.empty() || statuses.back() != kHung); ++run)
        statuses.push_back(runKestrun(folder_, term("ang")).status);
    stop = true;
    swapper.join();
    for (std::size_t run = 0; run < statuses.size(); ++run) {
        const int status = statuses[run];
        EXPECT_TRUE(status == 0 || status == 66 || status == 73) << "run " << run << " ended with " << status;
    }
}

}  // namespace
