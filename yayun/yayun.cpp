// yayun: lists the words of the lexicon that rhyme with each WORD.

#include "checkoutput.h"
#include "exitstatus.h"
#include "options.h"
#include "output.h"
#include "platform.h"
#include "tunepage.h"

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/line.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"
#include "verse/check.h"
#include "verse/tunes.h"

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

// Shown on a terminal unless --limit says otherwise: a screenful or two of the best matches.
constexpr std::size_t kTerminalLimit = 60;

// A message may quote a WORD or a file name: what they hold is shown, never done by the terminal.
void complain(const std::string& message)
{
    yayun::platform::writeText(stderr, "yayun: " + yayun::withoutControls(message) + "\n");
}

// Why a WORD has no reading, or empty if it has one.
std::string problemOf(const rhymes::Answer& answer, const std::string& lexicon, rhymes::Scheme scheme)
{
    switch (answer.problem) {
    case rhymes::Problem::None:
        return {};
    case rhymes::Problem::ToneTwice:
        return answer.input + ": the tone is given twice, by a mark and a digit (write guāng or guang1)";
    case rhymes::Problem::NeedsCharacters:
        return answer.input + ": " + std::string(rhymes::schemeDisplayName(scheme))
            + " groups characters, not sounds: give the WORD in characters";
    case rhymes::Problem::NotInBook:
        return answer.input + ": " + answer.notInBook + " is in no group of "
            + rhymes::rhymeBookPath(lexicon, scheme) + " (add a line for it to the book)";
    case rhymes::Problem::BadPinyin:
        return answer.input + ": not pinyin (write it like \"guang1 ming2\", guāngmíng or guang)";
    case rhymes::Problem::MixedScript:
        return answer.input + ": mixes pinyin and Han characters (give the WORD in one of them, e.g. 光明 or "
            "\"guang1 ming2\")";
    case rhymes::Problem::UnknownCharacters: {
        // A pasted page would make a message as long as itself: the first few tell enough.
        constexpr std::size_t named = 5;
        std::string characters;
        for (std::size_t i = 0; i < answer.unknown.size() && i < named; ++i)
            characters += (i > 0 ? "、" : "") + answer.unknown[i];
        if (answer.unknown.size() > named)
            characters += " and " + std::to_string(answer.unknown.size() - named) + " more";
        return answer.input + ": no reading for " + characters + " in " + lexicon
            + " (give the WORD in pinyin, or add a line for it to the lexicon)";
    }
    case rhymes::Problem::ToneMissing:
        return answer.input + ": --tone last and all need the WORD's tones (write guang1 or guāng)";
    case rhymes::Problem::NoReading:
        return answer.input + ": no reading in " + lexicon;
    }
    return {};
}

bool writeAll(const std::string& text)
{
    return yayun::platform::writeText(stdout, text);
}

// The 词谱 beside the words file into book; an exit status when it cannot be read (required: the
// command needs it) or is malformed.
int loadTunes(const std::string& lexiconPath, bool required, std::optional<verse::TuneBook>& book)
{
    auto loaded = verse::TuneBook::load(verse::tuneBookPath(lexiconPath));
    if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded)) {
        if (error->kind == rhymes::LexiconError::Kind::CannotRead) {
            if (!required)
                return yayun::kExitOk;
            complain("cannot read " + error->file + ": " + error->reason + " (the 词谱 lies beside the words file)");
            return yayun::kExitNoInput;
        }
        complain(error->file + ":" + std::to_string(error->line) + ": " + error->reason + " (fix or remove that line)");
        return yayun::kExitDataError;
    }
    book = std::move(std::get<verse::TuneBook>(loaded));
    return yayun::kExitOk;
}

// The one tune --tune NAME names, or an exit status with the nearest names or the tunes it
// could be.
int findTune(const verse::TuneBook& book, const std::string& asked, const std::string& lexiconPath,
             const verse::Tune*& tune)
{
    const std::vector<const verse::Tune*> found = book.find(asked);
    if (found.empty()) {
        std::string nearest;
        for (const std::string& name : book.nearestNames(asked, 5))
            nearest += (nearest.empty() ? "" : " ") + name;
        complain(asked + ": no tune of " + verse::tuneBookPath(lexiconPath) + " has this name, pinyin or initials"
                 + (nearest.empty() ? std::string() : "; the nearest names: " + nearest));
        return yayun::kExitDataError;
    }
    if (found.size() > 1) {
        std::string tunes;
        for (const verse::Tune* each : found)
            tunes += (tunes.empty() ? "" : " ") + each->name() + (each->pinyin.empty() ? "" : " (" + each->pinyin.front() + ")");
        complain(asked + " names " + std::to_string(found.size()) + " tunes: " + tunes + "; give one of them");
        return yayun::kExitDataError;
    }
    tune = found.front();
    return yayun::kExitOk;
}

