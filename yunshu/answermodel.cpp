/*
 * Builds the answer view's flat row list from rhymes answers and serves it through Qt's item roles
 * and through AnswerLayout blocks. setAnswers takes ownership of the answers. addReading turns
 * each reading into a heading, per-length headings with their words, and an optional show-all row,
 * appending a Block for each run so blocks() stays aligned with the rows. Rows point into the
 * owned answers and into lexicon entries, so they are rebuilt whole inside a model reset whenever
 * the answers change. Texts, tooltips, pinyin, tone marks and examples are worked out on demand in
 * data().
 */
#include "answermodel.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

// Joins each syllable's marked form with one blank. An empty vector gives an empty string.
QString markedPinyin(const std::vector<rhymes::Syllable> &syllables)
{
    QStringList marked;
    for (const rhymes::Syllable &syllable : syllables)
        marked << QString::fromStdString(syllable.marked());
    return marked.join(u' ');
}

void AnswerModel::setAnswer(rhymes::Answer answer)
{
    std::vector<rhymes::Answer> answers;
    answers.push_back(std::move(answer));
    setAnswers(std::move(answers));
}

void AnswerModel::setAnswers(std::vector<rhymes::Answer> answers)
{
    // Everything is rebuilt between beginResetModel and endResetModel, because the rows hold
    // pointers into shown, which the move replaces. Views must drop their old indexes.
    beginResetModel();
    // The answers are moved into shown before any row is built, so the rows point into the model's
    // own copy and not into the argument.
    shown = std::move(answers);
    rows.clear();
    layoutBlocks.clear();
    firstRowsOfLines.clear();
    wordReadings.clear();
    words = 0;
    total = 0;
    hidden = 0;
    for (const rhymes::Answer &answer : shown) {
        // A line starts at the row count before its readings are added. For example, a first
        // answer with 12 rows puts the second line at row 12. An answer with no readings shares
        // its start with the next one.
        firstRowsOfLines.push_back(static_cast<int>(rows.size()));
        for (const rhymes::Reading &reading : answer.readings)
            addReading(answer, reading);
    }
    endResetModel();
}

void AnswerModel::clear()
{
    setAnswers({});
}

void AnswerModel::addReading(const rhymes::Answer &answer, const rhymes::Reading &reading)
{
    // The heading's index is kept so that its counts can be filled in after its words are added.
    const std::size_t heading = rows.size();
    layoutBlocks.push_back({RowKind::ReadingHeading, static_cast<int>(heading), 1, 0});
    rows.push_back({RowKind::ReadingHeading, &reading});
    rows.back().answer = &answer;
    hidden += reading.hiddenTagged;

    // The engine gives a word's readings side by side: each run of one text is a word, taken
    // as it comes.
    const std::vector<const rhymes::Entry *> &matches = reading.matches;
    // firsts holds the index that starts each run of equal texts, and runEnd[first] holds the
    // index just past that run. For example, texts a,a,b,c,c give firsts 0,2,3 and runEnd 2,3,5.
    // Only neighbouring equal texts merge.
    std::vector<std::size_t> firsts;
    std::vector<std::size_t> runEnd(matches.size(), matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (i > 0 && matches[i]->text == matches[i - 1]->text)
            continue;
        if (!firsts.empty())
            runEnd[firsts.back()] = i;
        firsts.push_back(i);
    }
    // base is where this reading's matches begin in wordReadings, so base+first addresses a word's
    // copied entries.
    const std::size_t base = wordReadings.size();
    wordReadings.insert(wordReadings.end(), matches.begin(), matches.end());

    // The words come most frequent first; sorting them into their real lengths keeps that order
    // within each. Lengths count code points, so that a character beyond the BMP counts once.
    std::map<int, std::vector<std::size_t>> byLength;
    for (const std::size_t first : firsts)
        byLength[static_cast<int>(rhymes::utf8::length(matches[first]->text))].push_back(first);

    // The engine counts every word that rhymes; under a limit it gives the best of them only.
    const bool cut = reading.total > firsts.size();
    rows[heading].cut = cut;
    // Taking the max keeps the total from falling below the words actually shown when the engine's
    // total is smaller.
    total += std::max(reading.total, firsts.size());
    for (const auto &[length, entries] : byLength) {
        layoutBlocks.push_back({RowKind::LengthHeading, static_cast<int>(rows.size()), 1, length});
        // The fields go in declaration order: kind, reading, entry, length, lengthCount. Here
        // lengthCount is the number of words of this length.
        rows.push_back({RowKind::LengthHeading, &reading, nullptr, length, entries.size()});
        rows.back().cut = cut;
        rows.back().answer = &answer;
        // The word block starts right after its heading and covers this length's entries.size()
        // rows.
        layoutBlocks.push_back({RowKind::Word, static_cast<int>(rows.size()), static_cast<int>(entries.size()), length});
        for (const std::size_t first : entries) {
            // firstReading and readingCount give the word's run of entries in wordReadings, which
            // pinyin() reads.
            rows.push_back({RowKind::Word, &reading, matches[first], length, 0, base + first, runEnd[first] - first});
            // Exact rhymes come first, so a word that rhymes exactly in some reading is exact.
            rows.back().near = reading.isNear(first);
            rows.back().answer = &answer;
            // The reading's heading counts its near words, for the near note in its text.
            rows[heading].nearCount += rows.back().near ? 1 : 0;
        }
        words += static_cast<int>(entries.size());
    }
    // For the reading's heading, lengthCount is its number of words over all lengths, which its
    // text shows as the count shown.
    rows[heading].lengthCount = firsts.size();
    if (cut) {
        layoutBlocks.push_back({RowKind::ShowAll, static_cast<int>(rows.size()), 1, 0});
        // For a show-all row, lengthCount is the number of words shown, which showAllNote reports.
        rows.push_back({RowKind::ShowAll, &reading, nullptr, 0, firsts.size()});
        rows.back().cut = true;
        rows.back().answer = &answer;
    }
}

