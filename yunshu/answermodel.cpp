#include "answermodel.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <QStringList>

#include <algorithm>
#include <array>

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
    beginResetModel();
    shown = std::move(answers);
    rows.clear();
    layoutBlocks.clear();
    words = 0;
    for (const rhymes::Answer &answer : shown)
        for (const rhymes::Reading &reading : answer.readings)
            addReading(answer, reading);
    endResetModel();
}

void AnswerModel::clear()
{
    setAnswers({});
}

void AnswerModel::addReading(const rhymes::Answer &answer, const rhymes::Reading &reading)
{
    layoutBlocks.push_back({RowKind::ReadingHeading, static_cast<int>(rows.size()), 1, 0});
    rows.push_back({RowKind::ReadingHeading, &reading});
    rows.back().answer = &answer;

    // The matches come most frequent first, the near ones after the exact ones; sorting them into
    // lengths keeps that order within each. Lengths count code points, so that a character beyond
    // the BMP counts once.
    constexpr int longest = 4;
    std::array<std::vector<std::size_t>, longest + 1> byLength;
    for (std::size_t match = 0; match < reading.matches.size(); ++match) {
        const int length = static_cast<int>(rhymes::utf8::length(reading.matches[match]->text));
        byLength[static_cast<std::size_t>(std::clamp(length, 1, longest))].push_back(match);
    }

    for (int length = 1; length <= longest; ++length) {
        const auto &entries = byLength[static_cast<std::size_t>(length)];
        if (entries.empty())
            continue;
        layoutBlocks.push_back({RowKind::LengthHeading, static_cast<int>(rows.size()), 1, length});
        rows.push_back({RowKind::LengthHeading, &reading, nullptr, length, entries.size()});
        layoutBlocks.push_back({RowKind::Word, static_cast<int>(rows.size()), static_cast<int>(entries.size()), length});
        for (const std::size_t match : entries) {
            rows.push_back({RowKind::Word, &reading, reading.matches[match], length});
            rows.back().near = reading.isNear(match);
        }
        words += static_cast<int>(entries.size());
    }
}

QString AnswerModel::text(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    switch (shownRow.kind) {
    case RowKind::Word:
        return QString::fromStdString(shownRow.entry->text);
    case RowKind::LengthHeading:
        return tr("%n character(s): %1", nullptr, shownRow.length)
            .arg(tr("%n match(es)", nullptr, static_cast<int>(shownRow.lengthCount)));
    case RowKind::ReadingHeading: {
        QStringList groups;
        for (const std::string &group : shownRow.reading->rhymes)
            groups << QString::fromStdString(group);
        const int total = static_cast<int>(shownRow.reading->total);
        QString matches = tr("%n match(es)", nullptr, total);
        if (shownRow.answer->nearAsked)
            matches = tr("%1 (%n near)", nullptr, static_cast<int>(shownRow.reading->nearTotal)).arg(matches);
        return lineNote(*shownRow.answer)
            + tr("%1    rhymes %2    %3").arg(markedPinyin(shownRow.reading->pinyin), groups.join(u' '), matches);
    }
    }
    return {};
}

QString AnswerModel::pinyin(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    return shownRow.entry ? markedPinyin(shownRow.entry->syllables) : QString();
}

// Before a reading's heading, what of the input was compared: the line and its end for a line
// ("床前明月光 → 月光, 双押"), the line alone among several; nothing for a single word.
QString AnswerModel::lineNote(const rhymes::Answer &answer) const
{
    const QString input = QString::fromStdString(answer.input);
    if (!answer.compared.empty())
        return tr("%1 → %2, %3")
                   .arg(input, QString::fromStdString(answer.compared),
                        QString::fromUtf8(rhymes::rhymeCountName(answer.comparedSyllables).data(),
                                          static_cast<qsizetype>(rhymes::rhymeCountName(answer.comparedSyllables).size())))
            + QStringLiteral("    ");
    return shown.size() > 1 ? input + QStringLiteral("    ") : QString();
}

const std::vector<rhymes::Syllable> *AnswerModel::syllables(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    return shownRow.entry ? &shownRow.entry->syllables : nullptr;
}

int AnswerModel::rhymingSyllables(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    return shownRow.entry ? static_cast<int>(shownRow.reading->rhymes.size()) : 0;
}

int AnswerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant AnswerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (isNear(index.row()))
            return tr("%1 (near rhyme)").arg(pinyin(index.row()));
        return pinyin(index.row());
    case KindRole:
        return static_cast<int>(kind(index.row()));
    case LengthRole:
        return rows[static_cast<std::size_t>(index.row())].length;
    default:
        return {};
    }
}

Qt::ItemFlags AnswerModel::flags(const QModelIndex &index) const
{
    // Headings are neither chosen nor copied; arrows pass over them.
    if (!index.isValid() || kind(index.row()) != RowKind::Word)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
