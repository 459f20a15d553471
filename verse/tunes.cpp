/*
 * Reads a 词谱 text into a TuneBook and answers lookups on it. parse splits the content into blocks
 * separated by blank lines, each a run of "keyword value" lines. parseBlock turns a block into a
 * TuneForm: lines of 平/仄/中 positions with 读 pauses and an end mark, rhyme chains and an example.
 * finishBlock files each form under its tune and fills the name and spelling indexes; once every
 * block is read, forms are sorted by number and indexed by character count. find, namedIn,
 * nearestNames, search, ordered and formsWithCharacters read those indexes, while lineText and
 * exampleLines render a form back as text.
 */
#include "verse/tunes.h"

#include "verse/text.h"

#include "rhymes/mappedfile.h"
#include "rhymes/syllable.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

namespace verse {

namespace {

using rhymes::LexiconError;
using rhymes::ToneClass;

// The marks that end a 句, longest first so that 换平韵 is not read as 换 then 平.
struct EndMark {
    std::string_view text;
    LineEnd end;
};
// lineEndMark relies on each LineEnd appearing only once here. Every 换 mark stands before the
// shorter mark it begins or ends with.
constexpr EndMark kEndMarks[] = {
    {"换平韵", LineEnd::ChangePing}, {"换仄韵", LineEnd::ChangeZe}, {"换韵", LineEnd::Change},
    {"换叶", LineEnd::ChangeOther},  {"韵", LineEnd::Rhyme},       {"叶", LineEnd::OtherClass},
    {"句", LineEnd::Plain},          {"叠", LineEnd::Repeat},      {"重", LineEnd::RepeatRhyme},
};
constexpr std::string_view kPause = "读";

// Every parse error is Malformed and carries the file name and the line at fault.
LexiconError malformed(const std::string& name, int line, std::string reason)
{
    return {LexiconError::Kind::Malformed, name, line, std::move(reason)};
}

// Splits on single blanks and skips the empty pieces left by leading, trailing or repeated blanks,
// so "a  b" gives "a" and "b".
std::vector<std::string> words(std::string_view value)
{
    std::vector<std::string> result;
    while (!value.empty()) {
        const std::size_t blank = value.find(' ');
        if (blank != 0)
            result.emplace_back(value.substr(0, blank));
        value.remove_prefix(blank == std::string_view::npos ? value.size() : blank + 1);
    }
    return result;
}

// The whole text must be the digits of a positive int: "", "0", "-1", "3x" and a value too large
// for int all fail.
bool parseCount(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value > 0;
}

// "中仄读平平韵" into its positions, pauses and end; an empty string, or why it is not one.
std::string parseLine(std::string_view text, TuneLine& line)
{
    // Each of 平, 仄 and 中 takes three bytes in UTF-8, so the line is read three bytes at a time.
    // For "中仄读平平韵" this gives positions 中仄平平, pauses {2} (读 is recorded as the count of positions
    // before it) and the end Rhyme.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view rest = text.substr(at);
        const ToneClass position = rest.substr(0, 3) == "平" ? ToneClass::Ping
            : rest.substr(0, 3) == "仄"                   ? ToneClass::Ze
            : rest.substr(0, 3) == "中"                   ? ToneClass::Both
                                                           : ToneClass::None;
        if (position != ToneClass::None) {
            line.positions.push_back(position);
            at += 3;
            continue;
        }
        // A line must open with a position, so a 读 or end mark at the start is rejected.
        if (line.positions.empty())
            return "a mark before the first position";
        if (rest.substr(0, kPause.size()) == kPause) {
            const int after = static_cast<int>(line.positions.size());
            // Two 读 after the same position are rejected, as is a 读 right before the end mark
            // (checked below).
            if (!line.pauses.empty() && line.pauses.back() == after)
                return "two marks on one position";
            line.pauses.push_back(after);
            at += kPause.size();
            continue;
        }
        const auto mark = std::find_if(std::begin(kEndMarks), std::end(kEndMarks),
                                       [&](const EndMark& end) { return rest.substr(0, end.text.size()) == end.text; });
        if (mark == std::end(kEndMarks))
            return "'" + std::string(rest.substr(0, 3)) + "' is neither 平, 仄, 中 nor a mark (读 句 韵 叶 换平韵 换仄韵 换韵 换叶 叠 重)";
        // The end mark must be the last thing on the line.
        if (at + mark->text.size() != text.size())
            return "the mark " + std::string(mark->text) + " ends a line, and more follows it";
        if (!line.pauses.empty() && line.pauses.back() == static_cast<int>(line.positions.size()))
            return "two marks on one position";
        line.end = mark->end;
        return {};
    }
    // The text ran out without an end mark, which is also the answer for an empty line.
    return "the line does not end in a mark (句 韵 叶 换平韵 换仄韵 换韵 换叶 叠 重)";
}

std::size_t hanCount(std::string_view text)
{
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size())
        count += isHan(rhymes::utf8::next(text, at));
    return count;
}

