/*
 * Turns what kept the window from answering into a sentence for the user that names the file or
 * the characters and offers a way out. Each function fills a tr() template, so the wording and the
 * plural chosen by %n come from the installed translation. input() maps each problem the engine
 * reports to its own message, and puts typed text through quoted() first so that a pasted page
 * never lands whole in a message.
 */
#include "problems.h"

#include <QStringList>

QString Problems::lexicon(const rhymes::LexiconError &error, bool shipped)
{
    const QString file = QString::fromStdString(error.file);
    const QString reason = QString::fromStdString(error.reason);
    // A malformed line is the file's own fault wherever the file came from, so shipped is not
    // asked; the line number is an int, so the values are passed to arg() one at a time.
    if (error.kind == rhymes::LexiconError::Kind::Malformed)
        return tr("The lexicon %1 has a malformed line %2: %3. Correct that line (word, tab, numbered "
                  "syllables, tab, count), or start yunshu with --lexicon FILE.")
            .arg(file).arg(error.line).arg(reason);
    // Only an unreadable lexicon depends on shipped, since a file the user chose is theirs to
    // check.
    if (shipped)
        return tr("Cannot read the lexicon %1: %2. Reinstall the package, or start yunshu with --lexicon FILE.")
            .arg(file, reason);
    return tr("Cannot read the lexicon %1: %2. Check that file, or start yunshu with --lexicon and another one.")
        .arg(file, reason);
}

QString Problems::rhymeBooks(const rhymes::LexiconError &error)
{
    const QString file = QString::fromStdString(error.file);
    const QString reason = QString::fromStdString(error.reason);
    // There is no shipped case here: the way out offered is a modern scheme, for which the
    // searcher does not need the books.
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

QString Problems::patternAgainstLength(int places, const QString &lengthChosen)
{
    // %n takes places and picks the plural, and %1 is then the length box's text: 3 places against
    // "5" read "has 3 places but the length asks for 5".
    return tr("The pattern has %n place(s) but the length asks for %1: no word fits both. Change one of them.",
              nullptr, places)
        .arg(lengthChosen);
}

QString Problems::input(const rhymes::Answer &answer, const QString &lexiconPath)
{
    const QString typed = quoted(QString::fromStdString(answer.input));
    switch (answer.problem) {
    case rhymes::Problem::None:
        return {};
    case rhymes::Problem::ToneTwice:
        return tr("“%1” gives a tone twice, by a mark and a digit: type guāng or guang1.").arg(typed);
    case rhymes::Problem::MixedScript:
        return tr("“%1” mixes pinyin and Han characters: type 光明 or guang1 ming2.").arg(typed);
    case rhymes::Problem::NeedsCharacters:
        return tr("平水韵 and 词林正韵 group characters, not sounds: type “%1” in characters.").arg(typed);
    // Names the character the book lacks rather than the whole input, and says the book files lie
    // beside lexiconPath.
    case rhymes::Problem::NotInBook:
        return tr("%1 is in no group of this rhyme book. Choose a modern scheme, or add a line for it to the "
                  "book (pingshui.txt or cilin.txt beside %2).")
            .arg(QString::fromStdString(answer.notInBook), lexiconPath);
    case rhymes::Problem::BadPinyin:
        return tr("“%1” is not pinyin: type syllables such as guang1 ming2, guāng míng or guang ming.").arg(typed);
    case rhymes::Problem::UnknownCharacters: {
        // The first few tell enough; a pasted page of them would only slow the window down.
        constexpr std::size_t named = 5;
        QStringList characters;
        for (std::size_t i = 0; i < answer.unknown.size() && i < named; ++i)
            characters << QString::fromStdString(answer.unknown[i]);
        QString listed = characters.join(QStringLiteral("、"));
        if (answer.unknown.size() > named)
            listed = tr("%1 and %n more", nullptr, static_cast<int>(answer.unknown.size() - named)).arg(listed);
        return tr("No reading is known for %1: the lexicon %2 does not hold it. Type the pinyin instead "
                  "(e.g. guang1), or add a line for it to the lexicon.", nullptr,
                  static_cast<int>(answer.unknown.size()))
            .arg(listed, lexiconPath);
    }
    case rhymes::Problem::ToneMissing:
        return tr("“%1” has no tones to compare: type them (guang1, guāng), or choose another tone option.")
            .arg(typed);
    case rhymes::Problem::NoReading:
        return tr("No reading is known for “%1”.").arg(typed);
    }
    // Reached only by a problem value that the switch does not name.
    return {};
}

// Keeps at most 24 UTF-16 units, and drops the 24th too when it is the first half of a surrogate
// pair: 30 units with a high surrogate at index 23 give 23 units and an ellipsis.
QString Problems::quoted(const QString &input)
{
    constexpr int shown = 24;
    if (input.size() <= shown)
        return input;
    int cut = shown;
    if (input.at(cut - 1).isHighSurrogate())
        --cut;
    return input.left(cut) + QStringLiteral("…");
}
