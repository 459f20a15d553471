// Times the rhyme engine with its compiled lexicon against reading the words file as text,
// both measured in this run: a whole `yayun --json 光明` process (time and peak memory), one
// query with the default limit (in the schemes' own order, and in the everyday and the poetry
// ones) and without one, loading (the lexicon, and the rhyme books beside the shipped one), and
// compiling; on the shipped lexicon, on lexicons 4 and 16 times its size made of copies of it
// with a character put before every word of a copy (so that every entry is a word of its own, as
// in a larger lexicon), and on the words file repeated 16 times as it is (its lines the same
// again).
//
// Usage: rhymes-bench [--shipped-only] YAYUN WORDS DATA_TXT [PEER_YAYUN]
//   --shipped-only  the shipped lexicon alone, in a few minutes where the copies take most of an
//               hour on a shared machine: the queries' and one process's figures
//   YAYUN       the built program
//   WORDS       the shipped words.txt as the build lays it out, its compiled form beside it;
//               when it does not exist, a generated lexicon of the same size made from
//               DATA_TXT (the shipped rhyme table) stands in for it
//   DATA_TXT    the shipped data/data.txt
//   PEER_YAYUN  optionally, another yayun (an older build) timed on the same files
// compile-lexicon is timed as the build runs it, from beside YAYUN, and from beside PEER_YAYUN
// where there is one: each lexicon above, and one line repeated 100,000 times.

#include "process.h"
#include "splitmix64.h"
#include "statistics.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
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
constexpr std::size_t kDefaultLimit = 60;  // what yayun shows on a terminal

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

rhymes::Lexicon loadOrExit(const fs::path& words, const rhymes::Lexicon::LoadOptions& options)
{
    auto loaded = rhymes::Lexicon::load(words.string(), options);
    if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded)) {
        std::fprintf(stderr, "rhymes-bench: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
        std::exit(1);
    }
    return std::get<rhymes::Lexicon>(std::move(loaded));
}

