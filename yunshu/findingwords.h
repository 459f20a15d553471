#pragma once

#include "verse/check.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The checker's findings in the window's language. Each is written from its kind, line and
// place and from the report's lines and marks (the character, its class and its place's, the
// rhyme groups), as the checker's own messages are English.
class FindingWords
{
    Q_DECLARE_TR_FUNCTIONS(FindingWords)

public:
    struct Words {
        QString text;
        // The checker's message where it names what the report does not carry (a heteronym's
        // readings, a rhyme group that the lines leave open); empty where it adds nothing.
        QString toolTip;
    };

    // The report outlives this.
    explicit FindingWords(const verse::Report &report);

    // One for each of the report's faults, in their order; the same for its notes.
    std::vector<Words> faults() const;
    std::vector<Words> notes() const;

private:
    Words of(const verse::Finding &finding) const;
    Words tone(const verse::Finding &finding) const;
    Words lonePing(const verse::Finding &finding) const;
    Words threePing(const verse::Finding &finding) const;
    Words coupletRule(const verse::Finding &finding) const;
    Words rhyme(const verse::Finding &finding) const;
    Words repeatedRhyme(const verse::Finding &finding) const;
    Words unknownCharacter(const verse::Finding &finding) const;
    Words poemLength() const;
    Words lineLength(const verse::Finding &finding) const;
    Words rescue(const verse::Finding &finding) const;
    Words heteronym(const verse::Finding &finding) const;
    Words neighbourRhyme(const verse::Finding &finding) const;
    Words threeZe(const verse::Finding &finding) const;
    // The checker's message after the line, for a finding whose facts the report lacks.
    Words asTheCheckerSays(const verse::Finding &finding) const;

    const verse::Line *line(int number) const;
    // The character at a 1-based place of a line; empty if there is none.
    QString character(int line, int position) const;
    // The characters from one place to another, both included.
    QString characters(int line, int from, int to) const;
    QString groups(const verse::Line &line) const;
    std::optional<QString> poemGroup(int outOfItLine) const;
    int formLength() const;
    bool lineCountFits() const;

    static QString toneClass(rhymes::ToneClass toneClass);
    static QString number(int value) { return QString::number(value); }

    const verse::Report &report;
    // The groups that all the lines in rhyme share (a first line in a neighbouring group left
    // out); none without such a line.
    std::optional<std::vector<std::string>> groupsInRhyme;
    // The first line that rhymes on a character, for 重韵.
    std::unordered_map<std::string, int> firstRhymedOn;
};
