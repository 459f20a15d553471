/*
 * Turns argv into an Options, or into the first error found, which stops the parse at that point.
 * parseOptions walks the arguments once: a value-taking option reads its value after '=' or from
 * the next argument, each value is checked as it is read, and any argument not starting with '-'
 * (or any after '--') becomes a WORD. After the loop come the checks across options, in a fixed
 * order: --help and --version end it, --check hands over to checkOptions, and the rhyme lookup's
 * conflicts follow. kUsage and kHelp are the texts shown with errors and for --help.
 */
#include "options.h"

#include "rhymes/line.h"
#include "rhymes/near.h"

#include <charconv>
#include <string_view>

namespace yayun {

const char* const kUsage = "usage: yayun [OPTIONS] WORD...  or  yayun --check [OPTIONS] [FILE|-]  (yayun --help for the options)";

// The exit statuses this text lists are the values of the constants in exitstatus.h, so the two
// must change together.
const char* const kHelp = R"(usage: yayun [OPTIONS] WORD...
       yayun --check [--scheme NAME] [--form F | --tune NAME] [--limit N] [--json] [FILE|-]
       yayun [--json] [--lexicon FILE] --tune NAME

Lists the words that rhyme with each WORD, best first (see --order). A WORD is Han
characters (光明) or pinyin with tone digits, tone marks or neither ("guang1
ming2", guāngmíng, guang), or a whole line of verse: its punctuation and blanks
are skipped, and a line of more than four characters is answered by its last
two (床前明月光 -> 月光, 双押) unless --syllables says otherwise. The last syllables
of a match each rhyme, position by position, with the last syllables of the WORD.

Options:
  --scheme NAME   the rhyme groups: shisan (十三辙, the default), xinyun (中华新韵),
                  tongyun (中华通韵), final (the same final, medial included), or
                  the classical rhyme books pingshui (平水韵) and cilin (词林正韵),
                  which group characters: a WORD's last character gives one
                  answer per group it is in
  --syllables N   how many of the last syllables must rhyme, 1 to 4 (default:
                  all of the WORD's up to 4, the last two of a longer one;
                  1 under pingshui and cilin)
  --tone T        any (default); last: the last syllable has the WORD's tone;
                  all: every compared syllable has the WORD's tone;
                  ping: the last syllable has tone 1 or 2; ze: tone 3 or 4;
                  under pingshui and cilin ping and ze are the book's 平 and 仄
                  (入声 is 仄 whatever its modern tone)
  --pattern P     one of 平 仄 中 (or p z x) for each character of a match, 中
                  for either: --pattern 仄平 lists two-character words such as
                  夕阳. 平 is tones 1-2 and 仄 3-4, or the book's classes under
                  pingshui and cilin; a character of both classes fits either
  --length N      only words of N characters, 1 to 7
  --limit N       at most N words a reading; 0 for all (default: 60 on a
                  terminal, else all); with near rhymes, N exact and N near
  --order O       the order of the words: poetry (by their count in the
                  classical poems, then everyday use; the default under
                  pingshui and cilin), everyday (by everyday use), or lyrics
                  (everyday use lifted for words of the poems and idioms,
                  lowered for names, official, news and measure terms; the
                  default under the other schemes)
  --all           keep the names of people and organisations and technical
                  and species words (chemistry, medicine, law, plant and bird
                  names ...), which are left out by default
  --examples      under each word a line of verse that uses it, with its
                  title and author, where the examples file has one (--json
                  always gives them)
  --near          near rhymes (宽韵) too, after the exact ones: the front and
                  back nasals rhyme (an/ang, en/eng, in/ing, un/ong...)
  --merge A=B[,C=D...]  your own near rhymes: groups of the scheme (言前=江阳)
                  or finals (ai=ei), each final standing for its group
  --tune NAME     print a tune (词牌) of the 词谱 instead: its forms, each line's
                  平/仄/中 and rhyme marks, and the example; NAME is a name or
                  another name (望江南 = 忆江南), pinyin with or without tones
                  (rumengling) or initials (rml)
  --lexicon FILE  the words file (default: the shipped words.txt); pingshui.txt,
                  cilin.txt, ci-tunes.txt and examples.txt are read from the
                  same folder
  --json          one JSON document on stdout, with each match's example
  --plain         the matching words only, one a line, for pipes
  --help          this text
  --version       the version

Checking a poem:
  --check         reads a poem or a lyric from FILE (or standard input, also
                  as -; at most 1 MB) and shows each character's 平/仄/中 (?:
                  unknown), the form and its base pattern, the rhymes, and the
                  faults and notes by line and character, with words to put in
                  at each fault (--limit of them, default 20). Lines are the
                  句 between ，。？！；：、 and line ends; text in brackets is
                  skipped. The scheme is pingshui (平水韵) unless --scheme says
                  otherwise; 入声 is 仄 under the books, tones 1-2 平 under the
                  modern schemes
  --form F        auto (default: regulated verse when the lines' count and
                  length make it one, a 词 when a title line names a tune or
                  its 句 fit a tune's form), 五绝 七绝 五律 七律 排律, 词, or
                  free (a lyric, 新诗, 古风: each line's rhyme group and which
                  lines rhyme together, a letter a chain)
  --tune NAME     with --check: a 词 to this tune of the 词谱 (as --tune
                  below). A 词 is checked against the form of its tune its 句
                  fit with the fewest faults: each position's 平仄, each rhyme
                  chain in one group (词林正韵 unless --scheme says otherwise),
                  a 叶 in the same 部; a title line (如梦令·常记溪亭日暮) names
                  the tune, else the text's shape finds it

A WORD in traditional characters (廣) is read as simplified (广) when the
lexicon does not know it as typed, in the characters the lexicon lacks only;
the answer shows what it was read as.

The human output wraps to the terminal's width (COLUMNS overrides it; 80 when
stdout is not a terminal).

Exit status: 0 done; 64 a bad option or value, or a WORD with nothing to look
up (only blanks, line breaks or punctuation); 65 a malformed line in the
lexicon, a rhyme book or the 词谱, a WORD with no known reading, or a --tune
NAME that names no tune (the nearest names are given) or several; 66 the
lexicon, a rhyme book, the 词谱 or the lexicon's compiled form cannot be read or
is not a regular file, or the compiled form changed while it was read; 74 the
answer could not be written (a full disk, a closed pipe). --check exits 0
whether or not the poem has faults; 65 when the text is empty, holds no Han
character or is longer than 1 MB; 66 when FILE cannot be read.
)";

