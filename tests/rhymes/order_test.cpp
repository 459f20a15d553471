// The orders of an answer: their names, each scheme's own, the lyrics score's weights, and the
// words of a small fixture in each order.

#include "rhymes/order.h"
#include "rhymes/query.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using rhymes::Order;
using rhymes::Scheme;
using rhymes::Tag;
using rhymes::Tags;

TEST(Order, NamesRoundTrip)
{
    // Every order name must parse and map back to the same text.
    for (const char* name : {"poetry", "everyday", "lyrics"})
        EXPECT_EQ(rhymes::orderName(*rhymes::orderFromName(name)), name);
    // Names are matched exactly, so a capitalised name or an empty one gives no order.
    EXPECT_FALSE(rhymes::orderFromName("Poetry"));
    EXPECT_FALSE(rhymes::orderFromName(""));
}

TEST(Order, EachSchemesOwn)
{
    // The classical books default to Poetry and the modern schemes to Lyrics.
    EXPECT_EQ(rhymes::defaultOrder(Scheme::Pingshui), Order::Poetry);
    EXPECT_EQ(rhymes::defaultOrder(Scheme::Cilin), Order::Poetry);
    for (const Scheme scheme : {Scheme::Shisan, Scheme::Xinyun, Scheme::Tongyun, Scheme::Final})
        EXPECT_EQ(rhymes::defaultOrder(scheme), Order::Lyrics);
    rhymes::Query query;
    query.scheme = Scheme::Cilin;
    // orderOf uses query.order when it is set, and the scheme's default otherwise.
    EXPECT_EQ(rhymes::orderOf(query), Order::Poetry);
    query.order = Order::Everyday;
    EXPECT_EQ(rhymes::orderOf(query), Order::Everyday);
}

TEST(Order, LyricsScoreWeighsTags)
{
    // With no poems and no tags, the lyrics score is exactly the everyday count, 1000.
    const double plain = rhymes::lyricsScore(1000, 0, Tags());
    EXPECT_EQ(plain, 1000);
    EXPECT_GT(rhymes::lyricsScore(1000, 50, Tags()), plain);  // the poems lift it
    // A word counted only in the poems still scores above zero.
    EXPECT_GT(rhymes::lyricsScore(0, 50, Tags()), 0);         // a poets' word without an everyday count
    EXPECT_GT(rhymes::lyricsScore(1000, 0, Tags().with(Tag::Idiom)), plain);
    // Each lowering tag must score below the plain 1000 on its own.
    for (const Tag lowered : {Tag::Official, Tag::Measure, Tag::Place, Tag::Name, Tag::Person, Tag::Org})
        EXPECT_LT(rhymes::lyricsScore(1000, 0, Tags().with(lowered)), plain) << rhymes::tagName(lowered);
    // Neither tech nor species is weighed: they are left out by default instead.
    EXPECT_EQ(rhymes::lyricsScore(1000, 0, Tags().with(Tag::Tech)), plain);
}

const rhymes::Lexicon& ordered()
{
    // The fixture is loaded once on the first call. A load error is reported as file:line: reason.
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(std::string(RHYMES_TEST_DATA) + "/ordered/words.txt");
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ":" << error->line << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}

struct OrderCase {
    const char* name;
    // An empty order means the scheme's own default. all sets includeTagged, and a limit of 0
    // keeps every word.
    std::optional<Order> order;
    bool all;
    std::size_t limit;
    std::vector<std::string> matches;
};

void PrintTo(const OrderCase& row, std::ostream* out)
{
    *out << row.name;
}

// Every row asks for rhymes of 秋 under Shisan. The lyrics row and the nullopt row expect the same
// list, which shows Lyrics is Shisan's default. The limited rows are prefixes of the full lists in
// their own order.
const OrderCase kOrders[] = {
    {"poetry_by_the_poems_then_everyday", Order::Poetry, false, 0,
     {"秋", "悠悠", "白头", "孤舟", "清秋", "杭州", "石油", "足球", "机构", "两百头", "柳州", "得心应手"}},
    {"everyday_by_count", Order::Everyday, false, 0,
     {"秋", "石油", "足球", "机构", "杭州", "两百头", "柳州", "得心应手", "白头", "悠悠", "清秋", "孤舟"}},
    {"lyrics_lifts_poems_and_idioms_lowers_names_official_measure", Order::Lyrics, false, 0,
     {"秋", "悠悠", "白头", "石油", "足球", "孤舟", "清秋", "杭州", "得心应手", "柳州", "机构", "两百头"}},
    {"lyrics_is_the_modern_schemes_own", std::nullopt, false, 0,
     {"秋", "悠悠", "白头", "石油", "足球", "孤舟", "清秋", "杭州", "得心应手", "柳州", "机构", "两百头"}},
    // The first words of an order, although the lists are best first in the everyday one.
    {"poetry_limited", Order::Poetry, false, 4, {"秋", "悠悠", "白头", "孤舟"}},
    {"lyrics_limited", Order::Lyrics, false, 6, {"秋", "悠悠", "白头", "石油", "足球", "孤舟"}},
    {"everyday_limited", Order::Everyday, false, 3, {"秋", "石油", "足球"}},
    {"all_brings_back_people_and_organisations", Order::Everyday, true, 0,
     {"秋", "石油", "足球", "机构", "王秋", "杭州", "两百头", "柳州", "国安足球", "得心应手", "白头", "悠悠", "清秋", "孤舟"}},
    {"all_in_lyrics_ranks_them_low", Order::Lyrics, true, 0,
     {"秋", "悠悠", "白头", "石油", "足球", "孤舟", "清秋", "杭州", "得心应手", "王秋", "柳州", "国安足球", "机构", "两百头"}},
};

class OrderedQueries : public testing::TestWithParam<OrderCase> {};

TEST_P(OrderedQueries, PutTheWordsInTheOrder)
{
    const OrderCase& row = GetParam();
    rhymes::Query query;
    query.scheme = Scheme::Shisan;
    query.order = row.order;
    query.includeTagged = row.all;
    query.limit = row.limit;
    // This fixture gives 秋 exactly one reading, which the assertion below requires.
    const rhymes::Answer answer = rhymes::answer(ordered(), "秋", query);
    ASSERT_EQ(answer.readings.size(), 1u);
    const rhymes::Reading& reading = answer.readings.front();
    std::vector<std::string> matches;
    for (const rhymes::Entry* entry : reading.matches)
        matches.push_back(entry->text);
    EXPECT_EQ(matches, row.matches);
    // The counts do not depend on the order: the person and the organisation are left out.
    EXPECT_EQ(reading.total, row.all ? 14u : 12u);
    // With all set, 王秋 and 国安足球 raise the total from 12 to 14 and nothing is hidden. Without it,
    // those two are the hidden tagged words.
    EXPECT_EQ(reading.hiddenTagged, row.all ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Order, OrderedQueries, testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