// --tune: the tune's page from the 词谱 beside the words file; the lexicon is not read.
int printTune(const std::string& lexiconPath, const std::string& asked, bool json)
{
    std::optional<verse::TuneBook> book;
    const verse::Tune* tune = nullptr;
    if (const int status = loadTunes(lexiconPath, true, book); status != yayun::kExitOk)
        return status;
    if (const int status = findTune(*book, asked, lexiconPath, tune); status != yayun::kExitOk)
        return status;
    const std::string page = json ? yayun::tunePageJson(*tune) : yayun::tunePageText(*tune);
    if (!writeAll(page)) {
        if (!yayun::platform::readerGone())
            complain("cannot write the answer to standard output");
        return yayun::kExitIoError;
    }
    return yayun::kExitOk;
}

// --check: the poem's text, or why there is none to check (an exit status then).
int readPoem(const yayun::Options& options, std::string& text)
{
    const std::string path = options.words.empty() ? std::string() : options.words.front();
    const std::string name = path.empty() || path == "-" ? std::string("standard input") : path;
    yayun::platform::ReadText read = yayun::platform::readText(path, verse::kMaxCheckedBytes);
    if (!read.error.empty()) {
        complain("cannot read " + name + ": " + read.error);
        return yayun::kExitNoInput;
    }
    if (read.tooLong) {
        complain(name + " is longer than 1 MB: check one poem or a few at a time");
        return yayun::kExitDataError;
    }
    if (!rhymes::utf8::isValid(read.text)) {
        complain(name + " is not valid UTF-8: save it as UTF-8");
        return yayun::kExitDataError;
    }
    text = std::move(read.text);
    return yayun::kExitOk;
}

int checkPoem(const yayun::Options& options, const std::string& text, const rhymes::Lexicon& lexicon,
              const rhymes::RhymeBooks& books, const std::string& lexiconPath)
{
    verse::CheckOptions checking;
    checking.scheme = options.query.scheme;
    checking.form = options.form;
    checking.suggestions = options.limit ? *options.limit : checking.suggestions;
    // A 词 is checked under 词林正韵 unless a scheme is asked for. Without the 词谱 a poem is
    // still checked, as a poem.
    if (options.schemeGiven)
        checking.ciScheme = options.query.scheme;
    const bool ci = !options.tune.empty() || options.form == verse::FormChoice::Ci;
    std::optional<verse::TuneBook> tunes;
    if (const int status = loadTunes(lexiconPath, ci, tunes); status != yayun::kExitOk)
        return status;
    if (tunes)
        checking.tunes = &*tunes;
    if (!options.tune.empty())
        if (const int status = findTune(*tunes, options.tune, lexiconPath, checking.tune); status != yayun::kExitOk)
            return status;
    const verse::Report report = verse::Checker(lexicon, books).check(text, checking);
    switch (report.problem) {
    case verse::Report::Problem::None:
        break;
    case verse::Report::Problem::Empty:
        complain("nothing to check: the text is empty, or holds only blanks, punctuation and notes in brackets");
        return yayun::kExitDataError;
    case verse::Report::Problem::NoHanText:
        complain("nothing to check: the text holds no Han character (give the poem in characters)");
        return yayun::kExitDataError;
    case verse::Report::Problem::TooLong:
        complain("the text is longer than 1 MB: check one poem or a few at a time");
        return yayun::kExitDataError;
    }
    const std::string out = options.json ? yayun::checkJson(report)
                                         : yayun::checkText(report, yayun::platform::outputWidth());
    if (!writeAll(out)) {
        if (!yayun::platform::readerGone())
            complain("cannot write the report to standard output");
        return yayun::kExitIoError;
    }
    return yayun::kExitOk;
}

}  // namespace