// The words file's lines with a character put before each word: another lexicon of as many
// words, ending as the first does. The characters are the most frequent ones with one reading.
std::string prefixedCopy(const std::string& content, const std::string& character, const std::string& syllable)
{
    std::string out;
    out.reserve(content.size() + content.size() / 4);
    std::istringstream lines(content);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        out += character + line.substr(0, tab + 1) + syllable + " " + line.substr(tab + 1) + "\n";
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> prefixCharacters(const rhymes::Lexicon& lexicon, std::size_t wanted)
{
    std::vector<const rhymes::Entry*> single;
    for (const rhymes::Entry& entry : lexicon.entries())
        if (entry.syllables.size() == 1 && rhymes::utf8::length(entry.text) == 1
            && lexicon.readingsOf(entry.text).size() == 1)
            single.push_back(&entry);
    std::stable_sort(single.begin(), single.end(),
                     [](const rhymes::Entry* a, const rhymes::Entry* b) { return a->count > b->count; });
    std::vector<std::pair<std::string, std::string>> out;
    for (std::size_t i = 0; i < single.size() && out.size() < wanted; ++i)
        out.emplace_back(single[i]->text, single[i]->syllables.front().numbered());
    return out;
}

// A few hundred inputs: entries of one to four syllables picked at random, every second one
// given in pinyin rather than characters. Taken from the shipped lexicon, they are in every copy.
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

struct Run {
    double milliseconds = 0;
    double peakMiB = 0;
};

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// One process, its output thrown away, timed from fork to exit, with its peak resident memory.
// A child's peak counts the memory of the process it was forked from, so the fork is made by a
// small process of its own (this program started again with --spawn), not by this large one.
Run runProcess(const std::vector<std::string>& arguments, const std::string& cacheHome)
{
    std::string command = quoted(fs::read_symlink("/proc/self/exe").string()) + " --spawn " + quoted(cacheHome);
    for (const std::string& argument : arguments)
        command += " " + quoted(argument);
    Run run{-1, 0};
    if (std::FILE* spawner = popen(command.c_str(), "r")) {
        if (std::fscanf(spawner, "%lf %lf", &run.milliseconds, &run.peakMiB) != 2)
            run.milliseconds = -1;
        pclose(spawner);
    }
    if (run.milliseconds < 0) {
        std::fprintf(stderr, "rhymes-bench: %s failed\n", arguments[0].c_str());
        std::exit(1);
    }
    return run;
}

struct Process {
    double median = 0, peakMiB = 0;
};

// `yayun --lexicon WORDS --json 光明`, every match (no limit), or the first `limit` words.
Process timeProcess(const fs::path& yayun, const fs::path& words, const std::string& cacheHome, int runs,
                    int limit = 0)
{
    std::vector<std::string> arguments = {yayun.string(), "--lexicon", words.string(), "--json", "光明"};
    if (limit > 0)
        arguments.insert(arguments.end() - 1, {"--limit", std::to_string(limit)});
    runProcess(arguments, cacheHome);  // brings the program's pages in, and compiles where it can
    std::vector<double> times;
    Process process;
    for (int i = 0; i < runs; ++i) {
        const Run run = runProcess(arguments, cacheHome);
        times.push_back(run.milliseconds);
        process.peakMiB = std::max(process.peakMiB, run.peakMiB);
    }
    process.median = median(times);
    return process;
}

// `compile-lexicon WORDS OUT`, as the build runs it: the whole process's time and peak memory.
Process timeCompile(const fs::path& tool, const fs::path& words, const fs::path& work, int runs)
{
    std::vector<double> times;
    Process process;
    for (int i = 0; i < runs; ++i) {
        const Run run = runProcess({tool.string(), words.string(), (work / "tool.compiled").string()}, work.string());
        times.push_back(run.milliseconds);
        process.peakMiB = std::max(process.peakMiB, run.peakMiB);
    }
    process.median = median(times);
    return process;
}

struct Figures {
    std::size_t entries = 0;
    Process compiled, text, peer, limited;
    Process compileTool, peerCompileTool;
    double wordsMiB = 0;
    double loadCompiled = 0, loadText = 0, compile = 0;
    double loadBooks = -1;  // -1: no rhyme books beside the words file (the copies)
    double limitedP99 = 0, limitedMedian = 0;
    double unlimitedP99 = -1, unlimitedMedian = -1;  // -1: not measured
    double nearP99 = 0, nearMedian = 0;                // --near with the default limit
    // The default limit in the orders other than the modern schemes' own (lyrics): everyday,
    // whose lists are best first, and poetry, which reads every candidate as lyrics does.
    double everydayP99 = 0, everydayMedian = 0, poetryP99 = 0, poetryMedian = 0;
};

template <typename Action>
double medianTime(int runs, Action&& action)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const Clock::time_point start = Clock::now();
        action();
        times.push_back(milliseconds(Clock::now() - start));
    }
    return median(times);
}

