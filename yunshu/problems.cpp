#include "problems.h"

#include <QStringList>

QString Problems::lexicon(const rhymes::LexiconError &error)
{
    const QString file = QString::fromStdString(error.file);
    const QString reason = QString::fromStdString(error.reason);
    if (error.kind == rhymes::LexiconError::Kind::Malformed)
        return tr("The lexicon %1 has a malformed line %2: %3. Correct that line (word, tab, numbered "
                  "syllables, tab, count), or start yunshu with --lexicon FILE.")
            .arg(file).arg(error.line).arg(reason);
    return tr("Cannot read the lexicon %1: %2. Reinstall the package, or start yunshu with --lexicon FILE.")
        .arg(file, reason);
}

QString Problems::rhymeBooks(const rhymes::LexiconError &error)
{
    const QString file = QString::fromStdString(error.file);
    const QString reason = QString::fromStdString(error.reason);
    if (error.kind == rhymes::LexiconError::Kind::Malformed)
        return tr("The rhyme book %1 has a malformed line %2: %3. Correct that line (a character, tab, its "
                  "group), or choose a modern scheme.")
            .arg(file).arg(error.line).arg(reason);
    return tr("Cannot read the rhyme book %1: %2. 平水韵 and 词林正韵 need it beside the lexicon; reinstall "
              "the package, or choose a modern scheme.")
        .arg(file, reason);
}

QString Problems::pattern(const QString &typed)
{
    return tr("“%1” is not a pattern: type 平, 仄 or 中 (either) for each character, or p, z and x.").arg(typed);
}

QString Problems::input(const rhymes::Answer &answer, const QString &lexiconPath)
{
    const QString typed = QString::fromStdString(answer.input);
    if (answer.needsCharacters)
        return tr("平水韵 and 词林正韵 group characters, not sounds: type “%1” in characters.").arg(typed);
    if (!answer.notInBook.empty())
        return tr("%1 is in no group of this rhyme book. Choose a modern scheme, or add a line for it to the "
                  "book (pingshui.txt or cilin.txt beside %2).")
            .arg(QString::fromStdString(answer.notInBook), lexiconPath);
    if (answer.badPinyin)
        return tr("“%1” is not pinyin: type syllables such as guang1 ming2, guāng míng or guang ming.").arg(typed);
    if (!answer.unknown.empty()) {
        QStringList characters;
        for (const std::string &character : answer.unknown)
            characters << QString::fromStdString(character);
        return tr("No reading is known for %1: the lexicon %2 does not hold it. Type the pinyin instead "
                  "(e.g. guang1), or add a line for it to the lexicon.", nullptr,
                  static_cast<int>(characters.size()))
            .arg(characters.join(QStringLiteral("、")), lexiconPath);
    }
    if (answer.toneMissing)
        return tr("“%1” has no tones to compare: type them (guang1, guāng), or choose another tone option.")
            .arg(typed);
    if (answer.readings.empty())
        return tr("No reading is known for “%1”.").arg(typed);
    return {};
}
