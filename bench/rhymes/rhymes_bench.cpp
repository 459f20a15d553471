// Times the rhyme engine: loading a words file, one query, and a whole `yayun --json 光明`
// process, on the shipped lexicon and on copies of it repeated 4 and 16 times. Prints medians
// (and the 99th percentile of the queries) against the targets.
//
// Usage: rhymes-bench YAYUN WORDS DATA_TXT
//   YAYUN     the built program
//   WORDS     the shipped data/words.txt; when it does not exist, a generated lexicon of the
//             same size made from DATA_TXT (the shipped rhyme table) stands in for it
//   DATA_TXT  the shipped data/data.txt

#include "splitmix64.h"
#include "statistics.h"

#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint64_t kSeed = 0x796179756e2d6265ull;
constexpr std::size_t kGeneratedEntries = 100000;
constexpr int kInputsPerLength = 75;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A stand-in for the shipped lexicon: every character of the rhyme table under each of its
// readings, then random words of two to four of them, with skewed counts.
std::string generatedLexicon(const fs::path& dataTxt)
{
    struct Reading {
        std::string character, syllable;
    };
    std::vector<Reading> readings;
    std::istringstream table(readAll(dataTxt));
    std::string syllable, characters;
    while (table >> syllable >> characters)
        for (const std::string_view character : rhymes::utf8::characters(characters))
            readings.push_back({std::string(character), syllable});

    SplitMix64 random(kSeed);
    std::string out;
    const auto count = [&random] { return std::to_string((random.next() % 100000) >> (random.next() % 17)); };
    for (const Reading& reading : readings)
        out += reading.character + "\t" + reading.syllable + "\t" + count() + "\n";
    for (std::size_t entry = readings.size(); entry < kGeneratedEntries; ++entry) {
        const int length = 2 + static_cast<int>(random.next() % 100 < 70 ? 0 : 1 + random.next() % 2);
        std::string word, pinyin;
        for (int i = 0; i < length; ++i) {
            const Reading& reading = readings[random.next() % readings.size()];
            word += reading.character;
            pinyin += (i ? " " : "") + reading.syllable;
        }
        out += word + "\t" + pinyin + "\t" + count() + "\n";
    }
    return out;
}

std::variant<rhymes::Lexicon, rhymes::LexiconError> timedLoad(const fs::path& path, double& elapsed)
{
    const Clock::time_point start = Clock::now();
    auto loaded = rhymes::Lexicon::load(path.string());
    elapsed = milliseconds(Clock::now() - start);
    return loaded;
}

// A few hundred inputs: entries of one to four syllables picked at random, every second one
// given in pinyin rather than characters.
std::vector<std::string> queryInputs(const rhymes::Lexicon& lexicon)
{
    std::vector<std::vector<const rhymes::Entry*>> byLength(rhymes::kMaxComparedSyllables + 1);
    for (const rhymes::Entry& entry : lexicon.entries())
        if (entry.syllables.size() <= static_cast<std::size_t>(rhymes::kMaxComparedSyllables))
            byLength[entry.syllables.size()].push_back(&entry);
    SplitMix64 random(kSeed + 1);
    std::vector<std::string> inputs;
    for (std::size_t length = 1; length < byLength.size(); ++length) {
        if (byLength[length].empty())
            continue;
        for (int i = 0; i < kInputsPerLength; ++i) {
            const rhymes::Entry& entry = *byLength[length][random.next() % byLength[length].size()];
            if (i % 2 == 0) {
                inputs.push_back(entry.text);
            } else {
                std::string pinyin;
                for (const rhymes::Syllable& syllable : entry.syllables)
                    pinyin += (pinyin.empty() ? "" : " ") + syllable.numbered();
                inputs.push_back(pinyin);
            }
        }
    }
    return inputs;
}

struct Figures {
    std::size_t entries = 0;
    double load = 0, queryMedian = 0, queryP99 = 0, process = 0;
    std::size_t queries = 0;
};

std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

