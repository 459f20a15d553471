#include "rhymes/classical.h"

#include "rhymes/finals.h"
#include "rhymes/mappedfile.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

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

// Each character's syllable in the entry, 儿 of an erhua syllable taking the syllable's (marked
// in erhua); nullptr where the syllables do not line up with the characters.
std::vector<const Syllable*> characterSyllables(const Entry& entry, const std::vector<std::string_view>& characters,
                                                std::vector<bool>& erhua)
{
    std::vector<const Syllable*> syllables(characters.size(), nullptr);
    erhua.assign(characters.size(), false);
    std::size_t syllable = 0;
    for (std::size_t i = 0; i < characters.size() && syllable < entry.syllables.size(); ++i) {
        const Syllable& own = entry.syllables[syllable];
        syllables[i] = &own;
        if (own.erhua && i + 1 < characters.size() && characters[i + 1] == "儿") {
            syllables[++i] = &own;
            erhua[i] = true;
        }
        ++syllable;
    }
    return syllables;
}

// The readings column: numbered syllables separated by blanks, as final ids and tones.
std::optional<std::vector<std::pair<std::int8_t, std::int8_t>>> parseReadings(std::string_view text)
{
    std::vector<std::pair<std::int8_t, std::int8_t>> readings;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        const std::string_view one = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        if (one.empty())
            continue;
        const std::optional<Syllable> syllable = parseSyllable(one);
        const int final = syllable ? finalId(syllable->final) : -1;
        if (!syllable || syllable->tone == 0 || final < 0)
            return std::nullopt;
        readings.emplace_back(static_cast<std::int8_t>(final), static_cast<std::int8_t>(syllable->tone));
    }
    if (readings.empty())
        return std::nullopt;
    return readings;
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

// One line of the book as parsing meets it; sorted by character afterwards.
struct RhymeBook::Listing {
    char32_t codePoint;
    std::uint32_t group;
    std::uint32_t tie;
};

// The lines are pushed as they come and sorted once, so that loading allocates a few arrays and
// not a node a character.
std::variant<RhymeBook, LexiconError> RhymeBook::parse(std::string_view content, const std::string& name)
{
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3);
    RhymeBook book;
    std::vector<Listing> listings;
    listings.reserve(content.size() / 20);  // the shipped books' lines are 23 bytes or so
    // By their text in the file, which outlives parsing; a book lists its groups one after
    // another, so a group is looked up only where it changes.
    std::unordered_map<std::string_view, std::uint32_t> groupIds;
    std::string_view lastGroup;
    std::uint32_t lastGroupId = 0;
    std::unordered_map<std::string_view, std::uint32_t> tieIds;
    int number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        const std::string_view line = withoutLineEnd(content.substr(0, end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        const std::size_t second = tab == std::string_view::npos ? tab : line.find('\t', tab + 1);
        if (tab == std::string_view::npos
            || (second != std::string_view::npos && line.find('\t', second + 1) != std::string_view::npos))
            return malformed(name, number, "expected a character, a tab, a group, and a tab and readings or none");
        const std::string_view character = line.substr(0, tab);
        const std::string_view group = line.substr(tab + 1, second == std::string_view::npos ? second : second - tab - 1);
        const std::string_view readings = second == std::string_view::npos ? "*" : line.substr(second + 1);
        // The tabs split no character, so the line is UTF-8 if its fields are; a group as the line
        // before it was checked there.
        if (!utf8::isValid(character) || (group != lastGroup && !utf8::isValid(group)) || !utf8::isValid(readings))
            return malformed(name, number, "the line is not UTF-8 text");
        // The line is valid UTF-8, so one character is one decoded code point that ends it.
        std::size_t afterFirst = 0;
        const char32_t codePoint = character.empty() ? utf8::kInvalid : utf8::next(character, afterFirst);
        if (codePoint == utf8::kInvalid || afterFirst != character.size())
            return malformed(name, number, "expected one character before the tab");
        if (group.empty())
            return malformed(name, number, "no group after the tab");
        const auto [tie, newTie] = tieIds.try_emplace(readings, static_cast<std::uint32_t>(book.ties_.size()));
        if (newTie) {
            Tie own;
            if (readings == "-") {
                own.kind = Tie::Kind::None;
            } else if (readings != "*") {
                auto parsed = parseReadings(readings);
                if (!parsed)
                    return malformed(name, number, "expected readings in numbered pinyin (qu1 ou1), '*' or '-' after the group");
                own.kind = Tie::Kind::Readings;
                own.readings = std::move(*parsed);
            }
            book.ties_.push_back(std::move(own));
        }
        if (group != lastGroup) {
            const auto [found, added] = groupIds.try_emplace(group, static_cast<std::uint32_t>(book.groups_.size()));
            if (added) {
                const bool level = group.find("平") != std::string_view::npos;
                book.groups_.push_back({std::string(group), level ? ToneClass::Ping : ToneClass::Ze, {}});
            }
            lastGroup = group;
            lastGroupId = found->second;
        }
        listings.push_back({codePoint, lastGroupId, tie->second});
        book.groups_[lastGroupId].characters.emplace_back(character);
    }
    book.indexCharacters(listings);
    return book;
}

