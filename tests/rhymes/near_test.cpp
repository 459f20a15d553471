// Near rhymes: the nasal pairs under every scheme, the user's merges, and the order of an answer
// that holds both exact and near rhymes.

#include "rhymes/lexicon.h"
#include "rhymes/near.h"
#include "rhymes/query.h"
#include "pinyin_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace {

using rhymes::Scheme;

// Each row pairs a syllable with a front nasal and one with a back nasal. Both texts must parse,
// since the test dereferences parseSyllable's result. The names write ü as v, as juan1 and yun2
// show.
struct NasalPair {
    const char* name;
    const char* front;  // a syllable with the front nasal
    const char* back;   // one with the back nasal it rhymes loosely with
};

// GoogleTest uses this to name a parameter in its output. Printing only the row's name keeps
// failure messages short.
void PrintTo(const NasalPair& row, std::ostream* out)
{
    *out << row.name;
}

// The pairs cover the front-nasal finals an, ian, uan, üan, en, in, un and ün. üan is tried
// against both iang and uang, and un against both ong and weng.
const NasalPair kNasalPairs[] = {
    {"an_ang", "an1", "ang1"},       {"ian_iang", "jian1", "jiang1"}, {"uan_uang", "guan1", "guang1"},
    {"van_iang", "juan1", "jiang1"}, {"van_uang", "xuan1", "shuang1"}, {"en_eng", "men2", "meng2"},
    {"in_ing", "xin1", "xing1"},     {"un_ong", "chun1", "chong1"},   {"un_weng", "wen1", "weng1"},
    {"vn_iong", "yun2", "yong2"},
};

class NasalPairs : public testing::TestWithParam<NasalPair> {};

// Under each modern scheme the two syllables are in different groups that --near joins, and only
// --near joins them.
TEST_P(NasalPairs, RhymeNearUnderEveryModernScheme)
{
    const NasalPair& row = GetParam();
    const rhymes::Syllable front = *rhymes::parseSyllable(row.front);
    const rhymes::Syllable back = *rhymes::parseSyllable(row.back);
    for (const Scheme scheme : rhymes::allSchemes()) {
        if (rhymes::isClassical(scheme))
            continue;  // classified by character, see NoNearRhymesUnderTheClassicalBooks
        const int frontGroup = rhymes::rhymeGroupId(scheme, front);
        const int backGroup = rhymes::rhymeGroupId(scheme, back);
        // This is asserted before the near checks. If a scheme put both syllables in one group,
        // near() on a single group is false, as OtherFinalsStayApart shows, and the checks below
        // would fail for the wrong reason.
        ASSERT_NE(frontGroup, backGroup) << rhymes::schemeId(scheme);
        // near() is checked in both directions, so the relation must be symmetric.
        EXPECT_TRUE(rhymes::NearGroups(scheme, true, {}).near(frontGroup, backGroup)) << rhymes::schemeId(scheme);
        EXPECT_TRUE(rhymes::NearGroups(scheme, true, {}).near(backGroup, frontGroup)) << rhymes::schemeId(scheme);
        // With near turned off and no merges, the same two groups stay apart. The pair is joined
        // only when near is asked for.
        EXPECT_FALSE(rhymes::NearGroups(scheme, false, {}).near(frontGroup, backGroup)) << rhymes::schemeId(scheme);
    }
}