Figures measure(const fs::path& words, const fs::path& yayun, int loads, int processes)
{
    Figures figures;
    std::vector<double> loadTimes;
    std::variant<rhymes::Lexicon, rhymes::LexiconError> loaded = rhymes::LexiconError{};
    for (int i = 0; i < loads; ++i) {
        double elapsed = 0;
        loaded = timedLoad(words, elapsed);
        loadTimes.push_back(elapsed);
    }
    if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded)) {
        std::fprintf(stderr, "rhymes-bench: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
        std::exit(1);
    }
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    figures.entries = lexicon.entries().size();
    figures.load = median(loadTimes);

    std::vector<double> queryTimes;
    for (const std::string& input : queryInputs(lexicon)) {
        for (const rhymes::Scheme scheme : rhymes::allSchemes()) {
            // The generated lexicons have no rhyme books beside them: the schemes of finals only.
            if (rhymes::isClassical(scheme))
                continue;
            rhymes::Query query;
            query.scheme = scheme;
            const Clock::time_point start = Clock::now();
            const rhymes::Answer answer = rhymes::answer(lexicon, input, query);
            queryTimes.push_back(milliseconds(Clock::now() - start));
            if (answer.readings.empty()) {
                std::fprintf(stderr, "rhymes-bench: no reading for %s\n", input.c_str());
                std::exit(1);
            }
        }
    }
    figures.queries = queryTimes.size();
    figures.queryMedian = median(queryTimes);
    figures.queryP99 = percentile(queryTimes, 0.99);

    const std::string command = quoted(yayun) + " --lexicon " + quoted(words) + " --json 光明 > /dev/null";
    std::vector<double> processTimes;
    for (int i = 0; i < processes + 1; ++i) {
        const Clock::time_point start = Clock::now();
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "rhymes-bench: %s failed\n", command.c_str());
            std::exit(1);
        }
        if (i > 0)  // the first run brings the program's pages in
            processTimes.push_back(milliseconds(Clock::now() - start));
    }
    figures.process = median(processTimes);
    return figures;
}

const char* verdict(double value, double target)
{
    return value <= target ? "PASS" : "MISS";
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: rhymes-bench YAYUN WORDS DATA_TXT\n");
        return 64;
    }
    const fs::path yayun = argv[1], words = argv[2], dataTxt = argv[3];
    const fs::path work = fs::temp_directory_path() / ("lirandel-rhymes-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(work);

    const bool shipped = fs::exists(words);
    const std::string content = shipped ? readAll(words) : generatedLexicon(dataTxt);
    std::vector<fs::path> files;
    for (const int times : {1, 4, 16}) {
        const fs::path file = work / ("words-x" + std::to_string(times) + ".txt");
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < times; ++i)
            out << content;
        files.push_back(file);
    }

    const Figures one = measure(files[0], yayun, 11, 11);
    const Figures four = measure(files[1], yayun, 5, 5);
    const Figures sixteen = measure(files[2], yayun, 3, 3);
    const double emptyShell = [] {
        std::vector<double> times;
        for (int i = 0; i < 11; ++i) {
            const Clock::time_point start = Clock::now();
            if (std::system("true") != 0)
                return 0.0;
            times.push_back(milliseconds(Clock::now() - start));
        }
        return median(times);
    }();
    fs::remove_all(work);

    // The machine is often shared: its load says how far the wall-clock figures are to be trusted.
    std::string load = readAll("/proc/loadavg");
    load = load.substr(0, load.find(' '));
    std::printf("\nRhyme engine benchmark: %s, %zu entries; %u cores, load average %s\n",
                shipped ? words.string().c_str() : "a generated lexicon (data/words.txt not found)", one.entries,
                std::thread::hardware_concurrency(), load.empty() ? "unknown" : load.c_str());
    std::printf("queries: %zu (one to four syllables, characters and pinyin, every scheme, no limit)\n", one.queries);
    std::printf("process: yayun --lexicon FILE --json 光明, through the shell (an empty command: %.1f ms)\n\n",
                emptyShell);
    std::printf("%-24s %10s %10s %10s  %-8s %s\n", "case (ms)", "x1", "x4", "x16", "target", "x1");
    std::printf("%-24s %10.2f %10.2f %10.2f  %-8s %s\n", "load, median", one.load, four.load, sixteen.load, "<= 60",
                verdict(one.load, 60));
    std::printf("%-24s %10.3f %10.3f %10.3f  %-8s %s\n", "query, median", one.queryMedian, four.queryMedian,
                sixteen.queryMedian, "<= 2", verdict(one.queryMedian, 2));
    std::printf("%-24s %10.3f %10.3f %10.3f  %-8s %s\n", "query, 99th percentile", one.queryP99, four.queryP99,
                sixteen.queryP99, "<= 5", verdict(one.queryP99, 5));
    std::printf("%-24s %10.1f %10.1f %10.1f  %-8s %s\n", "process, median", one.process, four.process,
                sixteen.process, "<= 80", verdict(one.process, 80));
    std::printf("\ngrowth against x1:        load x%.1f / x%.1f, query median x%.1f / x%.1f, process x%.1f / x%.1f\n",
                four.load / one.load, sixteen.load / one.load, four.queryMedian / one.queryMedian,
                sixteen.queryMedian / one.queryMedian, four.process / one.process, sixteen.process / one.process);
    return 0;
}