QString AnswerModel::text(int row) const
{
    // The row is not range-checked: callers pass a row below rowCount().
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    switch (shownRow.kind) {
    case RowKind::Word:
        return QString::fromStdString(shownRow.entry->text);
    case RowKind::LengthHeading:
        // Under a limit the words of each length are the best of their reading's: their own
        // total is not counted.
        return tr("%n character(s): %1", nullptr, shownRow.length)
            .arg(shownRow.cut ? tr("%Ln shown", nullptr, static_cast<int>(shownRow.lengthCount))
                              : tr("%Ln match(es)", nullptr, static_cast<int>(shownRow.lengthCount)));
    case RowKind::ReadingHeading: {
        QStringList groups;
        for (const std::string &group : shownRow.reading->rhymes)
            groups << QString::fromStdString(group);
        const QLocale locale;
        const int shownWords = static_cast<int>(shownRow.lengthCount);
        // Under a limit the text gives the shown count against the reading's total, for example
        // 200 of 1,500, with the shown count formatted by the locale.
        QString matches = shownRow.cut ? tr("%1 of %Ln match(es)", nullptr, static_cast<int>(shownRow.reading->total))
                                             .arg(locale.toString(shownWords))
                                       : tr("%Ln match(es)", nullptr, shownWords);
        if (shownRow.answer->nearAsked) {
            const int nearShown = static_cast<int>(shownRow.nearCount);
            const int nearTotal = static_cast<int>(shownRow.reading->nearTotal);
            // When the reading has more near rhymes than are shown, both numbers appear, for
            // example 3 of 10 near. Otherwise only the shown count appears.
            matches = nearTotal > nearShown
                ? tr("%1 (%2 of %Ln near)", nullptr, nearTotal).arg(matches, locale.toString(nearShown))
                : tr("%1 (%Ln near)", nullptr, nearShown).arg(matches);
        }
        return lineNote(*shownRow.answer)
            + tr("%1    rhymes %2    %3").arg(markedPinyin(shownRow.reading->pinyin), groups.join(u' '), matches);
    }
    case RowKind::ShowAll:
        return tr("Show all %1").arg(QLocale().toString(static_cast<qulonglong>(shownRow.reading->total)));
    }
    return {};
}

// What a show-all row does, for its tooltip and screen readers.
QString AnswerModel::showAllNote(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    const QLocale locale;
    return tr("%1 of the %2 rhyming words are shown, the first in the order: click, or press Enter, to show them all.")
        .arg(locale.toString(static_cast<qulonglong>(shownRow.lengthCount)),
             locale.toString(static_cast<qulonglong>(shownRow.reading->total)));
}

std::string AnswerModel::inputOf(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    return shownRow.answer ? shownRow.answer->input : std::string();
}

AnswerModel::WordPlace AnswerModel::placeOf(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    WordPlace place;
    if (!shownRow.answer)
        return place;
    // Subtracting pointers recovers the answer's and the reading's positions. Unlike pointers,
    // these positions can be matched against a rebuilt answer.
    place.answer = static_cast<std::size_t>(shownRow.answer - shown.data());
    place.reading = static_cast<std::size_t>(shownRow.reading - shownRow.answer->readings.data());
    if (shownRow.entry)
        place.text = shownRow.entry->text;
    return place;
}

int AnswerModel::rowOf(const WordPlace &place) const
{
    // Headings and show-all rows carry empty text and are never looked for. An answer or reading
    // index beyond the current answers gives -1.
    if (place.text.empty() || place.answer >= shown.size() || place.reading >= shown[place.answer].readings.size())
        return -1;
    const rhymes::Reading *reading = &shown[place.answer].readings[place.reading];
    // A linear scan that returns the first row with the same reading and text.
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row].entry && rows[row].reading == reading && rows[row].entry->text == place.text)
            return static_cast<int>(row);
    return -1;
}

