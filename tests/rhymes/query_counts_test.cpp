// Queries on a generated lexicon full of words with several readings and tagged words, against
// an answer worked out by looking at every entry: the compiled lists count most words from their
// sizes and stop early under a limit, and must still count, leave out and order, in each of the
// orders, as a full look does.

#include "rhymes/classical.h"
#include "rhymes/finals.h"
#include "rhymes/lexicon.h"
#include "rhymes/near.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"
#include "pinyin_text.h"
#include "query_cases.h"
#include "splitmix64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <variant>
#include <vector>

namespace {

const char* const kSyllables[] = {"guang1", "chang2", "zhang3", "ming2", "xing2", "hang2", "zhong1", "tian1",
                                  "di4",    "hua1",   "jia1",   "shan1", "liang4", "feng1", "yue4",  "xue3",
                                  "lu4",    "yu2",    "he2",    "bo1",   "huar1",  "ran2"};

// Words of one to four characters, a fifth of them with a second reading, some tagged, counts
// and counts in the poems with many ties; every line different.
std::string generatedWords()
{
    SplitMix64 random(0x636f756e7473ull);
    std::string out;
    std::vector<std::string> lines;
    for (int word = 0; word < 3000; ++word) {
        const int length = 1 + static_cast<int>(random.next() % 4);
        const int readings = random.next() % 5 == 0 ? 2 : 1;
        std::string text;
        std::vector<std::string> pinyins(readings);
        for (int i = 0; i < length; ++i) {
            rhymes::utf8::append(text, static_cast<char32_t>(0x4E00 + random.next() % 400));
            for (std::string& pinyin : pinyins)
                pinyin += (i ? " " : "") + std::string(kSyllables[random.next() % std::size(kSyllables)]);
        }
        for (const std::string& pinyin : pinyins) {
            // An erhua syllable stands for two characters: such a reading is left out.
            if (pinyin.find("huar1") != std::string::npos)
                continue;
            // Tags left out by default, tags the orders weigh, and none.
            const char* const tags[] = {"tech", "species", "person", "org", "name", "place", "idiom", "official", "measure",
                                        "place,classical"};
            const std::uint64_t tag = random.next() % 25;
            const std::string tagged = tag < std::size(tags) ? tags[tag] : "";
            const std::uint64_t poetry = random.next() % 3 == 0 ? random.next() % 30 : 0;
            out += text + "\t" + pinyin + "\t" + std::to_string(random.next() % 40)
                + (poetry > 0 ? "\t" + tagged + "\t" + std::to_string(poetry) : tagged.empty() ? "" : "\t" + tagged) + "\n";
        }
    }
    return out;
}

struct Expected {
    std::size_t total = 0, near = 0, hidden = 0;
    std::vector<std::string> matches;  // "text pinyin", in order
};

std::string shown(const rhymes::Entry& entry)
{
    return entry.text + " " + numberedText(entry.syllables);
}

// The entries' indexes best first in an order, worked out from the entries: ties by count, then
// in file order.
std::vector<std::size_t> ordered(const std::vector<rhymes::Entry>& entries, rhymes::Order by)
{
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&entries](std::size_t a, std::size_t b) { return entries[a].count > entries[b].count; });
    const auto key = [&entries, by](std::size_t i) {
        const rhymes::Entry& entry = entries[i];
        return by == rhymes::Order::Poetry ? static_cast<double>(entry.poetry)
            : by == rhymes::Order::Lyrics  ? rhymes::lyricsScore(entry.count, entry.poetry, entry.tags)
                                           : 0.0;
    };
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key(a) > key(b); });
    return order;
}

