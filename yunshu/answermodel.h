#pragma once

#include "answerroles.h"
#include "rhymes/examples.h"
#include "rhymes/query.h"

#include <QAbstractListModel>
#include <QString>

#include <string>
#include <vector>

// One answer as a flat list of rows, in reading order: for each reading a heading, then for
// each length that has matches a smaller heading and the words of that length, most frequent
// first. A text that matches under several readings is one word, listed at its most frequent.
// A reading whose answer was cut short by the query's limit ends in a row offering all its words.
// The view lays the rows out, reading them through the roles and the layout of answerroles.h;
// the entries stay in the lexicon, which outlives the model.
class AnswerModel : public QAbstractListModel, public AnswerLayout
{
    Q_OBJECT

public:
    using RowKind = AnswerRowKind;

    using QAbstractListModel::QAbstractListModel;

    void setAnswer(rhymes::Answer answer);
    // Several answers one after the other, one for each line of a pasted verse.
    void setAnswers(std::vector<rhymes::Answer> answers);
    void clear();
    // Where the words' 平/仄 marks come from: the books under a classical scheme, else the tones.
    // The books must outlive the model.
    void setToneClassSource(rhymes::Scheme scheme, const rhymes::RhymeBooks *books);
    // Where a word's example line, in its tooltip, comes from; none when null. They must outlive
    // the model.
    void setExamples(const rhymes::Examples *examples);

    const std::vector<Block> &blocks() const override { return layoutBlocks; }
    RowKind kind(int row) const { return rows[static_cast<std::size_t>(row)].kind; }
    QString text(int row) const;
    QString pinyin(int row) const;  // a word's readings with tone marks: "guāng míng", "zhèng dāng / zhèng dàng"
    QString toneMarks(int row) const;  // a word's 平/仄 per character: "仄平", 中 for either
    // A line of verse that uses the word, with its title and author: "白头搔更短 ——杜甫《春望》";
    // empty when there is none.
    QString example(int row) const;
    QString showAllNote(int row) const;  // what a show-all row does
    int wordCount() const { return words; }  // the words shown
    // The words that rhyme, shown or not, over all readings.
    std::size_t totalCount() const { return total; }
    // The first row of each line's answer, in the input's order: where the window jumps to.
    const std::vector<int> &lineStarts() const { return firstRowsOfLines; }
    // A line as a list of them names it: the line, and its end where only that was compared
    // ("床前明月光 → 月光").
    QString lineName(std::size_t line) const;
    // The line of the input whose answer a row belongs to: what a show-all row asks for again.
    std::string inputOf(int row) const;
    // Where a word stands: its answer, its reading and its text, found again in a new answer to
    // the same input by rowOf (-1 when it is not there).
    struct WordPlace
    {
        std::size_t answer = 0;
        std::size_t reading = 0;
        std::string text;  // empty for a row that is not a word
    };
    WordPlace placeOf(int row) const;
    int rowOf(const WordPlace &place) const;
    // The rhymes the query left out for their tags, over all readings.
    std::size_t hiddenTagged() const { return hidden; }
    // A word's syllables (its most frequent reading), how many of the last ones rhyme with the
    // input, and whether it is a near rhyme; nothing for a heading.
    const std::vector<rhymes::Syllable> *syllables(int row) const override;
    int rhymingSyllables(int row) const;
    bool isNear(int row) const { return rows[static_cast<std::size_t>(row)].near; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row
    {
        RowKind kind;
        const rhymes::Reading *reading = nullptr;  // for a reading's heading
        const rhymes::Entry *entry = nullptr;      // for a word
        int length = 0;                            // for a length's heading
        std::size_t lengthCount = 0;               // words under a heading
        std::size_t firstReading = 0;              // a word's entries in wordReadings
        std::size_t readingCount = 0;
        bool near = false;                         // for a word
        std::size_t nearCount = 0;                 // near words under a reading's heading
        bool cut = false;                          // a row of a reading the limit cut short
        const rhymes::Answer *answer = nullptr;    // the answer the row belongs to
    };

    void addReading(const rhymes::Answer &answer, const rhymes::Reading &reading);
    QString lineNote(const rhymes::Answer &answer) const;

    std::vector<rhymes::Answer> shown;
    rhymes::Scheme toneClassScheme = rhymes::Scheme::Shisan;
    const rhymes::RhymeBooks *toneClassBooks = nullptr;
    const rhymes::Examples *wordExamples = nullptr;
    std::vector<Row> rows;
    std::vector<Block> layoutBlocks;
    std::vector<int> firstRowsOfLines;
    std::vector<const rhymes::Entry *> wordReadings;  // each word's entries, most frequent first
    int words = 0;
    std::size_t total = 0;
    std::size_t hidden = 0;
};

// The reading's syllables with tone marks, separated by blanks.
QString markedPinyin(const std::vector<rhymes::Syllable> &syllables);
