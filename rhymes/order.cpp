#include "rhymes/order.h"

#include <cmath>
#include <iterator>

namespace rhymes {

namespace {

constexpr std::string_view kOrderNames[] = {"poetry", "everyday", "lyrics"};
static_assert(std::size(kOrderNames) == kOrderCount, "one name an order");

// The lyrics order's weights, in one place: the score's formula is in order.h.
constexpr double kPoetryLift = 0.5;
constexpr double kIdiomWeight = 2.0;
constexpr double kNameWeight = 0.1;
constexpr double kOfficialWeight = 0.02;

}  // namespace

std::optional<Order> orderFromName(std::string_view name)
{
    for (int i = 0; i < kOrderCount; ++i)
        if (kOrderNames[i] == name)
            return static_cast<Order>(i);
    return std::nullopt;
}

std::string_view orderName(Order order)
{
    return kOrderNames[static_cast<int>(order)];
}

Order defaultOrder(Scheme scheme)
{
    return isClassical(scheme) ? Order::Poetry : Order::Lyrics;
}

double lyricsScore(long long count, long long poetry, Tags tags)
{
    // count + poetry: a word the poems use and everyday text lacks (孤舟) still has a score.
    double score = (static_cast<double>(count) + static_cast<double>(poetry))
        * (1.0 + kPoetryLift * std::log1p(static_cast<double>(poetry)));
    if (tags.has(Tag::Idiom))
        score *= kIdiomWeight;
    if (tags.has(Tag::Name) || tags.has(Tag::Place) || tags.has(Tag::Person) || tags.has(Tag::Org))
        score *= kNameWeight;
    if (tags.has(Tag::Official) || tags.has(Tag::Measure))
        score *= kOfficialWeight;
    return score;
}

std::string lyricsWeightsText()
{
    return "lyrics " + std::to_string(kPoetryLift) + " " + std::to_string(kIdiomWeight) + " " + std::to_string(kNameWeight)
        + " " + std::to_string(kOfficialWeight);
}

}  // namespace rhymes