// A query as a failure names it: the options the tests vary.
std::string described(const rhymes::Query& query)
{
    std::string text = " scheme " + std::string(rhymes::schemeId(query.scheme));
    if (query.near)
        text += " near";
    if (!query.merges.empty())
        text += " merges " + std::to_string(query.merges.size());
    text += " limit " + std::to_string(query.limit) + (query.includeTagged ? " all" : "") + " tone "
        + std::string(rhymes::toneFilterName(query.tone)) + " syllables " + std::to_string(query.syllables)
        + " length " + std::to_string(query.length);
    if (!query.pattern.empty())
        text += " pattern " + rhymes::patternText(query.pattern);
    return text + " order " + std::string(rhymes::orderName(rhymes::orderOf(query)));
}

const rhymes::Lexicon& generated()
{
    static const rhymes::Lexicon lexicon = [] {
        auto parsed = rhymes::Lexicon::parse(generatedWords(), "generated.txt");
        if (!std::holds_alternative<rhymes::Lexicon>(parsed))
            ADD_FAILURE() << "the generated lexicon does not parse";
        return std::get<rhymes::Lexicon>(std::move(parsed));
    }();
    return lexicon;
}

// The readings of the first `limit` words of kept (0: all): what a word kept under the limit
// shows.
std::vector<std::string> readingsOfKept(const std::vector<rhymes::Entry>& entries, const std::vector<std::size_t>& order,
                                        std::vector<std::string> kept, std::size_t limit,
                                        const std::function<bool(const rhymes::Entry&)>& shows)
{
    if (limit > 0 && kept.size() > limit)
        kept.resize(limit);
    // Best first by word, a word's readings side by side at its best one's place.
    std::vector<std::string> words;
    std::map<std::string, std::vector<std::string>> readingsOfWord;
    for (const std::size_t i : order)
        if (shows(entries[i]) && std::find(kept.begin(), kept.end(), entries[i].text) != kept.end()) {
            if (readingsOfWord.count(entries[i].text) == 0)
                words.push_back(entries[i].text);
            readingsOfWord[entries[i].text].push_back(shown(entries[i]));
        }
    std::vector<std::string> readings;
    for (const std::string& word : words)
        readings.insert(readings.end(), readingsOfWord[word].begin(), readingsOfWord[word].end());
    return readings;
}

// A reading against the answer worked out by hand: its counts, then its matches, the first
// that differs named.
void expectReading(const rhymes::Reading& reading, const Expected& answer, const std::string& what)
{
    ASSERT_EQ(reading.total, answer.total) << what;
    ASSERT_EQ(reading.nearTotal, answer.near) << what;
    ASSERT_EQ(reading.hiddenTagged, answer.hidden) << what;
    const std::vector<std::string>& expected = answer.matches;
    std::vector<std::string> matches;
    for (const rhymes::Entry* match : reading.matches)
        matches.push_back(shown(*match));
    for (std::size_t m = 0; m < std::min(matches.size(), expected.size()); ++m)
        ASSERT_EQ(matches[m], expected[m]) << what << " at match " << m;
    ASSERT_EQ(matches, expected) << what;
}

// The engine's one reading of input under the query against the answer worked out by hand
// for it: what was expected, and how many matches the reading holds.
struct Compared {
    Expected expected;
    std::size_t matches = 0;
};

using ByHand = Expected (*)(const rhymes::Lexicon&, const std::vector<rhymes::Syllable>&, const rhymes::Query&);

Compared compareOneReading(const rhymes::Lexicon& lexicon, const std::string& input, const rhymes::Query& query,
                           ByHand byHand)
{
    const rhymes::Answer answer = rhymes::answer(lexicon, input, query);
    if (answer.readings.size() != 1) {
        ADD_FAILURE() << input << ": " << answer.readings.size() << " readings";
        return {};
    }
    const rhymes::Reading& reading = answer.readings.front();
    Compared compared{byHand(lexicon, reading.pinyin, query), reading.matches.size()};
    expectReading(reading, compared.expected, input + described(query));
    return compared;
}

