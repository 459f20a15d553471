#include "rhymes/classical.h"

#include "rhymes/mappedfile.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <filesystem>

namespace rhymes {

namespace {

const std::vector<int> kNoGroups;
const std::vector<std::string> kNoCharacters;

std::string_view withoutLineEnd(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

LexiconError malformed(const std::string& name, int line, std::string reason)
{
    return {LexiconError::Kind::Malformed, name, line, std::move(reason)};
}

// Each character's tone, 儿 of an erhua syllable taking the syllable's; 0 where the syllables
// do not line up with the characters.
std::vector<int> characterTones(const Entry& entry, const std::vector<std::string_view>& characters)
{
    std::vector<int> tones(characters.size(), 0);
    std::size_t syllable = 0;
    for (std::size_t i = 0; i < characters.size() && syllable < entry.syllables.size(); ++i) {
        const Syllable& own = entry.syllables[syllable];
        tones[i] = own.tone;
        if (own.erhua && i + 1 < characters.size() && characters[i + 1] == "儿")
            tones[++i] = own.tone;
        ++syllable;
    }
    return tones;
}

}  // namespace

std::variant<RhymeBook, LexiconError> RhymeBook::load(const std::string& path)
{
    // A book lists each character once or twice: the shipped ones are a few hundred KB.
    constexpr std::uint64_t kMaxBookBytes = 64ull << 20;
    std::string content, failure;
    if (!platform::readWhole(path, kMaxBookBytes, content, failure))
        return LexiconError{LexiconError::Kind::CannotRead, path, 0, failure};
    return parse(content, path);
}

std::variant<RhymeBook, LexiconError> RhymeBook::parse(std::string_view content, const std::string& name)
{
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3);
    RhymeBook book;
    std::unordered_map<std::string, int> groupIds;
    int number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string_view line = withoutLineEnd(content.substr(0, end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
            return malformed(name, number, "expected a character, a tab and a group");
        const std::string_view character = line.substr(0, tab);
        const std::string_view group = line.substr(tab + 1);
        if (!utf8::isValid(line))
            return malformed(name, number, "the line is not UTF-8 text");
        if (utf8::length(character) != 1)
            return malformed(name, number, "expected one character before the tab");
        if (group.empty())
            return malformed(name, number, "no group after the tab");
        auto [found, added] = groupIds.emplace(std::string(group), static_cast<int>(book.groups_.size()));
        if (added) {
            const bool level = group.find("平") != std::string_view::npos;
            book.groups_.push_back({std::string(group), level ? ToneClass::Ping : ToneClass::Ze, {}});
        }
        const int id = found->second;
        std::vector<int>& groups = book.byCharacter_[std::string(character)];
        if (std::find(groups.begin(), groups.end(), id) != groups.end())
            continue;
        groups.insert(std::upper_bound(groups.begin(), groups.end(), id), id);
        book.groups_[static_cast<std::size_t>(id)].characters.emplace_back(character);
    }
    return book;
}

std::string_view RhymeBook::groupName(int group) const
{
    if (group < 0 || group >= groupCount())
        return {};
    return groups_[static_cast<std::size_t>(group)].name;
}

ToneClass RhymeBook::groupClass(int group) const
{
    if (group < 0 || group >= groupCount())
        return ToneClass::None;
    return groups_[static_cast<std::size_t>(group)].toneClass;
}

const std::vector<std::string>& RhymeBook::charactersOf(int group) const
{
    if (group < 0 || group >= groupCount())
        return kNoCharacters;
    return groups_[static_cast<std::size_t>(group)].characters;
}

const std::vector<int>& RhymeBook::groupsOf(std::string_view character) const
{
    const auto found = byCharacter_.find(std::string(character));
    return found == byCharacter_.end() ? kNoGroups : found->second;
}

ToneClass RhymeBook::classOf(std::string_view character) const
{
    ToneClass result = ToneClass::None;
    for (const int group : groupsOf(character))
        result = result | groupClass(group);
    return result;
}

const RhymeBook* RhymeBooks::of(Scheme scheme) const
{
    if (scheme == Scheme::Pingshui)
        return &pingshui;
    if (scheme == Scheme::Cilin)
        return &cilin;
    return nullptr;
}

std::string rhymeBookPath(const std::string& lexiconPath, Scheme scheme)
{
    const char* file = scheme == Scheme::Pingshui ? "pingshui.txt" : scheme == Scheme::Cilin ? "cilin.txt" : nullptr;
    if (!file)
        return {};
    return platform::utf8Path(platform::fileSystemPath(lexiconPath).parent_path() / file);
}

std::variant<RhymeBooks, LexiconError> loadRhymeBooks(const std::string& lexiconPath)
{
    RhymeBooks books;
    for (const Scheme scheme : {Scheme::Pingshui, Scheme::Cilin}) {
        auto loaded = RhymeBook::load(rhymeBookPath(lexiconPath, scheme));
        if (auto* error = std::get_if<LexiconError>(&loaded))
            return std::move(*error);
        (scheme == Scheme::Pingshui ? books.pingshui : books.cilin) = std::move(std::get<RhymeBook>(loaded));
    }
    return books;
}

std::vector<ToneClass> toneClasses(const Entry& entry, Scheme scheme, const RhymeBooks& books)
{
    const std::vector<std::string_view> characters = utf8::characters(entry.text);
    const std::vector<int> tones = characterTones(entry, characters);
    const RhymeBook* book = books.of(scheme);
    const RhymeBook* other = scheme == Scheme::Pingshui ? &books.cilin : &books.pingshui;
    std::vector<ToneClass> classes;
    classes.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        ToneClass toneClass = ToneClass::None;
        if (book) {
            toneClass = book->classOf(characters[i]);
            if (toneClass == ToneClass::None)
                toneClass = other->classOf(characters[i]);
        }
        if (toneClass == ToneClass::None)
            toneClass = toneClassOfTone(tones[i]);
        classes.push_back(toneClass);
    }
    return classes;
}

}  // namespace rhymes