// Sorts the lines by code point, in two counting passes of 11 bits (code points have 21), then
// each character's few lines by group; both keep the file's order among equals, so that of a
// repeated (character, group) the first line comes first.
void RhymeBook::sortByCharacter(std::vector<Listing>& listings)
{
    constexpr int kBits = 11;
    constexpr std::uint32_t kMask = (1u << kBits) - 1;
    std::vector<Listing> sorted(listings.size());
    for (const int shift : {0, kBits}) {
        std::array<std::size_t, kMask + 2> starts{};
        for (const Listing& listing : listings)
            ++starts[((listing.codePoint >> shift) & kMask) + 1];
        for (std::size_t i = 1; i < starts.size(); ++i)
            starts[i] += starts[i - 1];
        for (const Listing& listing : listings)
            sorted[starts[(listing.codePoint >> shift) & kMask]++] = listing;
        listings.swap(sorted);
    }
    for (std::size_t first = 0, end = 0; first < listings.size(); first = end) {
        for (end = first + 1; end < listings.size() && listings[end].codePoint == listings[first].codePoint; ++end) {
            for (std::size_t at = end; at > first && listings[at - 1].group > listings[at].group; --at)
                std::swap(listings[at - 1], listings[at]);
        }
    }
}

// Lays the lines out by character, each character's groups in the book's order. Most characters
// are in one group, and the few hundred lists of several are shared too.
void RhymeBook::indexCharacters(std::vector<Listing>& listings)
{
    sortByCharacter(listings);
    constexpr std::uint32_t kNoList = 0xFFFFFFFF;
    std::vector<std::uint32_t> aloneIn(groups_.size(), kNoList);
    std::map<std::vector<int>, std::uint32_t> severalIn;
    std::vector<bool> repeatedIn(groups_.size(), false);
    std::vector<int> groups;
    characters_.reserve(listings.size());
    tieIds_.reserve(listings.size());
    for (std::size_t first = 0; first < listings.size();) {
        Character own{listings[first].codePoint, 0, static_cast<std::uint32_t>(tieIds_.size())};
        groups.clear();
        for (; first < listings.size() && listings[first].codePoint == own.codePoint; ++first) {
            const Listing& listing = listings[first];
            if (!groups.empty() && groups.back() == static_cast<int>(listing.group)) {
                repeatedIn[listing.group] = true;
                continue;
            }
            groups.push_back(static_cast<int>(listing.group));
            tieIds_.push_back(listing.tie);
        }
        if (groups.size() == 1) {
            std::uint32_t& list = aloneIn[static_cast<std::size_t>(groups[0])];
            if (list == kNoList) {
                list = static_cast<std::uint32_t>(groupLists_.size());
                groupLists_.push_back(groups);
            }
            own.groupList = list;
        } else {
            const auto [list, added] = severalIn.try_emplace(groups, static_cast<std::uint32_t>(groupLists_.size()));
            if (added)
                groupLists_.push_back(groups);
            own.groupList = list->second;
        }
        characters_.push_back(own);
    }
    // A character listed twice in a group is a member once, where it first comes.
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        if (!repeatedIn[group])
            continue;
        std::vector<std::string>& members = groups_[group].characters;
        std::unordered_set<std::string> seen;
        std::vector<std::string> firsts;
        for (std::string& member : members)
            if (seen.insert(member).second)
                firsts.push_back(std::move(member));
        members = std::move(firsts);
    }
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
    const Character* own = find(character);
    return own ? groupLists_[own->groupList] : kNoGroups;
}

