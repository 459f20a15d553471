#pragma once

#include "rhymes/lexicon.h"
#include "rhymes/pattern.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

// The 词谱: the tunes (词牌) of data/ci-tunes.txt, each with its forms, read as data/README.md
// gives the block format, and found by any of their names, their pinyin or its initials.
namespace verse {

// How a 句 of a form ends.
enum class LineEnd {
    Plain,         // 句: no rhyme
    Rhyme,         // 韵
    OtherClass,    // 叶: a rhyme in the other tone class of its chain's 部
    ChangePing,    // 换平韵: a new chain of 平 rhymes starts here
    ChangeZe,      // 换仄韵
    Change,        // 换韵: a new chain, its class as it comes
    ChangeOther,   // 换叶: a new chain that starts with a 叶
    Repeat,        // 叠: the 句 repeats the one before
    RepeatRhyme,   // 重: the rhyme word repeats
};
// The mark as the table writes it: "句", "韵", "叶", "换平韵" …
std::string_view lineEndMark(LineEnd end);
// Whether a 句 so ending rhymes: 韵, 叶 and the 换 marks.
bool endsInRhyme(LineEnd end);

struct TuneLine {
    std::vector<rhymes::ToneClass> positions;  // 平 Ping, 仄 Ze, 中 Both
    std::vector<int> pauses;  // 读: after how many positions the 句 pauses, in order
    LineEnd end = LineEnd::Plain;
    int chain = 0;  // 1-based in TuneForm::chains; 0 in none
};

struct RhymeChain {
    rhymes::ToneClass toneClass = rhymes::ToneClass::Ping;  // of the chain's own rhymes
    std::vector<int> lines;  // 1-based, in order
};

struct TuneForm {
    int number = 1;  // 1 the standard form (正体)
    int characters = 0;
    std::vector<TuneLine> lines;
    std::vector<RhymeChain> chains;
    std::string example;
};

struct Tune {
    std::vector<std::string> names;   // the tune's name first, then its other names
    std::vector<std::string> pinyin;  // spellings and initials, as the table gives them
    std::vector<TuneForm> forms;      // by number
    const std::string& name() const { return names.front(); }
};

// The line of a form as the table writes it, "中仄中平中仄读仄平平韵".
std::string lineText(const TuneLine& line);
// The form's example cut at its lines, each with the punctuation after it: "曾宴桃源深洞。".
std::vector<std::string> exampleLines(const TuneForm& form);

class TuneBook {
public:
    // A malformed block is refused as a LexiconError naming the file and the line.
    static std::variant<TuneBook, rhymes::LexiconError> load(const std::string& path);
    static std::variant<TuneBook, rhymes::LexiconError> parse(std::string_view content, const std::string& name);

    bool empty() const { return tunes_.empty(); }
    const std::vector<Tune>& tunes() const { return tunes_; }

    // The tunes a query names: a name or another name (望江南 for 忆江南), else a spelling in
    // pinyin with or without tones and blanks (rumengling, rú mèng lìng, ru4 meng4 ling4), else
    // the initials (rml), which several tunes may share. Empty when none does.
    std::vector<const Tune*> find(std::string_view query) const;
    // The tune a title names: the whole title or a part of it between ・ or · (如梦令·常记溪亭日暮);
    // nullptr when none.
    const Tune* namedIn(std::string_view title) const;
    // The names nearest a query that names no tune, nearest first, at most count of them.
    std::vector<std::string> nearestNames(std::string_view query, std::size_t count) const;

    // Every form of the given number of characters, in the table's order: the only ones a 词 of
    // that many characters can fit.
    struct FormOf {
        const Tune* tune;
        const TuneForm* form;
    };
    std::vector<FormOf> formsWithCharacters(int characters) const;

    enum class Order { Length, Name };
    // Length: by the characters of the standard form, shortest first; Name: by pinyin.
    std::vector<const Tune*> ordered(Order order) const;
    // For a list being typed into: the tunes one of whose names holds the text, or one of whose
    // spellings or initials starts with it, in the order given; all of them for an empty text.
    std::vector<const Tune*> search(std::string_view text, Order order) const;

private:
    std::vector<Tune> tunes_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_map<std::string, std::vector<std::size_t>> bySpelling_;
    std::unordered_map<int, std::vector<std::pair<std::size_t, std::size_t>>> byCharacters_;  // tune, form
};

// The 词谱's file beside the words file: ci-tunes.txt in the folder of lexiconPath.
std::string tuneBookPath(const std::string& lexiconPath);

// A pinyin query in the table's spelling: lower case, no tones, blanks or apostrophes, ü as v
// ("Rú mèng lìng" -> "rumengling"); text that is not pinyin lower-cased, without blanks.
std::string spellingKey(std::string_view query);

}  // namespace verse
