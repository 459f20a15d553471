#pragma once

#include "rhymes/classical.h"
#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"
#include "rhymes/scheme.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The poem checker: a poem or a lyric in, each character's 平仄, the form and its base pattern,
// the rhymes and the faults out, by the rules of 近体诗 (王力《诗词格律》). It reads the engine
// through its public interface only; programs show its report in their own words.
namespace verse {

class TuneBook;
struct Tune;

// What the writer asks the text to be read as. Auto finds a regulated form from the lines'
// count and length and checks anything else as Free: each line's rhyme and its rhyme chain.
// Ci checks a 词 against a tune of the 词谱 (CheckOptions::tunes); Auto takes a text for one when
// a title line names a tune, or when it is no regulated verse and its shape fits a form.
enum class FormChoice { Auto, WuJue, QiJue, WuLu, QiLu, PaiLu, Free, Ci };
// "auto", "free", "五绝" "七绝" "五律" "七律" "排律" (and their full names, 五言绝句 …).
std::optional<FormChoice> formChoiceFromName(std::string_view name);

// The kinds of finding. A fault is something to mend; a note is something a poet may want to
// know and nothing is wrong.
enum class Kind {
    // faults
    Tone,              // a position of the wrong class
    LonePing,          // 孤平
    ThreePing,         // 三平尾
    Sticking,          // 失粘
    Opposition,        // 失对
    Rhyme,             // 出韵
    RepeatedRhyme,     // 重韵
    UnknownCharacter,  // no reading known: its class is ?
    Length,            // a line of the wrong length for the form
    // notes
    Rescue,            // 拗救, accepted
    Heteronym,         // a character of both classes decides a position
    NeighbourRhyme,    // 孤雁出群: the first line rhymes in the neighbouring group
    ThreeZe,           // 三仄尾
};
bool isFault(Kind kind);
// "tone", "lone-ping", "three-ping", "sticking", "opposition", "rhyme", "repeated-rhyme",
// "unknown-character", "length", "rescue", "heteronym", "neighbour-rhyme", "three-ze".
std::string_view kindName(Kind kind);

struct Finding {
    Kind kind;
    int line = 0;      // 1-based, counting the 句
    int position = 0;  // 1-based Han character in the line; 0: the whole line
    std::string message;  // in words a poet reads, naming the characters
    // Words of the lexicon, as long as the word at the fault, that fit the place's 平仄 (and the
    // rhyme at a rhyme position), best first; at most CheckOptions::suggestions.
    std::vector<std::string> suggestions;
};

// One Han character of a line.
struct Mark {
    std::string character;
    rhymes::ToneClass own = rhymes::ToneClass::None;       // 平, 仄, 中 (both); None: unknown (?)
    rhymes::ToneClass expected = rhymes::ToneClass::None;  // regulated forms only; 中 where free
    bool wrong = false;  // own does not fit expected and a fault says so
};

struct Line {
    std::string text;          // the 句 as written, without its punctuation and notes
    std::size_t offset = 0;    // where it starts in the checked text, in bytes
    int stanza = 0;            // 0-based: a blank line starts the next
    std::vector<Mark> marks;   // one a Han character
    bool rhymePosition = false;       // the form rhymes here (free form: its chain has another line)
    std::vector<std::string> groups;  // the rhyme groups of its last character
    bool rhymeOk = true;              // at a rhyme position: in the poem's group
    char chain = 0;                   // free form: 'A', 'B' … for lines that rhyme together; 0 none
    int sharedSyllables = 0;          // free form: syllables rhyming with the chain's line before
};

struct Report {
    // Why nothing was checked; the report is empty then. Empty: nothing but blanks,
    // punctuation and notes in brackets.
    enum class Problem { None, Empty, NoHanText, TooLong };
    Problem problem = Problem::None;

    rhymes::Scheme scheme = rhymes::Scheme::Pingshui;
    std::string form;  // 五言绝句 七言绝句 五言律诗 七言律诗 五言排律 七言排律, or "free"
    std::string base;  // 平起首句入韵 …; empty for free and 词
    // A 词 (form "词"): its tune's name, the form checked against (0 when it fits none), and the
    // numbers of the tune's forms its shape fits, or when it fits none the nearest ones.
    struct TuneAnswer {
        std::string name;
        int form = 0;
        std::vector<int> forms;
    };
    TuneAnswer tune;
    std::vector<Line> lines;
    std::vector<Finding> faults;  // in line and position order
    std::vector<Finding> notes;
};

struct CheckOptions {
    rhymes::Scheme scheme = rhymes::Scheme::Pingshui;
    FormChoice form = FormChoice::Auto;
    std::size_t suggestions = 20;  // 0: none, and checking is quicker
    // The 词谱, for 词 (none: no 词 is checked); the tune asked for, else the title's or the
    // one whose form fits best; and the scheme a 词 is checked under, 词林正韵 unless asked.
    const TuneBook* tunes = nullptr;
    const Tune* tune = nullptr;
    rhymes::Scheme ciScheme = rhymes::Scheme::Cilin;
};

// Suggestions are made for this many faults at most, the first ones: a pasted book of faults
// is checked in time, not searched for words line by line.
inline constexpr std::size_t kMaxSuggestedFaults = 200;

// The most text a check reads; more is refused as TooLong rather than checked slowly.
inline constexpr std::size_t kMaxCheckedBytes = 1 << 20;

struct Memo;

// A checker remembers what it looked up (characters' classes, suggestions for a place) from
// check to check, so keep one for many checks; checks from several threads take turns.
class Checker {
public:
    // Both outlive the checker.
    Checker(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books);

    Report check(std::string_view text, const CheckOptions& options) const;

private:
    const rhymes::Lexicon& lexicon_;
    const rhymes::RhymeBooks& books_;
    std::shared_ptr<Memo> memo_;
};

}  // namespace verse
