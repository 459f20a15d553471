/*
 * Answers pasted text line by line against a lexicon and rhyme books held by reference, which must
 * outlive the Searcher. Two checks can refuse the whole search before any line is looked up; after
 * them, the first MaxAnsweredLines lines are answered, each sorted by its problem into answers or
 * unanswered.
 */
#include "searcher.h"

#include "rhymes/line.h"
#include "rhymes/scheme.h"

Searcher::Searcher(const rhymes::Lexicon &lexicon, const rhymes::RhymeBooks &books, bool booksRead)
    : lexicon(lexicon), books(books), booksRead(booksRead)
{
}

Searcher::Result Searcher::search(std::string_view text, rhymes::Query query,
                                  const std::set<std::string> &shownWhole) const
{
    Result result;
    // A refusal needs a pattern and a length that are both set and unequal: two places with length
    // 3 are refused, while length 0 is not.
    if (!query.pattern.empty() && query.length > 0 && query.length != static_cast<int>(query.pattern.size())) {
        result.refusal = Refusal::PatternAgainstLength;
        return result;
    }
    if (rhymes::isClassical(query.scheme) && !booksRead) {
        result.refusal = Refusal::NoRhymeBooks;
        return result;
    }
    std::vector<std::string> lines = rhymes::splitLines(text);
    result.linesGiven = lines.size();
    if (lines.size() > MaxAnsweredLines)
        lines.resize(MaxAnsweredLines);
    for (const std::string &line : lines) {
        query.limit = shownWhole.count(line) > 0 ? 0 : WordsShownPerReading;
        rhymes::Answer answer = rhymes::answer(lexicon, books, line, query);
        (answer.problem == rhymes::Problem::None ? result.answers : result.unanswered).push_back(std::move(answer));
    }
    return result;
}