// The answer by hand: every entry looked at; words counted once, left out only when every
// matching reading is, kept best first by their best reading, each with all its matching readings.
Expected byHand(const rhymes::Lexicon& lexicon, const std::vector<rhymes::Syllable>& input, const rhymes::Query& query)
{
    const std::size_t compared = std::min<std::size_t>(input.size(), rhymes::kMaxComparedSyllables);
    const auto rhymes = [&](const rhymes::Entry& entry) {
        if (entry.syllables.size() < compared
            || (query.length > 0 && rhymes::utf8::length(entry.text) != static_cast<std::size_t>(query.length)))
            return false;
        for (std::size_t k = 0; k < compared; ++k)
            if (rhymes::rhymeGroupId(query.scheme, entry.syllables[entry.syllables.size() - compared + k])
                != rhymes::rhymeGroupId(query.scheme, input[input.size() - compared + k]))
                return false;
        return query.tone != rhymes::ToneFilter::Last || entry.syllables.back().tone == input.back().tone;
    };
    const std::vector<rhymes::Entry>& entries = lexicon.entries();
    const std::vector<std::size_t> order = ordered(entries, rhymes::orderOf(query));
    std::map<std::string, bool> shownWord;  // matching, and whether a reading of it is shown
    std::vector<std::string> kept;
    for (const std::size_t i : order) {
        if (!rhymes(entries[i]))
            continue;
        const bool hidden = !query.includeTagged && entries[i].tags.hasAny(rhymes::kHiddenByDefault);
        bool& anyShown = shownWord[entries[i].text];
        if (!hidden && !anyShown) {
            anyShown = true;
            kept.push_back(entries[i].text);
        }
    }
    Expected expected;
    for (const auto& [word, anyShown] : shownWord)
        (anyShown ? expected.total : expected.hidden) += 1;
    expected.matches = readingsOfKept(entries, order, kept, query.limit, [&](const rhymes::Entry& entry) {
        return rhymes(entry) && (query.includeTagged || !entry.tags.hasAny(rhymes::kHiddenByDefault));
    });
    return expected;
}

TEST(QueryCounts, AgreeWithEveryEntryLookedAt)
{
    const rhymes::Lexicon& lexicon = generated();
    ASSERT_GT(lexicon.size(), 3000u);
    SplitMix64 random(0x696e70757473ull);
    int compared = 0;
    std::size_t longest = 0;
    for (int i = 0; i < 40; ++i) {
        const rhymes::Entry& from = lexicon.entry(static_cast<std::uint32_t>(random.next() % lexicon.size()));
        const std::string input = numberedText(from.syllables);
        for (const rhymes::Scheme scheme : {rhymes::Scheme::Shisan, rhymes::Scheme::Final, rhymes::Scheme::Tongyun})
            for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}})
                for (const bool all : {false, true})
                    for (const rhymes::ToneFilter tone : {rhymes::ToneFilter::Any, rhymes::ToneFilter::Last})
                        for (const int length : {0, 2})
                            for (const rhymes::Order order : {rhymes::Order::Poetry, rhymes::Order::Everyday, rhymes::Order::Lyrics}) {
                                rhymes::Query query = with(scheme, 0, tone, length, limit);
                                query.order = order;
                                query.includeTagged = all;
                                const Compared one = compareOneReading(lexicon, input, query, byHand);
                                if (HasFailure())
                                    return;
                                compared += one.expected.total > 0;
                                longest = std::max(longest, one.matches);
                            }
    }
    // Most of the questions had answers, so the comparison was not of empty lists; and some
    // answers were long enough to be put in order by their ranks' digits.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(longest, 256u);
}