// The fields of one block, with the line number of each.
struct Field {
    // keyword and value are views into the content given to parse and live only as long as it
    // does.
    int number;
    std::string_view keyword, value;
};

// One block into a form and its tune's names; an error names the line at fault.
std::variant<TuneForm, LexiconError> parseBlock(const std::vector<Field>& fields, const std::string& name,
                                               std::vector<std::string>& names, std::vector<std::string>& spellings)
{
    // The first four fields must come in this order. parse never passes an empty block, so
    // fields.back() exists for the error's line number.
    constexpr std::string_view kHead[] = {"names", "pinyin", "form", "characters"};
    TuneForm form;
    std::size_t i = 0;
    for (const std::string_view keyword : kHead) {
        if (i >= fields.size() || fields[i].keyword != keyword)
            return malformed(name, i < fields.size() ? fields[i].number : fields.back().number,
                             "expected the field '" + std::string(keyword)
                                 + "' (a block: names, pinyin, form, characters, lines, chains, example)");
        ++i;
    }
    names = words(fields[0].value);
    spellings = words(fields[1].value);
    if (names.empty())
        return malformed(name, fields[0].number, "no name");
    if (!parseCount(fields[2].value, form.number))
        return malformed(name, fields[2].number, "the form is a number from 1");
    if (!parseCount(fields[3].value, form.characters))
        return malformed(name, fields[3].number, "characters is a number from 1");
    // All consecutive line fields are read, and their positions must add up to the characters
    // field. Lines 平平仄 and 仄平 hold 5, so characters must be 5.
    int positions = 0;
    for (; i < fields.size() && fields[i].keyword == "line"; ++i) {
        TuneLine line;
        const std::string why = parseLine(fields[i].value, line);
        if (!why.empty())
            return malformed(name, fields[i].number, why);
        positions += static_cast<int>(line.positions.size());
        form.lines.push_back(std::move(line));
    }
    if (form.lines.empty())
        return malformed(name, i < fields.size() ? fields[i].number : fields.back().number, "expected a 'line' field");
    if (positions != form.characters)
        return malformed(name, fields[3].number, "characters " + std::to_string(form.characters)
                                                     + ", but the lines hold " + std::to_string(positions));
    for (; i < fields.size() && fields[i].keyword == "chain"; ++i) {
        const std::vector<std::string> parts = words(fields[i].value);
        RhymeChain chain;
        if (parts.size() < 2 || (parts[0] != "平" && parts[0] != "仄"))
            return malformed(name, fields[i].number, "a chain is its class, 平 or 仄, and line numbers");
        chain.toneClass = parts[0] == "平" ? ToneClass::Ping : ToneClass::Ze;
        for (std::size_t p = 1; p < parts.size(); ++p) {
            int member = 0;
            if (!parseCount(parts[p], member) || member > static_cast<int>(form.lines.size()))
                return malformed(name, fields[i].number, "'" + parts[p] + "' is not a line of the form (1 to "
                                                             + std::to_string(form.lines.size()) + ")");
            TuneLine& line = form.lines[static_cast<std::size_t>(member - 1)];
            if (line.chain != 0)
                return malformed(name, fields[i].number, "line " + parts[p] + " is in two chains");
            line.chain = static_cast<int>(form.chains.size()) + 1;
            chain.lines.push_back(member);
        }
        form.chains.push_back(std::move(chain));
    }
    // After the chains an example is required. It must hold as many Han characters as the form and
    // be the block's last field.
    if (i >= fields.size() || fields[i].keyword != "example")
        return malformed(name, i < fields.size() ? fields[i].number : fields.back().number,
                         "expected 'chain' or 'example' (a block: names, pinyin, form, characters, lines, chains, example)");
    form.example = std::string(fields[i].value);
    if (hanCount(form.example) != static_cast<std::size_t>(form.characters))
        return malformed(name, fields[i].number, "the example has " + std::to_string(hanCount(form.example))
                                                     + " Han characters, the form " + std::to_string(form.characters));
    if (i + 1 < fields.size())
        return malformed(name, fields[i + 1].number, "nothing follows the example in a block");
    // Every line ending on a rhyme mark must belong to some chain.
    for (std::size_t l = 0; l < form.lines.size(); ++l)
        if (endsInRhyme(form.lines[l].end) && form.lines[l].chain == 0)
            return malformed(name, fields[0].number, "line " + std::to_string(l + 1) + " rhymes but is in no chain");
    return form;
}