// compiled: the words file as programs use it (its compiled form beside it or in cacheHome);
// text: a copy with no compiled form and a cache that cannot be written, read as text each time.
Figures measure(const fs::path& compiled, const fs::path& text, const fs::path& work, const fs::path& yayun,
                const fs::path& peerYayun, const std::vector<std::string>& inputs, int runs, bool unlimited,
                const fs::path& compileTool, const fs::path& peerCompile)
{
    Figures figures;
    const std::string cacheHome = (work / "cache").string();
    const std::string noCache = (work / "not-a-folder" / "cache").string();

    rhymes::Lexicon::LoadOptions textOptions;
    textOptions.cacheFolder = std::string();
    figures.loadText = medianTime(runs, [&] { loadOrExit(text, textOptions); });
    figures.compile = medianTime(std::max(1, runs / 2), [&] {
        rhymes::Lexicon::LoadOptions options;
        options.cacheFolder = (work / "compile-cache").string();
        fs::remove_all(work / "compile-cache");
        loadOrExit(text, options);
    });
    rhymes::Lexicon::LoadOptions compiledOptions;
    compiledOptions.cacheFolder = (fs::path(cacheHome) / "lirandel").string();
    loadOrExit(compiled, compiledOptions);  // compiled into the cache, if it was not beside
    // What was proved of a compiled form is remembered once it is two seconds old: every later
    // start finds it so, while the starts just after a compile prove the file again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    loadOrExit(compiled, compiledOptions);
    figures.loadCompiled = medianTime(runs, [&] { loadOrExit(compiled, compiledOptions); });

    // Both rhyme books, as every start of a program loads them beside the words file.
    if (fs::exists(rhymes::rhymeBookPath(compiled.string(), rhymes::Scheme::Pingshui)))
        figures.loadBooks = medianTime(runs, [&] {
            auto books = rhymes::loadRhymeBooks(compiled.string());
            if (const auto* error = std::get_if<rhymes::LexiconError>(&books)) {
                std::fprintf(stderr, "rhymes-bench: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
                std::exit(1);
            }
        });

    const rhymes::Lexicon lexicon = loadOrExit(compiled, compiledOptions);
    figures.entries = lexicon.size();
    // Each input under each scheme of finals (the copies have no rhyme books beside them), the
    // time of every answer.
    const auto queryTimes = [&](std::size_t limit, bool near, std::optional<rhymes::Order> order = std::nullopt) {
        std::vector<double> times;
        for (const std::string& input : inputs)
            for (const rhymes::Scheme scheme : rhymes::allSchemes()) {
                if (rhymes::isClassical(scheme))
                    continue;
                rhymes::Query query;
                query.scheme = scheme;
                query.limit = limit;
                query.near = near;
                query.order = order;
                const Clock::time_point start = Clock::now();
                const rhymes::Answer answer = rhymes::answer(lexicon, input, query);
                times.push_back(milliseconds(Clock::now() - start));
                if (answer.readings.empty()) {
                    std::fprintf(stderr, "rhymes-bench: no reading for %s\n", input.c_str());
                    std::exit(1);
                }
            }
        return times;
    };
    std::vector<double> times = queryTimes(kDefaultLimit, false);
    figures.limitedP99 = percentile(times, 0.99);
    figures.limitedMedian = median(times);
    // Without a limit a query builds every match, tens of thousands on the copies: timed on
    // the shipped lexicon and its stand-in only, where the target is.
    if (unlimited) {
        times = queryTimes(0, false);
        figures.unlimitedP99 = percentile(times, 0.99);
        figures.unlimitedMedian = median(times);
    }
    // Near rhymes look at every candidate of the input's groups and the ones near them.
    times = queryTimes(kDefaultLimit, true);
    figures.nearP99 = percentile(times, 0.99);
    figures.nearMedian = median(times);
    times = queryTimes(kDefaultLimit, false, rhymes::Order::Everyday);
    figures.everydayP99 = percentile(times, 0.99);
    figures.everydayMedian = median(times);
    times = queryTimes(kDefaultLimit, false, rhymes::Order::Poetry);
    figures.poetryP99 = percentile(times, 0.99);
    figures.poetryMedian = median(times);

    fs::create_directories(work);
    std::ofstream(work / "not-a-folder") << "a file, so that the cache under it cannot be made\n";
    figures.compiled = timeProcess(yayun, compiled, cacheHome, runs);
    figures.limited = timeProcess(yayun, compiled, cacheHome, runs, static_cast<int>(kDefaultLimit));
    figures.text = timeProcess(yayun, text, noCache, runs);
    if (!peerYayun.empty())
        figures.peer = timeProcess(peerYayun, text, noCache, runs);
    figures.wordsMiB = static_cast<double>(fs::file_size(text)) / (1 << 20);
    figures.compileTool = timeCompile(compileTool, text, work, std::max(1, runs / 2));
    if (!peerCompile.empty())
        figures.peerCompileTool = timeCompile(peerCompile, text, work, std::max(1, runs / 2));
    return figures;
}

const char* verdict(double value, double target)
{
    return value <= target ? "PASS" : "MISS";
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && std::string(argv[1]) == "--spawn") {
        const ProcessCost run = runQuietly(std::vector<std::string>(argv + 3, argv + argc), {{"XDG_CACHE_HOME", argv[2]}});
        std::printf("%f %f\n", run.wall, run.peakMiB);
        return run.wall < 0 ? 1 : 0;
    }
    const bool shippedOnly = argc > 1 && std::string(argv[1]) == "--shipped-only";
    if (shippedOnly) {
        --argc;
        ++argv;
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: rhymes-bench [--shipped-only] YAYUN WORDS DATA_TXT [PEER_YAYUN]\n");
        return 64;
    }
    const fs::path yayun = argv[1], words = argv[2], dataTxt = argv[3];
    const fs::path peerYayun = argc == 5 ? fs::path(argv[4]) : fs::path();
    const fs::path compileTool = yayun.parent_path() / "compile-lexicon";
    const fs::path peerCompile = !peerYayun.empty() && fs::exists(peerYayun.parent_path() / "compile-lexicon")
        ? peerYayun.parent_path() / "compile-lexicon"
        : fs::path();
    const fs::path work = fs::temp_directory_path() / ("lirandel-rhymes-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(work);

    const bool shipped = fs::exists(words);
    const std::string content = shipped ? readAll(words) : generatedLexicon(dataTxt);
    // The sizes, then the words file repeated as it is (a negative multiple).
    const int multiples[] = {1, 4, 16, -16};
    const int runs[] = {11, 7, 5, 5};
    std::vector<fs::path> texts;
    rhymes::Lexicon::LoadOptions noCache;
    noCache.cacheFolder = std::string();
    {
        const fs::path first = work / "x1" / "words.txt";
        fs::create_directories(first.parent_path());
        std::ofstream(first, std::ios::binary) << content;
    }
    const rhymes::Lexicon shippedLexicon = loadOrExit(work / "x1" / "words.txt", noCache);
    const std::vector<std::string> inputs = queryInputs(shippedLexicon);
    const auto prefixes = prefixCharacters(shippedLexicon, 63);
    for (const int times : multiples) {
        if (shippedOnly && times != 1)
            break;
        const fs::path folder = work / (times > 0 ? "x" + std::to_string(times) : "same-x" + std::to_string(-times));
        fs::create_directories(folder);
        std::ofstream out(folder / "words.txt", std::ios::binary);
        for (int i = 0; i < std::abs(times); ++i) {
            if (times < 0 || i == 0)
                out << content;
            else
                out << prefixedCopy(content, prefixes[static_cast<std::size_t>(i - 1) % prefixes.size()].first,
                                    prefixes[static_cast<std::size_t>(i - 1) % prefixes.size()].second);
        }
        texts.push_back(folder / "words.txt");
    }

    std::vector<Figures> figures;
    for (std::size_t i = 0; i < (shippedOnly ? 1 : std::size(multiples)); ++i) {
        // The shipped file is used where the build put it, with its compiled form beside it.
        const fs::path compiled = i == 0 && shipped ? words : texts[i];
        figures.push_back(measure(compiled, texts[i], texts[i].parent_path(), yayun, peerYayun, inputs, runs[i], i < 2,
                                  compileTool, peerCompile));
        std::fprintf(stderr, "rhymes-bench: %sx%d measured\n", multiples[i] < 0 ? "same " : "", std::abs(multiples[i]));
    }
    // The worst case of repeated lines: one line, over and over, all merged into one entry.
    const fs::path repeated = work / "repeated" / "words.txt";
    fs::create_directories(repeated.parent_path());
    {
        std::ofstream out(repeated, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << "光明\tguang1 ming2\t500\n";
    }
    const Process repeatedCompile = timeCompile(compileTool, repeated, repeated.parent_path(), 3);
    const Process repeatedPeer = peerCompile.empty() ? Process{} : timeCompile(peerCompile, repeated, repeated.parent_path(), 1);
    const double repeatedMiB = static_cast<double>(fs::file_size(repeated)) / (1 << 20);
    fs::remove_all(work);

    // The machine is often shared: its load says how far the wall-clock figures are to be trusted.
    std::string load = readAll("/proc/loadavg");
    load = load.substr(0, load.find(' '));
    std::printf("\nRhyme engine benchmark: %s, %zu entries; %u cores, load average %s\n",
                shipped ? words.string().c_str() : "a generated lexicon (words.txt not found)", figures[0].entries,
                std::thread::hardware_concurrency(), load.empty() ? "unknown" : load.c_str());
    std::printf("compiled: the compiled form beside words.txt (x1) or in the cache (copies); text: the words file\n"
                "read as text on every load, the cache unwritable%s\n",
                peerYayun.empty() ? "" : "; peer: PEER_YAYUN on the text");
    std::printf("queries: %zu a case (one to four syllables, characters and pinyin, the four schemes of finals)\n\n",
                inputs.size() * 4);

    std::printf("x4, x16: copies with a character before each word; same x16: the file repeated as it is\n\n");
    std::printf("%-34s %9s %9s %9s %9s   %s\n", "case", "x1", "x4", "x16", "same x16", "verdicts, against");
    // Targets by column, 0 for none: the shipped lexicon's, and the x16 ones' where the answer
    // is the same size; x4 shows the growth. Printing every match of the x16 copies prints 16
    // times as much, so there the default answer (--limit 60) is held to the x16 targets.
    using Targets = std::array<double, 4>;
    const auto row = [&figures](const char* name, auto value, const Targets& targets, const char* format) {
        std::printf("%-34s", name);
        for (const Figures& f : figures) {
            const double shown = value(f);
            if (shown < 0)
                std::printf(" %9s", "-");
            else
                std::printf(format, shown);
        }
        if (std::all_of(targets.begin(), targets.end(), [](double target) { return target == 0; })) {
            std::printf("\n");
            return;
        }
        std::string against;
        std::printf("   ");
        for (std::size_t i = 0; i < figures.size(); ++i) {
            char limit[32];
            std::snprintf(limit, sizeof limit, "%g", targets[i]);
            against += std::string(against.empty() ? "" : " / ") + (targets[i] > 0 ? limit : "-");
            std::printf("%s ", targets[i] > 0 ? verdict(value(figures[i]), targets[i]) : "-   ");
        }
        std::printf(" (<= %s)\n", against.c_str());
    };
    const Targets none{};
    row("yayun --json 光明, median ms", [](const Figures& f) { return f.compiled.median; }, {10, 0, 0, 15}, " %9.1f");
    row("  text, median ms", [](const Figures& f) { return f.text.median; }, none, " %9.1f");
    if (!peerYayun.empty())
        row("  peer, median ms", [](const Figures& f) { return f.peer.median; }, none, " %9.1f");
    row("  --limit 60, median ms", [](const Figures& f) { return f.limited.median; }, {10, 0, 15, 15}, " %9.1f");
    row("yayun --json 光明, peak MiB", [](const Figures& f) { return f.compiled.peakMiB; }, {0, 0, 0, 12}, " %9.1f");
    row("  --limit 60, peak MiB", [](const Figures& f) { return f.limited.peakMiB; }, {0, 0, 12, 12}, " %9.1f");
    row("  text, peak MiB", [](const Figures& f) { return f.text.peakMiB; }, none, " %9.1f");
    if (!peerYayun.empty())
        row("  peer, peak MiB", [](const Figures& f) { return f.peer.peakMiB; }, none, " %9.1f");
    row("query, limit 60, p99 ms", [](const Figures& f) { return f.limitedP99; }, {1, 0, 1, 1}, " %9.3f");
    row("query, limit 60, median ms", [](const Figures& f) { return f.limitedMedian; }, none, " %9.3f");
    row("query, no limit, p99 ms", [](const Figures& f) { return f.unlimitedP99; }, {5, 0, 0, 0}, " %9.3f");
    row("query, no limit, median ms", [](const Figures& f) { return f.unlimitedMedian; }, none, " %9.3f");
    row("query, --near, limit 60, p99 ms", [](const Figures& f) { return f.nearP99; }, none, " %9.3f");
    row("query, --near, limit 60, median ms", [](const Figures& f) { return f.nearMedian; }, none, " %9.3f");
    row("query, everyday, limit 60, p99 ms", [](const Figures& f) { return f.everydayP99; }, none, " %9.3f");
    row("query, everyday, limit 60, median ms", [](const Figures& f) { return f.everydayMedian; }, none, " %9.3f");
    row("query, poetry, limit 60, p99 ms", [](const Figures& f) { return f.poetryP99; }, none, " %9.3f");
    row("query, poetry, limit 60, median ms", [](const Figures& f) { return f.poetryMedian; }, none, " %9.3f");
    row("load, compiled, median ms", [](const Figures& f) { return f.loadCompiled; }, none, " %9.2f");
    row("load, text, median ms", [](const Figures& f) { return f.loadText; }, none, " %9.1f");
    row("load, both rhyme books, median ms", [](const Figures& f) { return f.loadBooks; }, none, " %9.2f");
    row("compile (text + write), median ms", [](const Figures& f) { return f.compile; }, none, " %9.1f");
    row("compile-lexicon, median ms", [](const Figures& f) { return f.compileTool.median; }, none, " %9.1f");
    if (!peerCompile.empty())
        row("  peer, median ms", [](const Figures& f) { return f.peerCompileTool.median; }, none, " %9.1f");
    row("compile-lexicon, peak MiB", [](const Figures& f) { return f.compileTool.peakMiB; }, none, " %9.1f");
    // About three times the words file at most: its tables, and a few numbers an entry more.
    row("  peak / words file", [](const Figures& f) { return f.compileTool.peakMiB / f.wordsMiB; },
        {3.5, 3.5, 3.5, 3.5}, " %9.2f");
    if (!peerCompile.empty()) {
        row("  peer, peak MiB", [](const Figures& f) { return f.peerCompileTool.peakMiB; }, none, " %9.1f");
        row("  peer, peak / words file", [](const Figures& f) { return f.peerCompileTool.peakMiB / f.wordsMiB; }, none,
            " %9.2f");
    }

    if (shippedOnly)
        return 0;
    std::printf("\ngrowth x1 -> x4 -> x16:  process compiled x%.1f / x%.1f, text x%.1f / x%.1f; "
                "query limit 60 p99 x%.1f / x%.1f; compile x%.1f / x%.1f\n",
                figures[1].compiled.median / figures[0].compiled.median,
                figures[2].compiled.median / figures[0].compiled.median,
                figures[1].text.median / figures[0].text.median, figures[2].text.median / figures[0].text.median,
                figures[1].limitedP99 / figures[0].limitedP99, figures[2].limitedP99 / figures[0].limitedP99,
                figures[1].compile / figures[0].compile, figures[2].compile / figures[0].compile);
    std::printf("one line repeated 100,000 times (%.1f MiB): compile-lexicon %.1f ms, peak %.1f MiB", repeatedMiB,
                repeatedCompile.median, repeatedCompile.peakMiB);
    if (!peerCompile.empty())
        std::printf("; peer %.1f ms, peak %.1f MiB", repeatedPeer.median, repeatedPeer.peakMiB);
    std::printf("\n");
    return 0;
}
