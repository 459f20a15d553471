// Times the poem checker: every poem of 全唐诗 checked in this one process, and one 8-line poem
// checked by a whole `yayun --check` process against a plain `yayun 光` lookup process (the
// peer), both measured in this run. With --list it prints, instead of timing, each regulated
// poem reported with a fault and its faults, for reading them.
//
// Usage: check-bench YAYUN WORDS POEMS [--list]
//   YAYUN  the built program
//   WORDS  the shipped words.txt as the build lays it out, the rhyme books beside it
//   POEMS  poems as extract-poems.py writes them: a form feed line after each, '#' lines are
//          titles

#include "process.h"
#include "statistics.h"

#include "verse/check.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kProcessRuns = 21;
constexpr int kCorpusRuns = 3;

const char* const kDengGao = "风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n"
                             "万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。\n";

struct Poem {
    std::string title;
    std::string text;
};

std::vector<Poem> readPoems(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<Poem> poems;
    Poem poem;
    std::string line;
    while (std::getline(in, line)) {
        if (line == "\f") {
            poems.push_back(std::move(poem));
            poem = Poem();
        } else if (!line.empty() && line[0] == '#') {
            poem.title = line.substr(1);
        } else {
            poem.text += line + "\n";
        }
    }
    return poems;
}

// The median wall and processor times of kProcessRuns runs.
ProcessCost medianProcess(const std::vector<std::string>& arguments)
{
    runQuietly(arguments);  // brings the program's and the lexicon's pages in
    std::vector<double> walls, processors;
    for (int i = 0; i < kProcessRuns; ++i) {
        const ProcessCost time = runQuietly(arguments);
        if (time.wall < 0) {
            std::fprintf(stderr, "check-bench: %s failed\n", arguments[0].c_str());
            std::exit(1);
        }
        walls.push_back(time.wall);
        processors.push_back(time.processor);
    }
    return {median(walls), median(processors), 0};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: check-bench YAYUN WORDS POEMS [--list]\n");
        return 64;
    }
    const std::string yayun = argv[1], words = argv[2];
    const bool list = argc > 4 && std::string(argv[4]) == "--list";
    const std::vector<Poem> poems = readPoems(argv[3]);
    if (poems.empty()) {
        std::fprintf(stderr, "check-bench: no poems in %s\n", argv[3]);
        return 66;
    }

    // The processes first, forked from this process while it is still small.
    if (!list) {
        const fs::path poemFile = fs::temp_directory_path() / ("check-bench-" + std::to_string(getpid()) + ".txt");
        std::ofstream(poemFile, std::ios::binary) << kDengGao;
        const ProcessCost check = medianProcess({yayun, "--lexicon", words, "--check", poemFile.string()});
        const ProcessCost lookup = medianProcess({yayun, "--lexicon", words, "光"});
        fs::remove(poemFile);
        std::printf("%-40s %10s %14s\n", "process (median of 21)", "wall ms", "processor ms");
        std::printf("%-40s %10.2f %14.2f\n", "yayun --check 登高 (8 lines, 平水韵)", check.wall, check.processor);
        std::printf("%-40s %10.2f %14.2f\n", "yayun 光 (the peer)", lookup.wall, lookup.processor);
        std::printf("ratio %.2f (wall), %.2f (processor); target: --check within 10 ms\n\n", check.wall / lookup.wall,
                    check.processor / lookup.processor);
    }

    auto loaded = rhymes::Lexicon::load(words);
    auto books = rhymes::loadRhymeBooks(words);
    if (std::holds_alternative<rhymes::LexiconError>(loaded) || std::holds_alternative<rhymes::LexiconError>(books)) {
        std::fprintf(stderr, "check-bench: cannot load %s and the rhyme books beside it\n", words.c_str());
        return 66;
    }
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);
    const rhymes::RhymeBooks& rhymeBooks = std::get<rhymes::RhymeBooks>(books);
    const verse::Checker checker(lexicon, rhymeBooks);

    if (list) {
        std::map<std::string, int> kinds;
        std::size_t regulated = 0, withFaults = 0;
        for (const Poem& poem : poems) {
            const verse::Report report = checker.check(poem.text, verse::CheckOptions{rhymes::Scheme::Pingshui, verse::FormChoice::Auto, 0});
            regulated += report.form != "free";
            withFaults += !report.faults.empty();
            for (const verse::Finding& fault : report.faults)
                ++kinds[std::string(verse::kindName(fault.kind))];
            if (report.form != "free" && report.faults.empty())
                continue;
            std::printf("#%s  -> %s %s\n%s", poem.title.c_str(), report.form.c_str(), report.base.c_str(), poem.text.c_str());
            for (const verse::Finding& fault : report.faults)
                std::printf("  %d:%d %s %s\n", fault.line, fault.position, std::string(verse::kindName(fault.kind)).c_str(),
                            fault.message.c_str());
            std::printf("\n");
        }
        std::printf("%zu poems: %zu read as regulated verse, %zu as free; %zu with a fault:\n", poems.size(), regulated,
                    poems.size() - regulated, withFaults);
        for (const auto& [kind, count] : kinds)
            std::printf("  %-18s %d\n", kind.c_str(), count);
        return 0;
    }

    // The whole corpus, with and without suggestions: they cost a search each fault.
    std::map<std::string, int> kinds;
    std::size_t regulated = 0, withFaults = 0, characters = 0;
    for (const std::size_t suggestions : {std::size_t(0), std::size_t(20)}) {
        std::vector<double> times, processor;
        for (int run = 0; run < kCorpusRuns; ++run) {
            const Clock::time_point start = Clock::now();
            const std::clock_t cpuStart = std::clock();
            for (const Poem& poem : poems) {
                const verse::Report report = checker.check(poem.text, verse::CheckOptions{rhymes::Scheme::Pingshui, verse::FormChoice::Auto, suggestions});
                if (run == 0 && suggestions == 0) {
                    for (const verse::Line& line : report.lines)
                        characters += line.marks.size();
                    if (report.form != "free") {
                        ++regulated;
                        withFaults += !report.faults.empty();
                        for (const verse::Finding& fault : report.faults)
                            ++kinds[std::string(verse::kindName(fault.kind))];
                    }
                }
            }
            times.push_back(milliseconds(Clock::now() - start) / 1000);
            processor.push_back(static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
        }
        // The first run fills the checker's memo; the machine may be shared, so the processor
        // time is given beside the wall time.
        std::printf("%zu poems checked in one process, %2zu suggestions a fault: %.2f s wall, %.2f s processor "
                    "(median of %d; first run %.2f s wall)\n",
                    poems.size(), suggestions, median(times), median(processor), kCorpusRuns, times.front());
    }
    std::printf("target: the whole 全唐诗 within 2 s\n\n");
    std::printf("%zu Han characters; %zu poems read as regulated verse, %zu of them with a fault:\n", characters,
                regulated, withFaults);
    for (const auto& [kind, count] : kinds)
        std::printf("  %-18s %d\n", kind.c_str(), count);
    return 0;
}