// Edit distance in code points, for the names nearest a mistyped one.
std::size_t distance(const std::vector<std::string_view>& from, const std::vector<std::string_view>& to)
{
    // Keeps a single row of the edit-distance table; diagonal holds the previous row's entry at j
    // - 1. 念奴娇 against 念奴嬌 gives 1.
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

}  // namespace

// An end missing from kEndMarks gives an empty mark.
std::string_view lineEndMark(LineEnd end)
{
    for (const EndMark& mark : kEndMarks)
        if (mark.end == end)
            return mark.text;
    return {};
}

bool endsInRhyme(LineEnd end)
{
    // 句, 叠 and 重 end without a new rhyme; 韵, 叶 and the four 换 marks all rhyme.
    return end != LineEnd::Plain && end != LineEnd::Repeat && end != LineEnd::RepeatRhyme;
}

// Rebuilds the text parseLine reads: a 读 follows position p when a pause equals p + 1, and the end
// mark comes last.
std::string lineText(const TuneLine& line)
{
    std::string text;
    std::size_t pause = 0;
    for (std::size_t p = 0; p < line.positions.size(); ++p) {
        text += rhymes::toneClassMark(line.positions[p]);
        if (pause < line.pauses.size() && line.pauses[pause] == static_cast<int>(p + 1)) {
            text += kPause;
            ++pause;
        }
    }
    return text + std::string(lineEndMark(line.end));
}

// Hands the example out to the form's lines by counting Han characters. A line is left only when
// its next Han character arrives, so punctuation after a full line stays with it. With lines of 4
// and 3, "春花秋月，何时了。" gives "春花秋月，" and "何时了。". Text after the last line fills is dropped.
std::vector<std::string> exampleLines(const TuneForm& form)
{
    std::vector<std::string> lines(form.lines.size());
    std::size_t line = 0, placed = 0;
    const std::string_view text = form.example;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const bool han = isHan(rhymes::utf8::next(text, at));
        if (han && line < lines.size() && placed == form.lines[line].positions.size()) {
            ++line;
            placed = 0;
        }
        if (line >= lines.size())
            break;
        lines[line] += text.substr(start, at - start);
        placed += han;
    }
    return lines;
}

// Text that parses as pinyin becomes its syllables without tones, joined. Anything else is
// lowercased in ASCII, with blanks, apostrophes and tabs removed.
std::string spellingKey(std::string_view query)
{
    if (rhymes::looksLikePinyin(query)) {
        if (const auto syllables = rhymes::parsePinyin(query)) {
            std::string key;
            for (rhymes::Syllable syllable : *syllables) {
                syllable.tone = 0;
                key += syllable.numbered();
            }
            return key;
        }
    }
    std::string key;
    for (const char c : query)
        if (c != ' ' && c != '\'' && c != '\t')
            key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return key;
}

std::variant<TuneBook, LexiconError> TuneBook::load(const std::string& path)
{
    // The shipped table is about 2 MB; a file far larger is not a 词谱.
    constexpr std::uint64_t kMaxBytes = 64ull << 20;
    std::string content, failure;
    if (!rhymes::platform::readWhole(path, kMaxBytes, content, failure))
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, failure};
    return parse(content, path);
}

