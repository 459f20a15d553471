#pragma once

#include "rhymes/lexicon.h"
#include "rhymes/query.h"

#include <QCoreApplication>
#include <QString>

// The words for what keeps the window from answering: each names the file or the characters,
// says why, and what the user can do.
class Problems
{
    Q_DECLARE_TR_FUNCTIONS(Problems)

public:
    // shipped: the lexicon that comes with the program, which only a reinstall brings back.
    static QString lexicon(const rhymes::LexiconError &error, bool shipped);
    static QString rhymeBooks(const rhymes::LexiconError &error);
    // The pattern field holds something other than 平仄中 or pzx.
    static QString pattern(const QString &typed);
    // A pattern of places for words of another length than the one chosen (lengthChosen: the
    // length box's text), which no word can fit.
    static QString patternAgainstLength(int places, const QString &lengthChosen);
    // Empty when the answer can be shown.
    static QString input(const rhymes::Answer &answer, const QString &lexiconPath);
    // The input as a message quotes it: a pasted page is cut short, so no message outgrows the window.
    static QString quoted(const QString &input);
};
