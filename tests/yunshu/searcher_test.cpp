// The window's answer logic without a window: a pasted verse line by line, the lines with a
// problem apart, the limit lifted for the lines shown whole, and what is refused before the
// lexicon is asked.

#include "query_cases.h"
#include "searcher.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

// Loaded once per process through a function-local static, so every test shares one lexicon. If
// loading fails the failure is recorded, and std::get then throws std::bad_variant_access, so a
// bad fixture stops the test instead of giving wrong answers.
const rhymes::Lexicon& fixture()
{
    static const rhymes::Lexicon lexicon = [] {
        auto loaded = rhymes::Lexicon::load(FIXTURE_LEXICON);
        if (const auto* error = std::get_if<rhymes::LexiconError>(&loaded))
            ADD_FAILURE() << error->file << ": " << error->reason;
        return std::get<rhymes::Lexicon>(std::move(loaded));
    }();
    return lexicon;
}

// Keeps only each answer's input line, in answer order, so a test can check which lines were
// answered and in what sequence.
std::vector<std::string> inputs(const std::vector<rhymes::Answer>& answers)
{
    std::vector<std::string> texts;
    for (const rhymes::Answer& answer : answers)
        texts.push_back(answer.input);
    return texts;
}

TEST(Searcher, AnswersEachLineAndSetsTheOthersApart)
{
    const rhymes::RhymeBooks books;
    const Searcher searcher(fixture(), books, true);
    // Of the six lines, the empty one and the spaces-only one are not counted, which leaves 4 in
    // linesGiven. "光明" and "光" are answered. "𠀀𠀀" and "guangg1" are set apart, in input order,
    // with different problems.
    const Searcher::Result result = searcher.search("光明\n𠀀𠀀\n\n  \nguangg1\n光", rhymes::Query(), {});
    EXPECT_EQ(result.refusal, Searcher::Refusal::None);
    EXPECT_EQ(inputs(result.answers), (std::vector<std::string>{"光明", "光"}));
    ASSERT_EQ(result.unanswered.size(), 2u);
    EXPECT_EQ(result.unanswered[0].problem, rhymes::Problem::UnknownCharacters);
    EXPECT_EQ(result.unanswered[1].problem, rhymes::Problem::BadPinyin);
    EXPECT_EQ(result.linesGiven, 4u);
}

// The window's own limit stands for the query's: the best WordsShownPerReading of a reading,
// or all of them for a line shown whole.
TEST(Searcher, LimitsEachReadingByItsOwnLimit)
{
    const rhymes::RhymeBooks books;
    const Searcher searcher(fixture(), books, true);
    rhymes::Query query;
    query.limit = 1;
    // Both passes expect min(total, WordsShownPerReading) distinct words, even though query.limit
    // is 1. The searcher's own per-reading limit is used in place of the query's. Words are
    // collected in a set, so a word matched twice counts once.
    for (const std::set<std::string>& whole : {std::set<std::string>{}, std::set<std::string>{"光"}}) {
        const Searcher::Result result = searcher.search("光", query, whole);
        const rhymes::Reading& reading = result.answers.at(0).readings.at(0);
        std::set<std::string> words;
        for (const rhymes::Entry* entry : reading.matches)
            words.insert(entry->text);
        EXPECT_GT(reading.total, 1u);
        EXPECT_EQ(words.size(), std::min<std::size_t>(reading.total, Searcher::WordsShownPerReading));
    }
}

TEST(Searcher, AnswersNoMoreThanItsLines)
{
    const rhymes::RhymeBooks books;
    std::string text;
    // Five lines more than the cap. The answers stop at MaxAnsweredLines, while linesGiven still
    // counts every line given.
    for (std::size_t i = 0; i < Searcher::MaxAnsweredLines + 5; ++i)
        text += "光\n";
    const Searcher::Result result = Searcher(fixture(), books, true).search(text, rhymes::Query(), {});
    EXPECT_EQ(result.answers.size(), Searcher::MaxAnsweredLines);
    EXPECT_EQ(result.linesGiven, Searcher::MaxAnsweredLines + 5);
}

// One parameter row. The name becomes the test's suffix, and booksRead is passed to the Searcher
// constructor as whether rhyme books are available.
struct Refused {
    const char* name;
    rhymes::Scheme scheme;
    const char* pattern;
    int length;
    bool booksRead;
    Searcher::Refusal refusal;
};

// "平平" is two characters, so it disagrees with length 3 and agrees with length 2. Without books,
// only the classical Pingshui scheme is refused; the modern Shisan scheme still searches.
const Refused kRefused[] = {
    {"pattern_against_length", rhymes::Scheme::Shisan, "平平", 3, true, Searcher::Refusal::PatternAgainstLength},
    {"pattern_and_length_agree", rhymes::Scheme::Shisan, "平平", 2, true, Searcher::Refusal::None},
    {"classical_without_books", rhymes::Scheme::Pingshui, "", 0, false, Searcher::Refusal::NoRhymeBooks},
    {"modern_without_books", rhymes::Scheme::Shisan, "", 0, false, Searcher::Refusal::None},
};

class Refusals : public testing::TestWithParam<Refused> {};

TEST_P(Refusals, BeforeTheLexiconIsAsked)
{
    const Refused& row = GetParam();
    const rhymes::Query query = withPattern(with(row.scheme, 0, rhymes::ToneFilter::Any, row.length), row.pattern);
    const rhymes::RhymeBooks books;
    const Searcher::Result result = Searcher(fixture(), books, row.booksRead).search("光", query, {});
    EXPECT_EQ(result.refusal, row.refusal);
    // A refused search returns neither answers nor unanswered lines. A search that is not refused
    // must return at least one of the two for "光".
    EXPECT_EQ(result.answers.empty() && result.unanswered.empty(), row.refusal != Searcher::Refusal::None);
}

INSTANTIATE_TEST_SUITE_P(Searcher, Refusals, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