INSTANTIATE_TEST_SUITE_P(Near, NasalPairs, testing::ValuesIn(kNasalPairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Near, NoNearRhymesUnderTheClassicalBooks)
{
    for (const Scheme scheme : rhymes::allSchemes()) {
        // nearRhymesApply must be exactly the opposite of isClassical for every scheme.
        EXPECT_EQ(rhymes::nearRhymesApply(scheme), !rhymes::isClassical(scheme)) << rhymes::schemeId(scheme);
        if (rhymes::isClassical(scheme)) {
            // Even with near on and an explicit an=ang merge, a classical scheme builds no near
            // groups at all.
            EXPECT_TRUE(rhymes::NearGroups(scheme, true, {{"an", "ang"}}).empty()) << rhymes::schemeId(scheme);
        }
    }
}

TEST(Near, OtherFinalsStayApart)
{
    for (const Scheme scheme : rhymes::allSchemes()) {
        if (rhymes::isClassical(scheme))
            continue;
        const rhymes::NearGroups near(scheme, true, {});
        const auto group = [scheme](const char* syllable) {
            return rhymes::rhymeGroupId(scheme, *rhymes::parseSyllable(syllable));
        };
        // The three checks are: two unrelated finals, a front nasal against the wrong back nasal,
        // and a group against itself, which near() does not count.
        EXPECT_FALSE(near.near(group("lai2"), group("mei3"))) << rhymes::schemeId(scheme);
        EXPECT_FALSE(near.near(group("an1"), group("eng1"))) << rhymes::schemeId(scheme);
        EXPECT_FALSE(near.near(group("ang1"), group("ang1"))) << rhymes::schemeId(scheme);
    }
}

TEST(Near, MergesNameGroupsOrFinals)
{
    // A merge side may name a 十三辙 group or a final; both resolve to the same group id.
    EXPECT_EQ(rhymes::groupOfName(Scheme::Shisan, "怀来"), rhymes::groupOfName(Scheme::Shisan, "uai"));
    // Under Final, ve is read as üe.
    EXPECT_EQ(rhymes::groupOfName(Scheme::Final, "ve"), rhymes::groupOfName(Scheme::Final, "üe"));
    EXPECT_LT(rhymes::groupOfName(Scheme::Shisan, "寒"), 0);  // a 中华新韵 group
    // unknownMergeName returns the first side that names no group of the scheme, or "" when every
    // side is known. 寒 is known under Xinyun but not under Shisan.
    EXPECT_EQ(rhymes::unknownMergeName(Scheme::Shisan, {{"ai", "ei"}, {"an", "寒"}}), "寒");
    EXPECT_EQ(rhymes::unknownMergeName(Scheme::Xinyun, {{"ai", "ei"}, {"an", "寒"}}), "");
}

// sound says whether parseMerges should accept the text. sides lists the accepted merges
// flattened.
struct MergeText {
    const char* name;
    const char* text;
    bool sound;
    std::vector<std::string> sides;  // left, right, left, right...
};

void PrintTo(const MergeText& row, std::ostream* out)
{
    *out << row.name;
}

// Together the rows give the grammar: comma-separated pairs, blanks around sides allowed, exactly
// one '=' per pair, no empty side and no trailing comma.
const MergeText kMergeTexts[] = {
    {"one", "ai=ei", true, {"ai", "ei"}},
    {"two_with_blanks", "an = ang, 人辰=中东", true, {"an", "ang", "人辰", "中东"}},
    {"no_equals", "ai", false, {}},
    {"empty_side", "ai=", false, {}},
    {"three_sides", "a=b=c", false, {}},
    {"trailing_comma", "ai=ei,", false, {}},
};

class MergeTexts : public testing::TestWithParam<MergeText> {};

TEST_P(MergeTexts, Parse)
{
    const MergeText& row = GetParam();
    const auto merges = rhymes::parseMerges(row.text);
    // Bad text yields an empty optional rather than the pairs read so far.
    ASSERT_EQ(merges.has_value(), row.sound);
    if (!merges)
        return;
    std::vector<std::string> sides;
    for (const rhymes::Merge& merge : *merges) {
        sides.push_back(merge.left);
        sides.push_back(merge.right);
    }
    EXPECT_EQ(sides, row.sides);
}

INSTANTIATE_TEST_SUITE_P(Near, MergeTexts, testing::ValuesIn(kMergeTexts),
                         [](const auto& info) { return std::string(info.param.name); });

const rhymes::Lexicon& nasals()
{
    // The lexicon is built on the first call only and shared by every row. A load error is
    // reported as file:line: reason.
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(std::string(RHYMES_TEST_DATA) + "/nasals.txt");
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}

struct NearQuery {
    const char* name;
    const char* input;
    Scheme scheme;
    bool near;
    // merges is merge text for parseMerges, with "" for none. A limit of 0 keeps every word. exact
    // and loose list texts in their expected order.
    const char* merges;
    std::size_t limit;
    std::vector<std::string> exact;  // texts, in order
    std::vector<std::string> loose;
    std::size_t total;
};

void PrintTo(const NearQuery& row, std::ostream* out)
{
    *out << row.name;
}

// Shisan and Xinyun give the same near words for 梦想, so their rows share this list.
const std::vector<std::string> kLooseMengxiang = {"人间", "红颜", "分享", "梦幻", "根源"};

// total counts exact and near words together: 2 + 5 = 7 for 梦想 under Shisan. With a limit of 1,
// one exact and one near word are still shown and total stays 7, so the limit applies to each part
// and not to the count.
const NearQuery kNearQueries[] = {
    {"without_near_only_exact", "梦想", Scheme::Shisan, false, "", 0, {"梦想", "东方"}, {}, 2},
    {"exact_first_then_near_by_count", "梦想", Scheme::Shisan, true, "", 0, {"梦想", "东方"}, kLooseMengxiang, 7},
    {"xinyun", "梦想", Scheme::Xinyun, true, "", 0, {"梦想", "东方"}, kLooseMengxiang, 7},
    // 中华通韵 puts eng and ong apart: 红颜 and 东方 start in 雍, 梦想 in 英.
    {"tongyun", "梦想", Scheme::Tongyun, true, "", 0, {"梦想"}, {"人间", "分享", "梦幻", "根源"}, 5},
    // Under 同韵母 ian and üan pair with iang but uan does not, and ong stays apart from eng.
    {"final_pairs_finals", "梦想", Scheme::Final, true, "", 0, {"梦想"}, {"人间", "分享", "根源"}, 4},
    {"limit_for_each_part", "梦想", Scheme::Shisan, true, "", 1, {"梦想"}, {"人间"}, 7},
    {"user_merge_by_final", "来", Scheme::Shisan, false, "ai=ei", 0, {"来"}, {"美"}, 2},
    {"user_merge_by_group", "来", Scheme::Xinyun, false, "开=微", 0, {"来"}, {"美"}, 2},
    {"near_leaves_other_groups", "来", Scheme::Shisan, true, "", 0, {"来"}, {}, 1},
};

class NearQueries : public testing::TestWithParam<NearQuery> {};

TEST_P(NearQueries, ExactThenNear)
{
    const NearQuery& row = GetParam();
    rhymes::Query query;
    query.scheme = row.scheme;
    query.near = row.near;
    query.limit = row.limit;
    // Merges are parsed only when the row has text, and that text must be valid because the result
    // is dereferenced.
    if (*row.merges)
        query.merges = *rhymes::parseMerges(row.merges);
    const rhymes::Answer answer = rhymes::answer(nasals(), row.input, query);
    ASSERT_EQ(answer.readings.size(), 1u);
    const rhymes::Reading& reading = answer.readings[0];
    std::vector<std::string> exact;
    std::vector<std::string> loose;
    for (std::size_t m = 0; m < reading.matches.size(); ++m)
        (reading.isNear(m) ? loose : exact).push_back(reading.matches[m]->text);
    EXPECT_EQ(exact, row.exact);
    EXPECT_EQ(loose, row.loose);
    EXPECT_EQ(reading.total, row.total);
    // nearAsked is also true when only merges are given, as in the user_merge rows where near is
    // false.
    EXPECT_EQ(answer.nearAsked, row.near || *row.merges);
}

INSTANTIATE_TEST_SUITE_P(Near, NearQueries, testing::ValuesIn(kNearQueries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
