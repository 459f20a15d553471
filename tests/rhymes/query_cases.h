#pragma once

// A query as the tests' cases write one, and its answer's words as they compare them.

#include "rhymes/pattern.h"
#include "rhymes/query.h"

#include <cstddef>
#include <string>
#include <vector>

// The query: the options a case varies, the others as a query starts.

inline rhymes::Query with(rhymes::Scheme scheme, int syllables = 0, rhymes::ToneFilter tone = rhymes::ToneFilter::Any,
                          int length = 0, std::size_t limit = 0)
{
    rhymes::Query query;
    query.scheme = scheme;
    query.syllables = syllables;
    query.tone = tone;
    query.length = length;
    query.limit = limit;
    return query;
}

// The query with a 平仄 pattern as a table of cases writes it: 平 仄 中 or p z x, "" for none.
inline rhymes::Query withPattern(rhymes::Query query, const char* pattern)
{
    if (*pattern)
        query.pattern = *rhymes::parsePattern(pattern);
    return query;
}

// The words of every reading of the answer, in order.
inline std::vector<std::string> matchTexts(const rhymes::Answer& answer)
{
    std::vector<std::string> texts;
    for (const rhymes::Reading& reading : answer.readings)
        for (const rhymes::Entry* entry : reading.matches)
            texts.push_back(entry->text);
    return texts;
}
