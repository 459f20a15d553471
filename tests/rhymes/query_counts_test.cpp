// Queries on a generated lexicon full of words with several readings and tagged words, against
// an answer worked out by looking at every entry: the compiled lists count most words from their
// sizes and stop early under a limit, and must still count, leave out and order as a full look does.

#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "rhymes/utf8.h"
#include "pinyin_text.h"
#include "splitmix64.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// with many ties; every line different.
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
            const std::uint64_t tag = random.next() % 20;
            out += text + "\t" + pinyin + "\t" + std::to_string(random.next() % 40)
                + (tag == 0 ? "\ttech" : tag == 1 ? "\tspecies" : tag == 2 ? "\tname" : "") + "\n";
        }
    }
    return out;
}

struct Expected {
    std::size_t total = 0, hidden = 0;
    std::vector<std::string> matches;  // "text pinyin", in order
};

std::string shown(const rhymes::Entry& entry)
{
    return entry.text + " " + numberedText(entry.syllables);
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
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&entries](std::size_t a, std::size_t b) { return entries[a].count > entries[b].count; });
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
    if (query.limit > 0 && kept.size() > query.limit)
        kept.resize(query.limit);
    for (const std::size_t i : order)
        if (rhymes(entries[i]) && std::find(kept.begin(), kept.end(), entries[i].text) != kept.end()
            && (query.includeTagged || !entries[i].tags.hasAny(rhymes::kHiddenByDefault)))
            expected.matches.push_back(shown(entries[i]));
    return expected;
}

TEST(QueryCounts, AgreeWithEveryEntryLookedAt)
{
    auto parsed = rhymes::Lexicon::parse(generatedWords(), "generated.txt");
    ASSERT_TRUE(std::holds_alternative<rhymes::Lexicon>(parsed));
    const rhymes::Lexicon& lexicon = std::get<rhymes::Lexicon>(parsed);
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
                        for (const int length : {0, 2}) {
                            rhymes::Query query;
                            query.scheme = scheme;
                            query.limit = limit;
                            query.includeTagged = all;
                            query.tone = tone;
                            query.length = length;
                            const rhymes::Answer answer = rhymes::answer(lexicon, input, query);
                            ASSERT_EQ(answer.readings.size(), 1u) << input;
                            const rhymes::Reading& reading = answer.readings.front();
                            const Expected expected = byHand(lexicon, reading.pinyin, query);
                            std::vector<std::string> matches;
                            for (const rhymes::Entry* match : reading.matches)
                                matches.push_back(shown(*match));
                            const std::string what = input + " scheme " + std::string(rhymes::schemeId(scheme))
                                + " limit " + std::to_string(limit) + (all ? " all" : "") + " tone "
                                + std::string(rhymes::toneFilterName(tone)) + " length " + std::to_string(length);
                            ASSERT_EQ(reading.total, expected.total) << what;
                            ASSERT_EQ(reading.hiddenTagged, expected.hidden) << what;
                            ASSERT_EQ(matches, expected.matches) << what;
                            compared += expected.total > 0;
                            longest = std::max(longest, matches.size());
                        }
    }
    // Most of the questions had answers, so the comparison was not of empty lists; and some
    // answers were long enough to be put in order by their ranks' digits.
    EXPECT_GT(compared, 1000);
    EXPECT_GT(longest, 256u);
}

}  // namespace
