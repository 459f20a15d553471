// How fast 词 are checked against the 词谱, and what the check finds, on the 宋词 of chinese-poetry
// (songci-text.py writes them as text) with the shipped lexicon, rhyme books and tunes:
//
// - all 宋词 checked as 词 with the tune found from the text, one pass in this process, against the
//   checker's free form (each line's rhyme chain) over the same texts as the named peer;
// - one 100-character 词 checked as a keystroke in the window would (suggestions on), against the
//   same text as free form;
// - the share whose 句 fit a form of the tune their title names, the share whose tune the text
//   alone finds, and for ten famous tunes how many are reported with a fault.
//
// Usage: tunes-bench SONGCI_TEXT [--show N | --batch]   (N: print the faults of the first N 词
// with a fault of each famous tune; --batch: the timing of all 宋词 alone)

#include "statistics.h"

#include "verse/check.h"
#include "verse/text.h"
#include "verse/tunes.h"
#include "verse/tuneshape.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

struct Ci {
    std::string title;
    std::string text;
};

std::vector<Ci> readSongci(const char* path)
{
    std::ifstream in(path);
    std::vector<Ci> all;
    std::string line;
    Ci current;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (inBlock)
                all.push_back(std::move(current));
            current = Ci();
            inBlock = false;
        } else if (!inBlock) {
            current.title = line;
            inBlock = true;
        } else {
            current.text += line + "\n";
        }
    }
    if (inBlock)
        all.push_back(std::move(current));
    return all;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's processor time: on a machine others share, the wall clock counts their work too.