int main(int argc, char* argv[])
{
    yayun::platform::surviveClosedPipes();
    const std::vector<std::string> arguments = yayun::platform::arguments(argc, argv);
    std::vector<const char*> words;
    for (const std::string& argument : arguments)
        words.push_back(argument.c_str());
    const yayun::OptionsOrError parsed = yayun::parseOptions(static_cast<int>(words.size()), words.data());
    if (!parsed.error.empty()) {
        complain(parsed.error);
        std::fprintf(stderr, "%s\n", yayun::kUsage);
        return yayun::kExitUsage;
    }
    const yayun::Options& options = parsed.options;
    if (options.help)
        return writeAll(yayun::kHelp) ? yayun::kExitOk : yayun::kExitIoError;
    if (options.version)
        return writeAll("yayun " LIRANDEL_VERSION "\n") ? yayun::kExitOk : yayun::kExitIoError;

    // A poem that cannot be checked is told before the lexicon is loaded.
    std::string poem;
    if (options.check) {
        const int status = readPoem(options, poem);
        if (status != yayun::kExitOk)
            return status;
    }

    std::string lexiconPath = options.lexicon;
    if (lexiconPath.empty()) {
        const std::string folder = yayun::platform::programDirectory(argc > 0 ? argv[0] : nullptr);
        if (folder.empty()) {
            complain("cannot tell where the program lies, so cannot find its words.txt: "
                     "give one with --lexicon FILE");
            return yayun::kExitNoInput;
        }
        lexiconPath = rhymes::defaultLexiconPath(folder);
    }
    if (!options.tune.empty() && !options.check)
        return printTune(lexiconPath, options.tune, options.json);
    auto loaded = rhymes::Lexicon::load(lexiconPath);
    if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded)) {
        if (error->kind == rhymes::LexiconError::Kind::CannotRead) {
            complain("cannot read " + error->file + ": " + error->reason + " (give a words file with --lexicon FILE)");
            return yayun::kExitNoInput;
        }
        complain(error->file + ":" + std::to_string(error->line) + ": " + error->reason
                 + " (fix or remove that line)");
        return yayun::kExitDataError;
    }
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(loaded);

    // The rhyme books are read only for the schemes that need them.
    rhymes::RhymeBooks books;
    if (rhymes::isClassical(options.query.scheme)) {
        auto read = rhymes::loadRhymeBooks(lexiconPath);
        if (const auto* error = std::get_if<rhymes::LexiconError>(&read)) {
            if (error->kind == rhymes::LexiconError::Kind::CannotRead) {
                complain("cannot read " + error->file + ": " + error->reason
                         + " (the rhyme books lie beside the words file)");
                return yayun::kExitNoInput;
            }
            complain(error->file + ":" + std::to_string(error->line) + ": " + error->reason
                     + " (fix or remove that line)");
            return yayun::kExitDataError;
        }
        books = std::move(std::get<rhymes::RhymeBooks>(read));
    }

    if (options.check)
        return checkPoem(options, poem, lexicon, books, lexiconPath);

    // The examples are mapped, not read: a missing file is an answer without them.
    const rhymes::Examples examples =
        options.json || options.examples ? rhymes::Examples(rhymes::examplesPath(lexiconPath)) : rhymes::Examples();

    rhymes::Query query = options.query;
    query.limit = options.limit ? *options.limit
                                : (options.json || !yayun::platform::stdoutIsTerminal() ? 0 : kTerminalLimit);

    const int width = yayun::platform::outputWidth();
    // A WORD of several lines (a pasted verse) is answered line by line.
    std::vector<std::string> lines;
    for (const std::string& word : options.words)
        for (std::string& line : rhymes::splitLines(word))
            lines.push_back(std::move(line));
    // A document that misses a WORD would pass for a whole answer, so every WORD is checked before
    // the first byte of JSON; the check keeps one match a reading, not the answer.
    bool failed = false;
    rhymes::Query check = query;
    check.limit = 1;
    for (const std::string& word : lines) {
        if (!rhymes::utf8::isValid(word)) {
            complain("a WORD is not valid UTF-8: give it in UTF-8, as the lexicon is");
            failed = true;
            continue;
        }
        if (!options.json)
            continue;
        const std::string problem = problemOf(rhymes::answer(lexicon, books, word, check), lexiconPath, query.scheme);
        if (!problem.empty()) {
            complain(problem);
            failed = true;
        }
    }
    if (options.json && failed)
        return yayun::kExitDataError;

    // Each answer is written as it is made and then dropped: memory stays that of one answer. A
    // reader that has stopped reading (head) wants no more, and no message either.
    const auto cannotWrite = [] {
        if (!yayun::platform::readerGone())
            complain("cannot write the answer to standard output");
        return yayun::kExitIoError;
    };
    std::size_t written = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& word = lines[i];
        if (!rhymes::utf8::isValid(word))
            continue;
        const rhymes::Answer answer = rhymes::answer(lexicon, books, word, query);
        // Read from a file changed meanwhile, the answer may be wrong: better none.
        if (lexicon.changedOnDisk()) {
            complain("the compiled lexicon of " + lexiconPath
                     + " was truncated or rewritten while it was read: run yayun again");
            return yayun::kExitNoInput;
        }
        if (!options.json) {
            const std::string problem = problemOf(answer, lexiconPath, query.scheme);
            if (!problem.empty()) {
                complain(problem);
                failed = true;
                continue;
            }
        }
        std::string text;
        if (options.json)
            text = yayun::jsonBefore(i, lines.size()) + yayun::jsonAnswer(answer, query, examples);
        else if (options.plain)
            text = yayun::plainText(answer);
        else
            text = (written > 0 ? "\n" : "") + yayun::humanText(answer, query, width, options.examples ? &examples : nullptr);
        if (!writeAll(text))
            return cannotWrite();
        ++written;
    }
    if (options.json && !writeAll(yayun::jsonEnd(lines.size())))
        return cannotWrite();
    return failed ? yayun::kExitDataError : yayun::kExitOk;
}