std::variant<TuneBook, LexiconError> TuneBook::parse(std::string_view content, const std::string& name)
{
    // A UTF-8 byte order mark at the start is skipped.
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3);
    if (!rhymes::utf8::isValid(content)) {
        // The line of the first bad byte, so that the user can find it.
        std::size_t at = 0;
        // Steps until the first invalid code point; the newlines before the stop give its line.
        while (at < content.size() && rhymes::utf8::next(content, at) != rhymes::utf8::kInvalid) {}
        const int line = 1 + static_cast<int>(std::count(content.begin(), content.begin() + static_cast<long>(at), '\n'));
        return malformed(name, line, "the line is not UTF-8 text");
    }
    TuneBook book;
    std::vector<Field> block;
    // A form whose first name is known joins that tune only if its full name list is the same. A
    // new tune is refused if any of its names already belongs to another tune. A second form with
    // a number the tune already has is refused; block[2] is the form field, which parseBlock has
    // checked.
    const auto finishBlock = [&]() -> std::optional<LexiconError> {
        if (block.empty())
            return std::nullopt;
        std::vector<std::string> names, spellings;
        auto parsed = parseBlock(block, name, names, spellings);
        if (auto* error = std::get_if<LexiconError>(&parsed))
            return std::move(*error);
        const auto known = book.byName_.find(names.front());
        std::size_t index = known == book.byName_.end() ? book.tunes_.size() : known->second;
        if (index == book.tunes_.size()) {
            for (const std::string& other : names)
                if (book.byName_.count(other))
                    return malformed(name, block.front().number, "the name " + other + " is also a name of "
                                                                     + book.tunes_[book.byName_[other]].name());
            book.tunes_.push_back(Tune{names, spellings, {}});
            for (const std::string& other : names)
                book.byName_.emplace(other, index);
            for (const std::string& spelling : spellings) {
                // Only the last owner is compared, which is enough because one block's spellings
                // all share the same index.
                std::vector<std::size_t>& owners = book.bySpelling_[spelling];
                if (owners.empty() || owners.back() != index)
                    owners.push_back(index);
            }
        } else if (book.tunes_[index].names != names) {
            return malformed(name, block.front().number, "the names differ from those of the tune's other forms ("
                                                             + std::string(block.front().value) + ")");
        }
        Tune& tune = book.tunes_[index];
        const int number = std::get<TuneForm>(parsed).number;
        if (std::any_of(tune.forms.begin(), tune.forms.end(), [&](const TuneForm& form) { return form.number == number; }))
            return malformed(name, block[2].number, tune.name() + " has a form " + std::to_string(number) + " already");
        tune.forms.push_back(std::move(std::get<TuneForm>(parsed)));
        block.clear();
        return std::nullopt;
    };
    int number = 0;
    // Lines split at \n with a trailing \r removed. A # line is skipped without ending the block,
    // a blank line ends it, and anything else must split at its first blank into a non-empty
    // keyword and a value.
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line[0] == '#')
            continue;
        if (line.empty()) {
            if (auto error = finishBlock())
                return std::move(*error);
            continue;
        }
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || blank == 0)
            return malformed(name, number, "expected a keyword, a blank and a value");
        block.push_back({number, line.substr(0, blank), line.substr(blank + 1)});
    }
    if (auto error = finishBlock())
        return std::move(*error);
    // Forms are sorted before byCharacters_ records (tune, form) indexes, so those indexes match
    // the final order.
    for (std::size_t t = 0; t < book.tunes_.size(); ++t) {
        Tune& tune = book.tunes_[t];
        std::sort(tune.forms.begin(), tune.forms.end(),
                  [](const TuneForm& a, const TuneForm& b) { return a.number < b.number; });
        for (std::size_t f = 0; f < tune.forms.size(); ++f)
            book.byCharacters_[tune.forms[f].characters].emplace_back(t, f);
    }
    return book;
}

// After trimming spaces, an exact name gives that one tune. Otherwise every tune listing the
// query's spelling key is returned in load order, and no match gives an empty list.
std::vector<const Tune*> TuneBook::find(std::string_view query) const
{
    while (!query.empty() && query.front() == ' ')
        query.remove_prefix(1);
    while (!query.empty() && query.back() == ' ')
        query.remove_suffix(1);
    if (const auto named = byName_.find(std::string(query)); named != byName_.end())
        return {&tunes_[named->second]};
    std::vector<const Tune*> found;
    if (const auto spelled = bySpelling_.find(spellingKey(query)); spelled != bySpelling_.end())
        for (const std::size_t index : spelled->second)
            found.push_back(&tunes_[index]);
    return found;
}

// Tries the whole title, then each piece between dots from left to right, splitting at whichever
// dot comes first. "念奴娇·赤壁怀古" finds 念奴娇 on the first piece.
const Tune* TuneBook::namedIn(std::string_view title) const
{
    if (const auto named = byName_.find(std::string(title)); named != byName_.end())
        return &tunes_[named->second];
    // The two dots that part a tune from its title, the full-width katakana one and the middle dot.
    constexpr std::string_view kDots[] = {"・", "·"};
    std::size_t start = 0;
    while (start <= title.size()) {
        std::size_t stop = std::string_view::npos;
        std::size_t width = 0;
        for (const std::string_view dot : kDots) {
            const std::size_t at = title.find(dot, start);
            if (at < stop) {
                stop = at;
                width = dot.size();
            }
        }
        const std::string_view part = title.substr(start, stop == std::string_view::npos ? stop : stop - start);
        if (const auto named = byName_.find(std::string(part)); named != byName_.end())
            return &tunes_[named->second];
        if (stop == std::string_view::npos)
            break;
        start = stop + width;
    }
    return nullptr;
}

