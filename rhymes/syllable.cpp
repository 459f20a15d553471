#include "rhymes/syllable.h"

#include "rhymes/finals.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <unordered_map>

namespace rhymes {

namespace {

// The vowels and nasals that carry tone marks, plain and with the marks of tones 1 to 4.
// Upper-case rows are read, never written.
struct MarkRow {
    std::string_view plain;
    std::string_view marked[4];
};

constexpr MarkRow kMarks[] = {
    {"a", {"ā", "á", "ǎ", "à"}}, {"e", {"ē", "é", "ě", "è"}}, {"i", {"ī", "í", "ǐ", "ì"}},
    {"o", {"ō", "ó", "ǒ", "ò"}}, {"u", {"ū", "ú", "ǔ", "ù"}}, {"ü", {"ǖ", "ǘ", "ǚ", "ǜ"}},
    {"ê", {"ê̄", "ế", "ê̌", "ề"}}, {"m", {"m̄", "ḿ", "m̌", "m̀"}}, {"n", {"n̄", "ń", "ň", "ǹ"}},
    {"A", {"Ā", "Á", "Ǎ", "À"}}, {"E", {"Ē", "É", "Ě", "È"}}, {"I", {"Ī", "Í", "Ǐ", "Ì"}},
    {"O", {"Ō", "Ó", "Ǒ", "Ò"}}, {"U", {"Ū", "Ú", "Ǔ", "Ù"}}, {"Ü", {"Ǖ", "Ǘ", "Ǚ", "Ǜ"}},
};

// Combining marks after a letter: the four tone marks, then the marks that make u into ü and
// e into ê (circumflex, or the ring some texts use).
constexpr char32_t kToneMarks[4] = {0x0304, 0x0301, 0x030C, 0x0300};
constexpr char32_t kDiaeresis = 0x0308;
constexpr char32_t kCircumflex = 0x0302;
constexpr char32_t kRingAbove = 0x030A;

// Inside the parser a syllable is plain ASCII: ü is 'v' and ê is 'E'.
constexpr char kUmlautU = 'v';
constexpr char kCircumflexE = 'E';

char asciiLetter(std::string_view plain)
{
    if (plain == "ü" || plain == "Ü")
        return kUmlautU;
    if (plain == "ê")
        return kCircumflexE;
    const char letter = plain[0];
    return (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
}

struct MarkedLetter {
    char letter;
    int tone;
};

// Precomposed marked letters by code point; those that are only combining sequences (ê̄, m̄)
// are read through the combining marks instead.
const std::unordered_map<char32_t, MarkedLetter>& precomposedLetters()
{
    static const std::unordered_map<char32_t, MarkedLetter> letters = [] {
        std::unordered_map<char32_t, MarkedLetter> map;
        for (const MarkRow& row : kMarks) {
            for (int tone = 1; tone <= 4; ++tone) {
                const std::string_view text = row.marked[tone - 1];
                std::size_t position = 0;
                const char32_t codePoint = utf8::next(text, position);
                if (position == text.size())
                    map.emplace(codePoint, MarkedLetter{asciiLetter(row.plain), tone});
            }
        }
        return map;
    }();
    return letters;
}

struct Spelled {
    std::string initial;
    int final = -1;
};

std::vector<std::string_view> words(std::string_view list)
{
    std::vector<std::string_view> result;
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = std::min(list.find(' ', start), list.size());
        if (end > start)
            result.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// How pinyin writes a final after an initial, in UTF-8: ü stays only after n and l.
std::string spellAfter(std::string_view initial, std::string_view final)
{
    std::string text(final);
    if (text == "-i")
        text = "i";
    if (initial == "j" || initial == "q" || initial == "x")
        replaceAll(text, "ü", "u");
    return std::string(initial) + text;
}

std::string spell(std::string_view initial, std::string_view final)
{
    const int id = finalId(final);
    if (initial.empty() && id >= 0 && !kFinals[id].alone.empty())
        return std::string(kFinals[id].alone);
    if (id >= 0)
        return spellAfter(initial, final);
    return std::string(initial) + std::string(final);
}

std::string toAscii(std::string text)
{
    replaceAll(text, "ü", std::string(1, kUmlautU));
    replaceAll(text, "ê", std::string(1, kCircumflexE));
    return text;
}

// Every spelling of every syllable the finals table allows, in the parser's ASCII. Besides the
// standard spellings: ü written v after j q x y (jv, yv), and lue / nue for lüe / nüe, which
// many texts write.
const std::unordered_map<std::string, Spelled>& spellings()
{
    static const std::unordered_map<std::string, Spelled> map = [] {
        std::unordered_map<std::string, Spelled> result;
        for (int id = 0; id < kFinalCount; ++id) {
            const FinalRow& row = kFinals[id];
            if (!row.alone.empty())
                result.emplace(toAscii(std::string(row.alone)), Spelled{"", id});
            for (std::string_view initial : words(row.initials)) {
                result.emplace(toAscii(spellAfter(initial, row.final)), Spelled{std::string(initial), id});
                if (row.final.substr(0, 2) == "ü" && (initial == "j" || initial == "q" || initial == "x"))
                    result.emplace(toAscii(std::string(initial) + std::string(row.final)),
                                   Spelled{std::string(initial), id});
            }
        }
        for (const char* alone : {"yu", "yue", "yuan", "yun"}) {
            std::string withV = alone;
            withV[1] = kUmlautU;
            result.emplace(withV, result.at(alone));
        }
        result.emplace("lue", result.at("lve"));
        result.emplace("nue", result.at("nve"));
        return result;
    }();
    return map;
}

struct Letters {
    std::string ascii;
    int tone = 0;
};

// Reads one syllable's letters and tone from any of its spellings; nullopt for a character
// that pinyin has no use for, a tone given twice or a digit anywhere but at the end.
std::optional<Letters> readLetters(std::string_view text)
{
    Letters result;
    const auto setTone = [&result](int tone) {
        if (result.tone != 0)
            return false;
        result.tone = tone;
        return true;
    };
    for (std::size_t position = 0; position < text.size();) {
        const char32_t codePoint = utf8::next(text, position);
        std::string& ascii = result.ascii;
        const char last = ascii.empty() ? '\0' : ascii.back();
        if (codePoint >= 'a' && codePoint <= 'z') {
            ascii += static_cast<char>(codePoint);
        } else if (codePoint >= 'A' && codePoint <= 'Z') {
            ascii += static_cast<char>(codePoint - 'A' + 'a');
        } else if (codePoint >= '1' && codePoint <= '5') {
            if (position != text.size() || ascii.empty() || !setTone(static_cast<int>(codePoint - '0')))
                return std::nullopt;
        } else if (codePoint == ':' && last == 'u') {
            ascii.back() = kUmlautU;
        } else if (codePoint == '^' && last == 'e') {
            ascii.back() = kCircumflexE;
        } else if (codePoint == 0x00FC || codePoint == 0x00DC) {
            ascii += kUmlautU;
        } else if (codePoint == 0x00EA || codePoint == 0x00CA) {
            ascii += kCircumflexE;
        } else if (codePoint == kDiaeresis && last == 'u') {
            ascii.back() = kUmlautU;
        } else if ((codePoint == kCircumflex || codePoint == kRingAbove) && last == 'e') {
            ascii.back() = kCircumflexE;
        } else if (const auto* mark = std::find(std::begin(kToneMarks), std::end(kToneMarks), codePoint);
                   mark != std::end(kToneMarks)) {
            if (ascii.empty() || !setTone(static_cast<int>(mark - kToneMarks) + 1))
                return std::nullopt;
        } else if (const auto found = precomposedLetters().find(codePoint); found != precomposedLetters().end()) {
            ascii += found->second.letter;
            if (!setTone(found->second.tone))
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (result.ascii.empty())
        return std::nullopt;
    return result;
}

std::string_view markedLetter(std::string_view plain, int tone)
{
    for (const MarkRow& row : kMarks)
        if (row.plain == plain)
            return row.marked[tone - 1];
    return plain;
}

// Where pinyin puts the tone mark: on a or e (ê) if there is one, on the o of ou, else on the
// last vowel; a syllabic nasal carries it on its m or n.
std::size_t markPosition(const std::vector<std::string_view>& letters)
{
    const auto find = [&letters](std::initializer_list<std::string_view> wanted) -> std::size_t {
        for (std::size_t i = 0; i < letters.size(); ++i)
            if (std::find(wanted.begin(), wanted.end(), letters[i]) != wanted.end())
                return i;
        return letters.size();
    };
    if (const std::size_t at = find({"a", "e", "ê"}); at < letters.size())
        return at;
    for (std::size_t i = 0; i + 1 < letters.size(); ++i)
        if (letters[i] == "o" && letters[i + 1] == "u")
            return i;
    for (std::size_t i = letters.size(); i-- > 0;)
        if (letters[i] == "i" || letters[i] == "o" || letters[i] == "u" || letters[i] == "ü")
            return i;
    return find({"m", "n"});
}

}  // namespace

std::string Syllable::numbered() const
{
    std::string text = spell(initial, final);
    replaceAll(text, "ü", "v");
    if (erhua)
        text += 'r';
    if (tone > 0)
        text += static_cast<char>('0' + tone);
    return text;
}

std::string Syllable::marked() const
{
    const std::string spelled = spell(initial, final);
    std::vector<std::string_view> letters = utf8::characters(spelled);
    std::string text;
    const std::size_t markAt = (tone >= 1 && tone <= 4) ? markPosition(letters) : letters.size();
    for (std::size_t i = 0; i < letters.size(); ++i)
        text += i == markAt ? markedLetter(letters[i], tone) : letters[i];
    if (erhua)
        text += 'r';
    return text;
}

bool operator==(const Syllable& left, const Syllable& right)
{
    return left.initial == right.initial && left.final == right.final && left.tone == right.tone
        && left.erhua == right.erhua;
}

bool operator!=(const Syllable& left, const Syllable& right)
{
    return !(left == right);
}

std::optional<Syllable> parseSyllable(std::string_view text)
{
    const std::optional<Letters> letters = readLetters(text);
    if (!letters)
        return std::nullopt;
    const auto& map = spellings();
    bool erhua = false;
    auto found = map.find(letters->ascii);
    // An r after a whole syllable is the 儿 of an erhua word folded into it (huar, wanr).
    if (found == map.end() && letters->ascii.size() > 1 && letters->ascii.back() == 'r') {
        found = map.find(letters->ascii.substr(0, letters->ascii.size() - 1));
        erhua = found != map.end() && kFinals[found->second.final].final != "er";
        if (!erhua)
            found = map.end();
    }
    if (found == map.end())
        return std::nullopt;
    Syllable syllable;
    syllable.initial = found->second.initial;
    syllable.final = std::string(kFinals[found->second.final].final);
    syllable.tone = letters->tone;
    syllable.erhua = erhua;
    return syllable;
}

namespace {

bool isSeparator(char32_t codePoint)
{
    return codePoint == ' ' || codePoint == '\t' || codePoint == '\'' || codePoint == '-' || codePoint == 0x2019
        || codePoint == 0x3000;
}

// Splits run-together syllables: at each point the longest syllable whose rest also splits.
// Positions that have failed once are remembered, so the search stays linear in practice.
bool splitRun(std::string_view run, std::size_t start, std::vector<std::size_t>& ends,
              std::vector<bool>& failed, std::vector<Syllable>& out)
{
    if (start == run.size())
        return true;
    if (failed[start])
        return false;
    for (std::size_t i = ends.size(); i-- > 0;) {
        if (ends[i] <= start)
            break;
        const std::size_t end = ends[i];
        std::optional<Syllable> syllable = parseSyllable(run.substr(start, end - start));
        if (!syllable)
            continue;
        const std::size_t size = out.size();
        out.push_back(std::move(*syllable));
        if (splitRun(run, end, ends, failed, out))
            return true;
        out.resize(size);
    }
    failed[start] = true;
    return false;
}

}  // namespace

std::optional<std::vector<Syllable>> parsePinyin(std::string_view text)
{
    std::vector<Syllable> result;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t start = position;
        char32_t codePoint = utf8::next(text, position);
        if (isSeparator(codePoint))
            continue;
        std::size_t end = position;
        while (end < text.size()) {
            std::size_t after = end;
            if (isSeparator(utf8::next(text, after)))
                break;
            end = after;
        }
        const std::string_view run = text.substr(start, end - start);
        position = end;
        if (std::optional<Syllable> whole = parseSyllable(run)) {
            result.push_back(std::move(*whole));
            continue;
        }
        // No word runs this long unbroken; refusing it keeps the split search small.
        if (run.size() > 64)
            return std::nullopt;
        // Character boundaries of the run, where a syllable may end.
        std::vector<std::size_t> ends;
        for (std::size_t at = 0; at < run.size();) {
            utf8::next(run, at);
            ends.push_back(at);
        }
        std::vector<bool> failed(run.size() + 1, false);
        if (!splitRun(run, 0, ends, failed, result))
            return std::nullopt;
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

bool looksLikePinyin(std::string_view input)
{
    bool letter = false;
    for (std::size_t position = 0; position < input.size();) {
        const char32_t codePoint = utf8::next(input, position);
        if ((codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z')
            || codePoint == 0x00FC || codePoint == 0x00DC || codePoint == 0x00EA || codePoint == 0x00CA
            || precomposedLetters().count(codePoint) != 0) {
            letter = true;
        } else if (!((codePoint >= '0' && codePoint <= '9') || codePoint == ':' || codePoint == '^'
                     || isSeparator(codePoint) || codePoint == kDiaeresis
                     || codePoint == kCircumflex || codePoint == kRingAbove
                     || std::find(std::begin(kToneMarks), std::end(kToneMarks), codePoint)
                            != std::end(kToneMarks))) {
            return false;
        }
    }
    return letter;
}

}  // namespace rhymes