void AnswerModel::setToneClassSource(rhymes::Scheme scheme, const rhymes::RhymeBooks *books)
{
    toneClassScheme = scheme;
    toneClassBooks = books;
}

QString AnswerModel::toneMarks(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    if (!shownRow.entry)
        return {};
    // Without books an empty static set is passed, so toneClasses always gets a reference.
    static const rhymes::RhymeBooks noBooks;
    const rhymes::RhymeBooks &books = toneClassBooks ? *toneClassBooks : noBooks;
    return QString::fromStdString(rhymes::patternText(rhymes::toneClasses(*shownRow.entry, toneClassScheme, books)));
}

void AnswerModel::setExamples(const rhymes::Examples *examples)
{
    wordExamples = examples;
}

QString AnswerModel::example(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    if (shownRow.kind != RowKind::Word || !wordExamples)
        return {};
    const std::optional<rhymes::Example> found = wordExamples->of(shownRow.entry->text);
    if (!found)
        return {};
    // Joins the example's line, author and title for the tooltip.
    return tr("%1 ——%2《%3》")
        .arg(QString::fromStdString(found->line), QString::fromStdString(found->author), QString::fromStdString(found->title));
}

QString AnswerModel::pinyin(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    QStringList readings;
    // A word's entries are its run in wordReadings. Identical marked forms collapse into one, so
    // two entries both marked "guāng" show once.
    for (std::size_t i = 0; i < shownRow.readingCount; ++i) {
        // A line repeated in the file is one reading.
        const QString marked = markedPinyin(wordReadings[shownRow.firstReading + i]->syllables);
        if (!readings.contains(marked))
            readings << marked;
    }
    return readings.join(QStringLiteral(" / "));
}

QString AnswerModel::lineName(std::size_t line) const
{
    const rhymes::Answer &answer = shown[line];
    const QString input = QString::fromStdString(answer.input);
    // The arrow reads the same in every language.
    return answer.compared.empty() ? input : input + QStringLiteral(" → ") + QString::fromStdString(answer.compared);
}

// Before a reading's heading, what of the input was compared: the line and its end for a line
// ("床前明月光 → 月光, 双押"), the line alone among several; nothing for a single word.
QString AnswerModel::lineNote(const rhymes::Answer &answer) const
{
    const QString input = QString::fromStdString(answer.input);
    if (!answer.compared.empty()) {
        // Under a book a line answers its last character alone, which is no 单押 of a lyric.
        const std::string_view count = rhymes::rhymeCountName(answer.comparedSyllables);
        const QString compared = rhymes::isClassical(toneClassScheme) && answer.comparedSyllables == 1
            ? tr("its last character")
            : QString::fromUtf8(count.data(), static_cast<qsizetype>(count.size()));
        return tr("%1 → %2, %3").arg(input, QString::fromStdString(answer.compared), compared) + QStringLiteral("    ");
    }
    // With several lines the bare input prefixes each heading. A single answer without a compared
    // end gets no prefix.
    return shown.size() > 1 ? input + QStringLiteral("    ") : QString();
}

const std::vector<rhymes::Syllable> *AnswerModel::syllables(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    // Only word rows carry an entry, so every other kind returns null.
    return shownRow.kind == RowKind::Word ? &shownRow.entry->syllables : nullptr;
}

int AnswerModel::rhymingSyllables(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    // For a word, this counts the rhyme groups of its reading.
    return shownRow.kind == RowKind::Word ? static_cast<int>(shownRow.reading->rhymes.size()) : 0;
}

int AnswerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant AnswerModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or one past the rows, gets an empty variant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // A heading has no readings and no example, so its tooltip comes out empty.
        if (kind(index.row()) == RowKind::ShowAll)
            return showAllNote(index.row());
        const QString readings = isNear(index.row()) ? tr("%1 (near rhyme)").arg(pinyin(index.row())) : pinyin(index.row());
        const QString line = example(index.row());
        return line.isEmpty() ? readings : readings + u'\n' + line;
    }
    case AnswerRole::Kind:
        return static_cast<int>(kind(index.row()));
    case AnswerRole::Length:
        // Reading headings and show-all rows have length 0.
        return rows[static_cast<std::size_t>(index.row())].length;
    case AnswerRole::ToneMarks:
        return toneMarks(index.row());
    case AnswerRole::Pinyin:
        return pinyin(index.row());
    case AnswerRole::Near:
        return isNear(index.row());
    case AnswerRole::RhymingSyllables:
        return rhymingSyllables(index.row());
    default:
        return {};
    }
}

Qt::ItemFlags AnswerModel::flags(const QModelIndex &index) const
{
    // Headings are neither chosen nor copied; arrows pass over them. A show-all row is reached
    // and pressed, never chosen.
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (kind(index.row()) == RowKind::ShowAll)
        return Qt::ItemIsEnabled;
    if (kind(index.row()) != RowKind::Word)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