// A pinyin query is compared by letters of its spelling key against each tune's spellings. Any
// other query is compared by code points against each name, and that name becomes the label.
// Queries are cut to 16 characters or 64 letters.
std::vector<std::string> TuneBook::nearestNames(std::string_view query, std::size_t count) const
{
    // A pasted page is no tune's name: its first characters are enough to compare.
    constexpr std::size_t kCompared = 16;
    std::vector<std::string_view> asked = rhymes::utf8::characters(query);
    asked.resize(std::min(asked.size(), kCompared));
    const std::string key = spellingKey(query);
    std::vector<std::string_view> keyLetters = rhymes::utf8::characters(key);
    keyLetters.resize(std::min(keyLetters.size(), 4 * kCompared));
    const bool latin = rhymes::looksLikePinyin(query);
    std::vector<std::pair<std::size_t, std::string>> scored;
    for (const Tune& tune : tunes_) {
        std::size_t best = std::string_view::npos;
        std::string label = tune.name();
        if (latin) {
            for (const std::string& spelling : tune.pinyin)
                best = std::min(best, distance(keyLetters, rhymes::utf8::characters(spelling)));
        } else {
            for (const std::string& other : tune.names) {
                const std::size_t d = distance(asked, rhymes::utf8::characters(other));
                if (d < best) {
                    best = d;
                    label = other;
                }
            }
        }
        // A name with nothing in common with the query is no suggestion.
        const std::size_t compared = latin ? keyLetters.size() : asked.size();
        // A distance of at least the query's length means nothing in common, so that tune is left
        // out. The stable sort keeps load order among equal distances.
        if (best < compared)
            scored.emplace_back(best, std::move(label));
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < scored.size() && nearest.size() < count; ++i)
        nearest.push_back(scored[i].second);
    return nearest;
}

// The pointers lead into this book's own tunes and forms, so they last only as long as the book.
std::vector<TuneBook::FormOf> TuneBook::formsWithCharacters(int characters) const
{
    std::vector<FormOf> forms;
    if (const auto found = byCharacters_.find(characters); found != byCharacters_.end())
        for (const auto& [tune, form] : found->second)
            forms.push_back({&tunes_[tune], &tunes_[tune].forms[form]});
    return forms;
}

std::vector<const Tune*> TuneBook::ordered(Order order) const
{
    std::vector<const Tune*> list;
    for (const Tune& tune : tunes_)
        list.push_back(&tune);
    const auto spelling = [](const Tune* tune) -> const std::string& {
        static const std::string none;
        return tune->pinyin.empty() ? none : tune->pinyin.front();
    };
    // Length order compares each tune's smallest-numbered form first. Ties then go by first pinyin
    // spelling, with no spelling sorting first, and finally by name.
    std::stable_sort(list.begin(), list.end(), [&](const Tune* a, const Tune* b) {
        if (order == Order::Length && a->forms.front().characters != b->forms.front().characters)
            return a->forms.front().characters < b->forms.front().characters;
        if (spelling(a) != spelling(b))
            return spelling(a) < spelling(b);
        return a->name() < b->name();
    });
    return list;
}

std::vector<const Tune*> TuneBook::search(std::string_view text, Order order) const
{
    std::vector<const Tune*> list = ordered(order);
    if (text.empty())
        return list;
    const std::string key = spellingKey(text);
    // A tune matches when any name holds the text, or when any spelling begins with the text's
    // spelling key. An empty key matches by name only.
    const auto matches = [&](const Tune* tune) {
        for (const std::string& name : tune->names)
            if (name.find(text) != std::string::npos)
                return true;
        if (key.empty())
            return false;
        for (const std::string& spelling : tune->pinyin)
            if (spelling.compare(0, key.size(), key) == 0)
                return true;
        return false;
    };
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Tune* tune) { return !matches(tune); }), list.end());
    return list;
}

std::string tuneBookPath(const std::string& lexiconPath)
{
    namespace platform = rhymes::platform;
    // The tune book is expected as ci-tunes.txt in the lexicon file's directory.
    return platform::utf8Path(platform::fileSystemPath(lexiconPath).parent_path() / "ci-tunes.txt");
}

}  // namespace verse