namespace {

// Accepts only a whole decimal number that fills the text and lies in [lowest, highest]:
// from_chars takes no leading '+' or blank, so "+3", " 3", "3x" and an empty text fail, as does a
// number past int's range. When it returns false, value may already hold a parsed number (for "3x"
// it holds 3).
bool parseNumber(std::string_view text, int lowest, int highest, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && value >= lowest && value <= highest;
}

// The value of an option, given as --name=value or as the next argument.
struct OptionValue {
    // present stays false only when the option is the last argument and has no '='; text views
    // argv's characters and is copied into a std::string wherever it is kept.
    bool present = false;
    std::string_view text;
};

// What --check takes: its own options, the output's and the lexicon, and one FILE at most.
OptionsOrError& checkOptions(OptionsOrError& result)
{
    Options& options = result.options;
    // A default Query holds each lookup option's unset value, so a field that differs from it was
    // given on the command line; an option given with the default value itself passes unnoticed.
    const rhymes::Query plain;
    const rhymes::Query& query = options.query;
    // Only the first option found, in this order, is named in the error.
    const char* unused = options.plain ? "--plain"
        : query.syllables != plain.syllables ? "--syllables"
        : query.tone != plain.tone ? "--tone"
        : query.length != plain.length ? "--length"
        : !query.pattern.empty() ? "--pattern"
        : query.includeTagged ? "--all"
        : query.near ? "--near"
        : !query.merges.empty() ? "--merge"
        : nullptr;
    if (unused) {
        result.error = std::string(unused) + " does not apply to --check (it finds rhymes of a WORD)";
        return result;
    }
    // Two WORDs, such as a.txt b.txt, give "not 2".
    if (options.words.size() > 1) {
        result.error = "--check reads one FILE (or standard input), not " + std::to_string(options.words.size());
        return result;
    }
    // Checking defaults to pingshui while rhyme lookup keeps Query's own default; schemeGiven is
    // what tells an explicit --scheme from that default, since the scheme's value alone cannot.
    if (!options.schemeGiven)
        options.query.scheme = rhymes::Scheme::Pingshui;
    return result;
}

}  // namespace

