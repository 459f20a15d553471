#pragma once

#include "rhymes/syllable.h"

#include <Qt>

#include <vector>

// What the answer's model tells its view and screen readers, beyond Qt's own roles (the display
// and accessible text: a row's text; the tooltip and accessible description: a word's readings,
// or what a show-all row does). The view and the accessibility code know the model by this alone.

// What a row of the answer is: headings, words, and the row that shows a reading's every word.
enum class AnswerRowKind { ReadingHeading, LengthHeading, Word, ShowAll };

namespace AnswerRole {
enum : int {
    Kind = Qt::UserRole,  // the row's AnswerRowKind, as an int
    Length,               // a word's characters, or a length heading's
    ToneMarks,            // a word's 平/仄 per character: "仄平", 中 for either
    Pinyin,               // a word's readings with tone marks: "zhèng dāng / zhèng dàng"
    Near,                 // a word that rhymes only as a near rhyme
    RhymingSyllables,     // how many of a word's last syllables rhyme with the input
};
}

// What laying out the grid reads of every row, which thousands of rows would make too slow
// through data(): the runs of rows laid out together, and each word's syllables, measured for
// the pinyin row. The answer's model implements it beside its item model.
class AnswerLayout
{
public:
    // A run of rows that the view lays out together: a heading alone, or the words of one length.
    struct Block
    {
        AnswerRowKind kind;
        int firstRow;
        int rowCount;
        int length;  // characters of each word, for a block of words
    };

    virtual const std::vector<Block> &blocks() const = 0;
    // A word's syllables (its most frequent reading); nothing for any other row.
    virtual const std::vector<rhymes::Syllable> *syllables(int row) const = 0;

protected:
    ~AnswerLayout() = default;
};
