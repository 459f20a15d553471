#include "answermodel.h"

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
    beginResetModel();
    shown = std::move(answer);
    rows.clear();
    layoutBlocks.clear();
    words = 0;
    for (const rhymes::Reading &reading : shown.readings)
        addReading(reading);
    endResetModel();
}

void AnswerModel::clear()
{
    setAnswer({});
}

void AnswerModel::addReading(const rhymes::Reading &reading)
{
    layoutBlocks.push_back({RowKind::ReadingHeading, static_cast<int>(rows.size()), 1, 0});
    rows.push_back({RowKind::ReadingHeading, &reading});

    // The matches come most frequent first; sorting them into lengths keeps that order within each.
    // Lengths count code points, so that a character beyond the BMP counts once.
    constexpr int longest = 4;
    std::array<std::vector<const rhymes::Entry *>, longest + 1> byLength;
    for (const rhymes::Entry *entry : reading.matches) {
        const int length = static_cast<int>(rhymes::utf8::length(entry->text));
        byLength[static_cast<std::size_t>(std::clamp(length, 1, longest))].push_back(entry);
    }

    for (int length = 1; length <= longest; ++length) {
        const auto &entries = byLength[static_cast<std::size_t>(length)];
        if (entries.empty())
            continue;
        layoutBlocks.push_back({RowKind::LengthHeading, static_cast<int>(rows.size()), 1, length});
        rows.push_back({RowKind::LengthHeading, &reading, nullptr, length, entries.size()});
        layoutBlocks.push_back({RowKind::Word, static_cast<int>(rows.size()), static_cast<int>(entries.size()), length});
        for (const rhymes::Entry *entry : entries)
            rows.push_back({RowKind::Word, &reading, entry, length});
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
        return tr("%1    rhymes %2    %3")
            .arg(markedPinyin(shownRow.reading->pinyin), groups.join(u' '), tr("%n match(es)", nullptr, total));
    }
    }
    return {};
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
    static const rhymes::RhymeBooks noBooks;
    const rhymes::RhymeBooks &books = toneClassBooks ? *toneClassBooks : noBooks;
    return QString::fromStdString(rhymes::patternText(rhymes::toneClasses(*shownRow.entry, toneClassScheme, books)));
}

QString AnswerModel::pinyin(int row) const
{
    const Row &shownRow = rows[static_cast<std::size_t>(row)];
    return shownRow.entry ? markedPinyin(shownRow.entry->syllables) : QString();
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
        return pinyin(index.row());
    case KindRole:
        return static_cast<int>(kind(index.row()));
    case LengthRole:
        return rows[static_cast<std::size_t>(index.row())].length;
    case ToneMarksRole:
        return toneMarks(index.row());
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