ToneClass RhymeBook::classOf(std::string_view character) const
{
    ToneClass result = ToneClass::None;
    for (const int group : groupsOf(character))
        result = result | groupClass(group);
    return result;
}

const RhymeBook::Character* RhymeBook::find(std::string_view character) const
{
    if (character.empty())
        return nullptr;
    std::size_t at = 0;
    const char32_t codePoint = utf8::next(character, at);
    if (codePoint == utf8::kInvalid || at != character.size())
        return nullptr;
    const auto found = std::lower_bound(characters_.begin(), characters_.end(), codePoint,
                                        [](const Character& own, char32_t wanted) { return own.codePoint < wanted; });
    return found == characters_.end() || found->codePoint != codePoint ? nullptr : &*found;
}

// A neutral or missing tone is the weak form of a full one (头 in 石头): it goes where the same
// final in any tone does.
bool RhymeBook::tiedTo(const Tie& tie, int finalId, int tone)
{
    if (tie.kind != Tie::Kind::Readings)
        return tie.kind == Tie::Kind::Any;
    const bool toneless = tone == 0 || tone == 5;
    return std::any_of(tie.readings.begin(), tie.readings.end(), [finalId, tone, toneless](const auto& reading) {
        return reading.first == finalId && (toneless || reading.second == tone);
    });
}

std::vector<int> RhymeBook::groupsOf(std::string_view character, const Syllable& reading) const
{
    std::vector<int> groups;
    if (const Character* own = find(character)) {
        const int final = finalId(reading.final);
        const std::vector<int>& all = groupLists_[own->groupList];
        for (std::size_t i = 0; i < all.size(); ++i)
            if (tiedTo(ties_[tieIds_[own->firstTie + i]], final, reading.tone))
                groups.push_back(all[i]);
    }
    return groups;
}

ToneClass RhymeBook::classOf(std::string_view character, const Syllable& reading) const
{
    ToneClass result = ToneClass::None;
    for (const int group : groupsOf(character, reading))
        result = result | groupClass(group);
    return result;
}

const RhymeBook::Tie* RhymeBook::tieOf(std::string_view character, int group) const
{
    const Character* own = find(character);
    if (!own)
        return nullptr;
    const std::vector<int>& groups = groupLists_[own->groupList];
    const auto at = std::find(groups.begin(), groups.end(), group);
    return at == groups.end() ? nullptr : &ties_[tieIds_[own->firstTie + static_cast<std::size_t>(at - groups.begin())]];
}

bool RhymeBook::rhymesIn(std::string_view character, int group, int finalId, int tone) const
{
    const Tie* tie = tieOf(character, group);
    return tie && tiedTo(*tie, finalId, tone);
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
    std::vector<bool> erhua;
    const std::vector<const Syllable*> syllables = characterSyllables(entry, characters, erhua);
    const RhymeBook* book = books.of(scheme);
    const RhymeBook* other = scheme == Scheme::Pingshui ? &books.cilin : &books.pingshui;
    // By the character's reading in the entry; the 儿 of an erhua syllable has none of its own.
    const auto classIn = [&](const RhymeBook& one, std::size_t i) {
        return syllables[i] && !erhua[i] ? one.classOf(characters[i], *syllables[i]) : one.classOf(characters[i]);
    };
    std::vector<ToneClass> classes;
    classes.reserve(characters.size());
    for (std::size_t i = 0; i < characters.size(); ++i) {
        ToneClass toneClass = ToneClass::None;
        if (book) {
            toneClass = classIn(*book, i);
            if (toneClass == ToneClass::None)
                toneClass = classIn(*other, i);
        }
        if (toneClass == ToneClass::None)
            toneClass = toneClassOfTone(syllables[i] ? syllables[i]->tone : 0);
        classes.push_back(toneClass);
    }
    return classes;
}

}  // namespace rhymes