// The near answer by hand. An entry is exact when each compared syllable is in the input's
// group, near when each is in it or in a group near it; a word is exact when one of its shown
// readings is, near when only near ones are, left out when every matching reading is. The exact
// words come first, best first by their best exact reading, then the near ones by their best
// near reading, each part under the limit of its own, each word with its readings of that kind.
Expected nearByHand(const rhymes::Lexicon& lexicon, const std::vector<rhymes::Syllable>& input,
                        const rhymes::Query& query)
{
    enum Kind { None, Exact, Near };
    const rhymes::NearGroups groups(query.scheme, query.near, query.merges);
    const std::size_t compared = std::min<std::size_t>(input.size(), rhymes::kMaxComparedSyllables);
    const auto kindOf = [&](const rhymes::Entry& entry) {
        if (entry.syllables.size() < compared
            || (query.length > 0 && rhymes::utf8::length(entry.text) != static_cast<std::size_t>(query.length))
            || (query.tone == rhymes::ToneFilter::Last && entry.syllables.back().tone != input.back().tone))
            return None;
        Kind kind = Exact;
        for (std::size_t k = 0; k < compared; ++k) {
            const int own = rhymes::rhymeGroupId(query.scheme, entry.syllables[entry.syllables.size() - compared + k]);
            const int wanted = rhymes::rhymeGroupId(query.scheme, input[input.size() - compared + k]);
            if (own != wanted) {
                if (!groups.near(own, wanted))
                    return None;
                kind = Near;
            }
        }
        return kind;
    };
    const std::vector<rhymes::Entry>& entries = lexicon.entries();
    const std::vector<std::size_t> order = ordered(entries, rhymes::orderOf(query));
    const auto shownReading = [&query](const rhymes::Entry& entry) {
        return query.includeTagged || !entry.tags.hasAny(rhymes::kHiddenByDefault);
    };
    std::map<std::string, Kind> wordKind;  // the best kind of a word's shown readings; None: all left out
    for (const std::size_t i : order) {
        const Kind kind = kindOf(entries[i]);
        if (kind == None)
            continue;
        Kind& word = wordKind.emplace(entries[i].text, None).first->second;
        if (shownReading(entries[i]) && (word == None || kind == Exact))
            word = kind;
    }
    Expected expected;
    for (const auto& [word, kind] : wordKind)
        (kind == None ? expected.hidden : kind == Exact ? expected.total : expected.near) += 1;
    expected.total += expected.near;
    for (const Kind part : {Exact, Near}) {
        std::vector<std::string> kept;
        for (const std::size_t i : order)
            if (kindOf(entries[i]) == part && wordKind[entries[i].text] == part && shownReading(entries[i])
                && std::find(kept.begin(), kept.end(), entries[i].text) == kept.end())
                kept.push_back(entries[i].text);
        const std::vector<std::string> readings = readingsOfKept(
            entries, order, kept, query.limit,
            [&](const rhymes::Entry& entry) { return kindOf(entry) == part && shownReading(entry); });
        expected.matches.insert(expected.matches.end(), readings.begin(), readings.end());
    }
    return expected;
}

TEST(QueryCounts, NearRhymesAgreeWithEveryEntryLookedAt)
{
    const rhymes::Lexicon& lexicon = generated();
    SplitMix64 random(0x6e656172ull);
    const std::vector<std::vector<rhymes::Merge>> mergeSets = {{}, {{"ang", "ian"}}, {{"a", "ua"}, {"eng", "ong"}}};
    int nearAnswers = 0;
    for (int i = 0; i < 30; ++i) {
        const rhymes::Entry& from = lexicon.entry(static_cast<std::uint32_t>(random.next() % lexicon.size()));
        const std::string input = numberedText(from.syllables);
        for (const rhymes::Scheme scheme : {rhymes::Scheme::Shisan, rhymes::Scheme::Final, rhymes::Scheme::Tongyun})
            for (const bool builtIn : {false, true})
                for (const auto& merges : mergeSets)
                    for (const std::size_t limit : {std::size_t{0}, std::size_t{3}})
                        for (const bool all : {false, true})
                            for (const rhymes::ToneFilter tone : {rhymes::ToneFilter::Any, rhymes::ToneFilter::Last}) {
                                if (!builtIn && merges.empty())
                                    continue;  // the exact answer, checked above
                                rhymes::Query query = with(scheme, 0, tone, i % 3 == 0 ? 2 : 0, limit);
                                query.near = builtIn;
                                query.merges = merges;
                                query.includeTagged = all;
                                query.order = static_cast<rhymes::Order>(i % rhymes::kOrderCount);
                                const Compared one = compareOneReading(lexicon, input, query, nearByHand);
                                if (HasFailure())
                                    return;
                                nearAnswers += one.expected.near > 0;
                            }
    }
    // Most questions had near answers, so the near part was compared on real lists.
    EXPECT_GT(nearAnswers, 300);
}