double cpuSecondsSince(std::clock_t start)
{
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

template <typename T>
T loaded(std::variant<T, rhymes::LexiconError>&& result)
{
    if (const auto* error = std::get_if<rhymes::LexiconError>(&result)) {
        std::fprintf(stderr, "tunes-bench: %s:%d: %s\n", error->file.c_str(), error->line, error->reason.c_str());
        std::exit(1);
    }
    return std::move(std::get<T>(result));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tunes-bench SONGCI_TEXT [--show N | --batch]\n");
        return 64;
    }
    const int show = argc >= 4 && std::string(argv[2]) == "--show" ? std::atoi(argv[3]) : 0;
    const bool batchOnly = argc >= 3 && std::string(argv[2]) == "--batch";
    const std::vector<Ci> songci = readSongci(argv[1]);
    if (songci.empty()) {
        std::fprintf(stderr, "tunes-bench: no 词 in %s\n", argv[1]);
        return 1;
    }
    const rhymes::Lexicon lexicon = loaded(rhymes::Lexicon::load(SHIPPED_LEXICON));
    const rhymes::RhymeBooks books = loaded(rhymes::loadRhymeBooks(SHIPPED_LEXICON));
    const verse::TuneBook tunes = loaded(verse::TuneBook::load(verse::tuneBookPath(SHIPPED_LEXICON)));
    const verse::Checker checker(lexicon, books);

    verse::CheckOptions asCi;
    asCi.form = verse::FormChoice::Ci;
    asCi.tunes = &tunes;
    asCi.suggestions = 0;
    verse::CheckOptions asFree;
    asFree.form = verse::FormChoice::Free;
    asFree.suggestions = 0;

    // All of them, three runs each, the two kinds taking turns.
    std::vector<double> ciRuns, freeRuns, ciCpu, freeCpu;
    std::vector<std::string> foundTune(songci.size());
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpu = std::clock();
        for (std::size_t i = 0; i < songci.size(); ++i) {
            const verse::Report report = checker.check(songci[i].text, asCi);
            if (run == 0)
                foundTune[i] = report.tune.form > 0 ? report.tune.name : std::string();
        }
        ciRuns.push_back(secondsSince(start));
        ciCpu.push_back(cpuSecondsSince(cpu));
        start = std::chrono::steady_clock::now();
        cpu = std::clock();
        for (const Ci& ci : songci)
            checker.check(ci.text, asFree);
        freeRuns.push_back(secondsSince(start));
        freeCpu.push_back(cpuSecondsSince(cpu));
    }
    std::printf("%zu 宋词, one process, tune found from the text, no suggestions (wall clock; processor time):\n",
                songci.size());
    std::printf("  as 词:            median %.3f s (runs %.3f %.3f %.3f); %.3f s (runs %.3f %.3f %.3f)\n", median(ciRuns),
                ciRuns[0], ciRuns[1], ciRuns[2], median(ciCpu), ciCpu[0], ciCpu[1], ciCpu[2]);
    std::printf("  as free form:     median %.3f s (runs %.3f %.3f %.3f); %.3f s (runs %.3f %.3f %.3f) [peer]\n",
                median(freeRuns), freeRuns[0], freeRuns[1], freeRuns[2], median(freeCpu), freeCpu[0], freeCpu[1],
                freeCpu[2]);
    std::printf("  ratio 词 / free:   %.2f; %.2f\n", median(ciRuns) / median(freeRuns), median(ciCpu) / median(freeCpu));
    if (batchOnly)
        return 0;

    // A keystroke: 苏轼's 念奴娇, 100 characters, with suggestions, as the pane checks it.
    const std::string niannujiao =
        "大江东去，浪淘尽，千古风流人物。故垒西边，人道是，三国周郎赤壁。乱石穿空，惊涛拍岸，卷起千堆雪。江山如画，一时多少豪杰。\n"
        "遥想公瑾当年，小乔初嫁了，雄姿英发。羽扇纶巾，谈笑间，樯橹灰飞烟灭。故国神游，多情应笑我，早生华发。人生如梦，一尊还酹江月。";
    verse::CheckOptions keystroke = asCi;
    keystroke.suggestions = 20;
    verse::CheckOptions keystrokeFree = asFree;
    keystrokeFree.suggestions = 20;
    std::vector<double> ciKeys, freeKeys;
    for (int run = 0; run < 30; ++run) {
        auto start = std::chrono::steady_clock::now();
        checker.check(niannujiao, keystroke);
        ciKeys.push_back(secondsSince(start) * 1000);
        start = std::chrono::steady_clock::now();
        checker.check(niannujiao, keystrokeFree);
        freeKeys.push_back(secondsSince(start) * 1000);
    }
    // The checker keeps the suggestions it made from check to check: the first run makes them.
    std::printf("a 100-character 词 (念奴娇) with suggestions, 30 runs:\n");
    std::printf("  as 词:            median %.2f ms, p95 %.2f ms, first %.2f ms\n", median(ciKeys), percentile(ciKeys, 0.95),
                ciKeys.front());
    std::printf("  as free form:     median %.2f ms, p95 %.2f ms, first %.2f ms [peer]\n", median(freeKeys),
                percentile(freeKeys, 0.95), freeKeys.front());

    // The shares: named (the title names a tune), fitting (its 句 fit a form of that tune), found
    // (the text alone finds that tune).
    std::size_t named = 0, fitting = 0, found = 0, foundOfFitting = 0;
    for (std::size_t i = 0; i < songci.size(); ++i) {
        const verse::Tune* tune = tunes.namedIn(songci[i].title);
        if (!tune)
            continue;
        ++named;
        std::vector<std::size_t> lengths;
        for (const verse::TextLine& line : verse::splitVerse(songci[i].text))
            lengths.push_back(line.characters.size());
        bool fits = false;
        for (const verse::TuneForm& form : tune->forms)
            fits = fits || verse::fitShape(lengths, form).has_value();
        fitting += fits;
        found += foundTune[i] == tune->name();
        foundOfFitting += fits && foundTune[i] == tune->name();
    }
    const double total = static_cast<double>(songci.size());
    std::printf("of %zu 宋词: %zu (%.4f) name a tune of the 词谱, %zu (%.4f) fit a form of it by their 句, "
                "%zu (%.4f) have it found from the text alone (%.4f of those that fit)\n",
                songci.size(), named, static_cast<double>(named) / total, fitting, static_cast<double>(fitting) / total,
                found, static_cast<double>(found) / total,
                fitting ? static_cast<double>(foundOfFitting) / static_cast<double>(fitting) : 0.0);

    // Ten famous tunes, each 词 checked against the tune its title names.
    const char* famous[] = {"浣溪沙", "水调歌头", "念奴娇", "满江红", "菩萨蛮", "西江月", "鹧鸪天", "临江仙", "蝶恋花", "沁园春"};
    std::printf("ten famous tunes, checked against the tune the title names (词林正韵):\n");
    for (const char* name : famous) {
        const verse::Tune* tune = tunes.find(name).front();
        verse::CheckOptions options = asCi;
        options.tune = tune;
        std::size_t count = 0, withFault = 0, fitsNone = 0, shown = 0;
        std::map<std::string, std::size_t> kinds;
        for (const Ci& ci : songci) {
            if (tunes.namedIn(ci.title) != tune)
                continue;
            ++count;
            const verse::Report report = checker.check(ci.text, options);
            fitsNone += report.tune.form == 0;
            bool faulty = false;
            for (const verse::Finding& fault : report.faults)
                if (verse::isFault(fault.kind)) {
                    faulty = true;
                    ++kinds[std::string(verse::kindName(fault.kind))];
                }
            withFault += faulty;
            if (faulty && static_cast<int>(shown) < show) {
                ++shown;
                std::printf("    %s form %d: %s", name, report.tune.form, ci.text.c_str());
                for (const verse::Finding& fault : report.faults)
                    std::printf("      line %d:%d %s\n", fault.line, fault.position, fault.message.c_str());
            }
        }
        std::string kindText;
        for (const auto& [kind, n] : kinds)
            kindText += " " + kind + " " + std::to_string(n);
        std::printf("  %s: %zu 词, %zu with a fault (%zu fitting no form); faults:%s\n", name, count, withFault, fitsNone,
                    kindText.c_str());
    }
    return 0;
}