OptionsOrError parseOptions(int argc, const char* const argv[])
{
    OptionsOrError result;
    Options& options = result.options;
    // After '--' every argument is a WORD, even one such as "--json".
    bool onlyWords = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone '-' (size 1) is a WORD, which is how --check is told to read standard input; so
        // is an empty argument.
        if (onlyWords || argument.size() < 2 || argument[0] != '-') {
            options.words.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyWords = true;
            continue;
        }
        // The name ends at the first '=', so --merge=a=b has the name --merge and the value a=b;
        // with no '=' the name is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        OptionValue value;
        // Takes the text after '=' even when it is empty (--lexicon= gives ""), else consumes the
        // next argument whatever it looks like, so --scheme --json takes "--json" as the scheme
        // and fails in its branch.
        const auto takeValue = [&]() {
            if (equals != std::string_view::npos) {
                value = {true, argument.substr(equals + 1)};
            } else if (i + 1 < argc) {
                value = {true, argv[++i]};
            }
            if (!value.present)
                result.error = std::string(name) + " needs a value";
            return value.present;
        };
        // Sets an error that quotes the rejected value and returns a copy of the result, for the
        // branch to return at once.
        const auto fail = [&](std::string_view what) {
            result.error = std::string(name) + ": '" + std::string(value.text) + "' is not " + std::string(what);
            return result;
        };
        // A name must be here to get a value: an option with a branch below but missing here would
        // see an empty value and leave its argument to become a WORD.
        const bool takesValue = name == "--scheme" || name == "--syllables" || name == "--tone"
            || name == "--length" || name == "--limit" || name == "--lexicon" || name == "--merge"
            || name == "--pattern" || name == "--form" || name == "--tune" || name == "--order";
        // So --json=1 is refused rather than its value ignored.
        if (!takesValue && equals != std::string_view::npos) {
            result.error = std::string(name) + " takes no value";
            return result;
        }
        if (takesValue && !takeValue())
            return result;
        // -h is the only short form; any other single-dash name, such as -x, ends as an unknown
        // option.
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--check") {
            options.check = true;
        } else if (name == "--form") {
            const std::optional<verse::FormChoice> form = verse::formChoiceFromName(value.text);
            if (!form)
                return fail("a form (auto, 五绝, 七绝, 五律, 七律, 排律, 词, free)");
            options.form = *form;
            // formGiven records that --form was typed, even as auto, so that it can be refused
            // outside --check.
            options.formGiven = true;
        } else if (name == "--json") {
            options.json = true;
        } else if (name == "--all") {
            options.query.includeTagged = true;
        } else if (name == "--examples") {
            options.examples = true;
        } else if (name == "--plain") {
            options.plain = true;
        } else if (name == "--near") {
            options.query.near = true;
        } else if (name == "--merge") {
            const std::optional<std::vector<rhymes::Merge>> merges = rhymes::parseMerges(value.text);
            if (!merges)
                return fail("a list of merges like an=ang or 言前=江阳,人辰=中东");
            // Repeated --merge options add up: each list is appended to the ones before.
            options.query.merges.insert(options.query.merges.end(), merges->begin(), merges->end());
        } else if (name == "--scheme") {
            const std::optional<rhymes::Scheme> scheme = rhymes::schemeFromName(value.text);
            if (!scheme)
                return fail("a scheme (shisan, xinyun, tongyun, final, pingshui, cilin, 十三辙, 中华新韵, "
                            "中华通韵, 平水韵, 词林正韵)");
            options.query.scheme = *scheme;
            options.schemeGiven = true;
        } else if (name == "--order") {
            const std::optional<rhymes::Order> order = rhymes::orderFromName(value.text);
            if (!order)
                return fail("an order (poetry, everyday, lyrics)");
            options.query.order = *order;
        } else if (name == "--syllables") {
            // parseNumber writes straight into the query, so a rejected value such as "9" may be
            // left there beside the error.
            if (!parseNumber(value.text, 1, rhymes::kMaxComparedSyllables, options.query.syllables))
                return fail("a number of syllables from 1 to 4");
        } else if (name == "--tone") {
            const std::optional<rhymes::ToneFilter> tone = rhymes::toneFilterFromName(value.text);
            if (!tone)
                return fail("a tone filter (any, last, all, ping, ze)");
            options.query.tone = *tone;
        } else if (name == "--length") {
            if (!parseNumber(value.text, 1, rhymes::kMaxChosenLength, options.query.length))
                return fail("a length from 1 to 7 characters");
        } else if (name == "--pattern") {
            const std::optional<std::vector<rhymes::ToneClass>> pattern = rhymes::parsePattern(value.text);
            if (!pattern)
                return fail("a pattern of 平 仄 中 (or p z x), one a character");
            options.query.pattern = *pattern;
        } else if (name == "--limit") {
            // Read into an int, then widened; the upper bound keeps it within int. A given 0 is
            // stored as 0, meaning all, and stays distinct from the empty optional that lets the
            // output pick its default.
            int limit = 0;
            if (!parseNumber(value.text, 0, 1000000000, limit))
                return fail("a limit of 0 (all) or more");
            options.limit = static_cast<std::size_t>(limit);
        } else if (name == "--tune") {
            // A NAME of only blanks or punctuation is refused here, as such a WORD is at the end.
            if (!rhymes::holdsCharacters(value.text))
                return fail("a tune's name, pinyin or initials (如梦令, rumengling, rml)");
            options.tune = std::string(value.text);
        } else if (name == "--lexicon") {
            // An empty lexicon field means the shipped file, so an empty name given on purpose is
            // refused rather than taken as that.
            if (value.text.empty())
                return fail("a file name");
            options.lexicon = std::string(value.text);
        } else {
            result.error = "unknown option " + std::string(argument);
            return result;
        }
    }
    // Help and version skip every cross-option check, so yayun --help --json --plain still prints
    // the help.
    if (options.help || options.version)
        return result;
    if (options.json && options.plain) {
        result.error = "--json and --plain: choose one output";
        return result;
    }
    // Checking has its own checks; those below apply to rhyme lookup and --tune only.
    if (options.check)
        return checkOptions(result);
    if (options.formGiven) {
        result.error = "--form goes with --check";
        return result;
    }
    if (options.examples && options.plain) {
        result.error = "--examples and --plain: --plain lists the words alone, one a line (choose one)";
        return result;
    }
    const std::string schemeName(rhymes::schemeDisplayName(options.query.scheme));
    // Under a scheme with no near rhymes, neither --near nor --merge is allowed; when both are
    // given, --near is the one named.
    if ((options.query.near || !options.query.merges.empty()) && !rhymes::nearRhymesApply(options.query.scheme)) {
        result.error = std::string(options.query.near ? "--near" : "--merge") + ": " + schemeName
            + " groups characters, not sounds, so it has no near rhymes (use a modern scheme, or leave the option out)";
        return result;
    }
    // Merges are parsed without a scheme and checked against it only here, once the scheme is
    // final, since --scheme may follow --merge; an empty name means every merge was recognised.
    const std::string unknown = rhymes::unknownMergeName(options.query.scheme, options.query.merges);
    if (!unknown.empty()) {
        result.error = "--merge: '" + unknown + "' is neither a final (an, ing, ü...) nor a group of " + schemeName;
        return result;
    }
    // A --tune page needs no WORD, so this returns before the "no WORD given" and WORD checks; the
    // error is set only on a conflict, and the result is returned either way.
    if (!options.tune.empty()) {
        if (!options.words.empty() || options.plain)
            result.error = "--tune prints a tune's page: give no WORD, and no --plain";
        return result;
    }
    if (options.words.empty()) {
        result.error = "no WORD given";
        return result;
    }
    // --pattern 仄平 with --length 3 is refused; a length of 0 skips the check, leaving the pattern
    // alone to fix the length.
    if (!options.query.pattern.empty() && options.query.length > 0
        && options.query.length != static_cast<int>(options.query.pattern.size())) {
        result.error = "--pattern has " + std::to_string(options.query.pattern.size())
            + " places but --length asks for " + std::to_string(options.query.length) + " characters";
        return result;
    }
    // Run last, so a conflict between options is reported before a WORD with nothing to look up.
    for (const std::string& word : options.words) {
        if (!rhymes::holdsCharacters(word)) {
            result.error = "a WORD with nothing to look up: only blanks, line breaks or punctuation";
            return result;
        }
    }
    return result;
}

}  // namespace yayun