// A rhyme book over the generated words' characters: each in one or two of six groups, tied to
// any reading, to none, or to one or two of the syllables the words are made of.
std::string generatedBook()
{
    const char* const groups[] = {"上平一东", "下平七阳", "上声二十二养", "去声一送", "入声一屋", "入声十药"};
    SplitMix64 random(0x626f6f6bull);
    std::string out;
    std::vector<std::string> lines;
    for (char32_t code = 0x4E00; code < 0x4E00 + 400; ++code) {
        std::string character;
        rhymes::utf8::append(character, code);
        const int count = 1 + static_cast<int>(random.next() % 2);
        for (int g = 0; g < count; ++g) {
            const std::uint64_t kind = random.next() % 6;
            std::string tie = kind == 0 ? "*" : kind == 1 ? "-" : "";
            for (int r = 0; tie.empty() || (r < 2 && kind == 5); ++r) {
                std::string syllable = kSyllables[random.next() % std::size(kSyllables)];
                if (syllable == "huar1")
                    syllable = "hua1";
                tie += (tie.empty() ? "" : " ") + syllable;
            }
            lines.push_back(character + "\t" + groups[random.next() % std::size(groups)] + "\t" + tie);
        }
    }
    // The book's order is the order its groups first appear, and a group is one block.
    std::stable_sort(lines.begin(), lines.end(), [&groups](const std::string& a, const std::string& b) {
        const auto rank = [&groups](const std::string& line) {
            const std::string group = line.substr(line.find('\t') + 1, line.rfind('\t') - line.find('\t') - 1);
            return std::find_if(std::begin(groups), std::end(groups), [&group](const char* g) { return group == g; })
                - std::begin(groups);
        };
        return rank(a) < rank(b);
    });
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The classical answer by hand: an entry matches when its last character rhymes in the group as
// the entry reads it and each earlier compared character rhymes, as read, in a group of the
// input's; a word counts once, by its best shown matching reading, is shown with every shown
// reading that matches, and is left out when every matching reading is.
Expected classicalByHand(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books, const std::string& input,
                         const rhymes::Reading& reading, int compared, const rhymes::Query& query)
{
    const rhymes::RhymeBook& book = books.pingshui;
    int group = 0;
    while (book.groupName(group) != reading.rhymes.back())
        ++group;
    Expected expected;
    if ((query.tone == rhymes::ToneFilter::Ping && book.groupClass(group) != rhymes::ToneClass::Ping)
        || (query.tone == rhymes::ToneFilter::Ze && book.groupClass(group) != rhymes::ToneClass::Ze))
        return expected;
    const std::vector<std::string_view> own = rhymes::utf8::characters(input);
    std::vector<std::vector<int>> earlier;
    for (std::size_t k = own.size() - static_cast<std::size_t>(compared); k + 1 < own.size(); ++k)
        earlier.push_back(reading.pinyin.empty() ? book.groupsOf(own[k]) : book.groupsOf(own[k], reading.pinyin[k]));
    const auto rhymesIn = [&book](std::string_view character, int in, const rhymes::Syllable& syllable) {
        return book.rhymesIn(character, in, rhymes::finalId(syllable.final), syllable.tone);
    };
    const auto matches = [&](const rhymes::Entry& entry) {
        const std::vector<std::string_view> characters = rhymes::utf8::characters(entry.text);
        const std::size_t n = characters.size();
        if (n < static_cast<std::size_t>(compared) || (query.length > 0 && n != static_cast<std::size_t>(query.length)))
            return false;
        if (!rhymesIn(characters.back(), group, entry.syllables.back()))
            return false;
        for (std::size_t k = 0; k < earlier.size(); ++k) {
            const std::size_t at = n - static_cast<std::size_t>(compared) + k;
            if (std::none_of(earlier[k].begin(), earlier[k].end(),
                             [&](int each) { return rhymesIn(characters[at], each, entry.syllables[at]); }))
                return false;
        }
        if (query.pattern.empty())
            return true;
        const std::vector<rhymes::ToneClass> classes = rhymes::toneClasses(entry, query.scheme, books);
        if (classes.size() != query.pattern.size())
            return false;
        for (std::size_t i = 0; i < classes.size(); ++i)
            if (!rhymes::fits(classes[i], query.pattern[i]))
                return false;
        return true;
    };
    const std::vector<rhymes::Entry>& entries = lexicon.entries();
    const std::vector<std::size_t> order = ordered(entries, rhymes::orderOf(query));
    const auto shownReading = [&query](const rhymes::Entry& entry) {
        return query.includeTagged || !entry.tags.hasAny(rhymes::kHiddenByDefault);
    };
    std::map<std::string, bool> shownWord;
    std::vector<std::string> kept;
    for (const std::size_t i : order) {
        if (!matches(entries[i]))
            continue;
        bool& anyShown = shownWord[entries[i].text];
        if (!anyShown && shownReading(entries[i])) {
            anyShown = true;
            kept.push_back(entries[i].text);
        }
    }
    for (const auto& [word, anyShown] : shownWord)
        (anyShown ? expected.total : expected.hidden) += 1;
    expected.matches = readingsOfKept(entries, order, kept, query.limit,
                                      [&](const rhymes::Entry& entry) { return matches(entry) && shownReading(entry); });
    return expected;
}

TEST(QueryCounts, ClassicalAgreeWithEveryEntryLookedAt)
{
    const rhymes::Lexicon& lexicon = generated();
    auto book = rhymes::RhymeBook::parse(generatedBook(), "generated-book.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::RhymeBook>(book));
    rhymes::RhymeBooks books;
    books.pingshui = std::get<rhymes::RhymeBook>(std::move(book));
    SplitMix64 random(0x636c6173ull);
    int answered = 0;
    for (int i = 0; i < 40; ++i) {
        const rhymes::Entry& from = lexicon.entry(static_cast<std::uint32_t>(random.next() % lexicon.size()));
        for (const std::size_t limit : {std::size_t{0}, std::size_t{3}})
            for (const bool all : {false, true})
                for (const rhymes::ToneFilter tone : {rhymes::ToneFilter::Any, rhymes::ToneFilter::Ping, rhymes::ToneFilter::Ze})
                    for (const int syllables : {0, 2})
                        for (const char* pattern : {"", "中平", "仄中"}) {
                            // A pattern sets the length itself.
                            const int length = *pattern ? 0 : (i % 3 == 0 ? 2 : 0);
                            rhymes::Query query =
                                withPattern(with(rhymes::Scheme::Pingshui, syllables, tone, length, limit), pattern);
                            query.includeTagged = all;
                            if (i % 4 != 0)  // else the scheme's own order, poetry
                                query.order = static_cast<rhymes::Order>(i % rhymes::kOrderCount);
                            const rhymes::Answer answer = rhymes::answer(lexicon, books, from.text, query);
                            const int characters = static_cast<int>(rhymes::utf8::length(from.text));
                            const int compared = syllables > 0 ? std::min(syllables, characters) : 1;
                            for (const rhymes::Reading& reading : answer.readings) {
                                const Expected expected = classicalByHand(lexicon, books, from.text, reading, compared, query);
                                expectReading(reading, expected, from.text + " " + reading.rhymes.back() + described(query));
                                if (HasFatalFailure())
                                    return;
                                answered += expected.total > 0;
                            }
                        }
    }
    EXPECT_GT(answered, 500);
}

}  // namespace
