/*
 * Turns each of the checker's findings into a sentence in the window's language. The constructor
 * walks the report once. It records the first line that rhymes on each character, and the rhyme
 * groups shared by the lines in rhyme. faults and notes send every finding through of, which picks
 * a writer by its kind. Each writer reads characters and tone classes from the report's lines by
 * 1-based line and place. It falls back to asTheCheckerSays whenever a place is out of range or a
 * class it needs is not Ping or Ze. Only rhyme, heteronym and neighbourRhyme can keep the
 * checker's message as a tool tip.
 */
#include "findingwords.h"

#include "rhymes/scheme.h"

#include <algorithm>

using rhymes::ToneClass;

namespace {

// Both and None are not definite. Writers that must name one class fall back on them.
bool definite(ToneClass toneClass)
{
    return toneClass == ToneClass::Ping || toneClass == ToneClass::Ze;
}

// Anything that is not Ping maps to Ping, so callers test definite first.
ToneClass opposite(ToneClass toneClass)
{
    return toneClass == ToneClass::Ping ? ToneClass::Ze : ToneClass::Ping;
}

bool startsWith(const std::string &text, const char *start)
{
    // rfind starting at 0 can only match at the front, so this tests a prefix without searching
    // the rest of the text.
    return text.rfind(start, 0) == 0;
}

bool endsWith(const std::string &text, const std::string &end)
{
    // The size test comes first so that the compare offset cannot wrap below zero.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

FindingWords::FindingWords(const verse::Report &report)
    : report(report)
{
    // What the rhyme findings name, gathered once: a pasted 排律 may have a thousand of them.
    std::vector<int> neighbours;
    for (const verse::Finding &note : report.notes)
        if (note.kind == verse::Kind::NeighbourRhyme)
            neighbours.push_back(note.line);
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const verse::Line &shown = report.lines[i];
        const int lineNumber = static_cast<int>(i + 1);
        // Only lines in a rhyme position, whose rhyme passed and that have marks, take part.
        if (!shown.rhymePosition || !shown.rhymeOk || shown.marks.empty())
            continue;
        // emplace does not overwrite, so the earliest line that rhymes on a character is the one
        // kept.
        firstRhymedOn.emplace(shown.marks.back().character, lineNumber);
        // A first line in a neighbouring group still records its character for 重韵, but it does not
        // narrow the shared groups.
        if (std::find(neighbours.begin(), neighbours.end(), lineNumber) != neighbours.end())
            continue;
        // The first line that qualifies seeds the groups, and each later one keeps only the groups
        // it also has. [A, B] followed by a line in [B, C] leaves [B]. A further line in [C]
        // leaves the vector empty, but still set.
        if (!groupsInRhyme) {
            groupsInRhyme = shown.groups;
            continue;
        }
        groupsInRhyme->erase(std::remove_if(groupsInRhyme->begin(), groupsInRhyme->end(),
                                            [&](const std::string &group) {
                                                return std::find(shown.groups.begin(), shown.groups.end(), group)
                                                    == shown.groups.end();
                                            }),
                             groupsInRhyme->end());
    }
}

std::vector<FindingWords::Words> FindingWords::faults() const
{
    std::vector<Words> words;
    // The poem's count of lines is a fault on its last line, listed before that line's own
    // length: both are whole-line faults of one kind.
    bool countSaid = lineCountFits();
    for (const verse::Finding &fault : report.faults) {
        const bool ofTheCount = fault.kind == verse::Kind::Length && !countSaid
            && fault.line == static_cast<int>(report.lines.size()) && fault.position == 0;
        if (ofTheCount) {
            countSaid = true;
            words.push_back(poemLength());
        } else {
            words.push_back(of(fault));
        }
    }
    return words;
}

std::vector<FindingWords::Words> FindingWords::notes() const
{
    std::vector<Words> words;
    for (const verse::Finding &note : report.notes)
        words.push_back(of(note));
    return words;
}

FindingWords::Words FindingWords::of(const verse::Finding &finding) const
{
    // A line number outside the report goes straight to the checker's message, so every writer
    // below may dereference line(finding.line). The return after the switch covers a kind that is
    // not listed.
    if (!line(finding.line))
        return asTheCheckerSays(finding);
    switch (finding.kind) {
    case verse::Kind::Tone: return tone(finding);
    case verse::Kind::LonePing: return lonePing(finding);
    case verse::Kind::ThreePing: return threePing(finding);
    case verse::Kind::Sticking:
    case verse::Kind::Opposition: return coupletRule(finding);
    case verse::Kind::Rhyme: return rhyme(finding);
    case verse::Kind::RepeatedRhyme: return repeatedRhyme(finding);
    case verse::Kind::UnknownCharacter: return unknownCharacter(finding);
    case verse::Kind::Length: return lineLength(finding);
    case verse::Kind::Rescue: return rescue(finding);
    case verse::Kind::Heteronym: return heteronym(finding);
    case verse::Kind::NeighbourRhyme: return neighbourRhyme(finding);
    case verse::Kind::ThreeZe: return threeZe(finding);
    }
    return asTheCheckerSays(finding);
}

FindingWords::Words FindingWords::tone(const verse::Finding &finding) const
{
    const verse::Line &shown = *line(finding.line);
    const QString at = character(finding.line, finding.position);
    // A non-empty character proves the place exists, so marks[position - 1] below is in range.
    if (at.isEmpty())
        return asTheCheckerSays(finding);
    const verse::Mark &mark = shown.marks[static_cast<std::size_t>(finding.position - 1)];
    if (!definite(mark.expected) || !definite(mark.own))
        return asTheCheckerSays(finding);
    QString text = tr("Line %1, character %2 (%3): the place wants %4, %3 is %5.")
                       .arg(number(finding.line), number(finding.position), at, toneClass(mark.expected),
                            toneClass(mark.own));
    // The last place is the rhyme's: its class is the line's rhyming or not.
    if (finding.position == static_cast<int>(shown.marks.size()))
        text = tr("%1 %2", "two sentences, one after the other")
                   .arg(text, mark.expected == ToneClass::Ping ? tr("A rhyming line ends 平.")
                                                               : tr("A line that does not rhyme ends 仄."));
    return {text, {}};
}

// The fault is at the first place of the five-character core; the line's third place there
// is the other that would mend it.
FindingWords::Words FindingWords::lonePing(const verse::Finding &finding) const
{
    // The other place is two after the fault's: a finding at place 3 names place 5.
    const int third = finding.position + 2;
    const QString first = character(finding.line, finding.position), other = character(finding.line, third);
    if (first.isEmpty() || other.isEmpty())
        return asTheCheckerSays(finding);
    return {tr("Line %1 has a lone 平 (孤平): with %2 and %3 仄, only one 平 is left besides the rhyme; make "
               "character %4 (or %5) 平.")
                .arg(number(finding.line), first, other, number(finding.position), number(third)),
            {}};
}

FindingWords::Words FindingWords::threePing(const verse::Finding &finding) const
{
    // characters returns empty if any of the three places is missing, for example a finding at
    // place 4 of a five-character line.
    const QString tail = characters(finding.line, finding.position, finding.position + 2);
    if (tail.isEmpty())
        return asTheCheckerSays(finding);
    return {tr("Line %1 ends on three 平 (三平尾): %2; character %3 should be 仄.")
                .arg(number(finding.line), tail, number(finding.position)),
            {}};
}

// 失粘 and 失对 are faults of a whole line at its 2nd character. The line is marked by its own
// pattern, so the class the couplet wanted there is the other one.
FindingWords::Words FindingWords::coupletRule(const verse::Finding &finding) const
{
    const verse::Line &shown = *line(finding.line);
    const QString second = character(finding.line, 2), before = character(finding.line - 1, 2);
    if (second.isEmpty() || before.isEmpty() || !definite(shown.marks[1].expected))
        return asTheCheckerSays(finding);
    // A line marked 平 at place 2 means the couplet wanted 仄 there.
    const ToneClass needed = opposite(shown.marks[1].expected);
    // A heteronym there is read as the line's own pattern has it.
    const QString read = shown.marks[1].own == ToneClass::Both
        ? tr(" (read here as %1)").arg(shown.marks[1].expected == ToneClass::Ping ? QStringLiteral("平") : QStringLiteral("仄"))
        : QString();
    const QString text = finding.kind == verse::Kind::Sticking
        ? tr("Line %1 is 失粘 (unbound): its character 2, %2%3, should be %4, like %5 in the line before.")
        : tr("Line %1 is 失对 (unopposed): its character 2, %2%3, should be %4, opposite %5 in the line before.");
    return {text.arg(number(finding.line), second, read, toneClass(needed), before), {}};
}

FindingWords::Words FindingWords::rhyme(const verse::Finding &finding) const
{
    const verse::Line &shown = *line(finding.line);
    const QString at = character(finding.line, finding.position);
    if (at.isEmpty())
        return asTheCheckerSays(finding);
    const QString where = shown.groups.empty() ? tr("it is in no rhyme group") : tr("it is in %1").arg(groups(shown));
    // When the poem's group is known, the checker's message is dropped. Without it, the message
    // stays as the tool tip.
    if (const std::optional<QString> poem = poemGroup(finding.line))
        return {tr("Line %1, %2 is out of rhyme (出韵): %3, not in the poem's %4.")
                    .arg(number(finding.line), at, where, *poem),
                {}};
    return {tr("Line %1, %2 is out of rhyme (出韵): %3.").arg(number(finding.line), at, where),
            QString::fromStdString(finding.message)};
}

FindingWords::Words FindingWords::repeatedRhyme(const verse::Finding &finding) const
{
    const QString at = character(finding.line, finding.position);
    const auto first = firstRhymedOn.find(at.toStdString());
    // Falls back unless an earlier line rhymes on this character. first->second >= finding.line
    // rejects the line itself and any later line.
    if (at.isEmpty() || first == firstRhymedOn.end() || first->second >= finding.line)
        return asTheCheckerSays(finding);
    return {tr("Line %1, %2 repeats a rhyme (重韵): line %3 rhymes on %2 already.")
                .arg(number(finding.line), at, number(first->second)),
            {}};
}

FindingWords::Words FindingWords::unknownCharacter(const verse::Finding &finding) const
{
    const QString at = character(finding.line, finding.position);
    if (at.isEmpty())
        return asTheCheckerSays(finding);
    return {tr("Line %1, character %2 (%3): no reading of %3 is known, so its 平仄 is not checked.")
                .arg(number(finding.line), number(finding.position), at),
            {}};
}

FindingWords::Words FindingWords::poemLength() const
{
    const QString form = QString::fromStdString(report.form);
    // faults calls this only when lineCountFits fails, which happens only for forms ending in 绝句,
    // 律诗 or 排律. In practice the last text is therefore that of 排律.
    const QString wanted = endsWith(report.form, "绝句") ? tr("%n line(s)", nullptr, 4)
        : endsWith(report.form, "律诗")                   ? tr("%n line(s)", nullptr, 8)
                                                           : tr("an even number of lines, 10 or more");
    return {tr("The poem has %n line(s); a %1 has %2.", nullptr, static_cast<int>(report.lines.size())).arg(form, wanted),
            {}};
}

FindingWords::Words FindingWords::lineLength(const verse::Finding &finding) const
{
    const int length = static_cast<int>(line(finding.line)->marks.size());
    // Falls back when the form gives no length, or when the line already has the form's length.
    if (formLength() == 0 || length == formLength())
        return asTheCheckerSays(finding);
    return {tr("Line %1 has %n character(s), not %2, and is not checked.", nullptr, length)
                .arg(number(finding.line), number(formLength())),
            {}};
}

// 拗救 comes in three kinds, told apart by where the note is and the class of its character:
// 对句相救 at the line's core third or fourth place holding 仄, 特拗 at the fourth holding 平,
// 本句自救 at the third holding 平.
FindingWords::Words FindingWords::rescue(const verse::Finding &finding) const
{
    const int length = static_cast<int>(line(finding.line)->marks.size());
    // Counted from the line's end, these are places 3 and 4 of a five-character line and 5 and 6
    // of a seven-character one.
    const int third = length - 2, fourth = length - 1;
    const QString at = character(finding.line, finding.position);
    if (at.isEmpty() || (finding.position != third && finding.position != fourth) || length < 5)
        return asTheCheckerSays(finding);
    const ToneClass own = line(finding.line)->marks[static_cast<std::size_t>(finding.position - 1)].own;
    if (own == ToneClass::Ze) {
        // The rescuing character sits at the same place of the next line. After the last line it
        // is empty, and the writer falls back.
        const QString rescuer = character(finding.line + 1, third);
        if (rescuer.isEmpty())
            return asTheCheckerSays(finding);
        return {tr("Line %1, character %2 (%3) is 拗, 仄 where 平 belongs; %4, 平 at character %5 of the next line, "
                   "rescues it (对句相救), which is allowed.")
                    .arg(number(finding.line), number(finding.position), at, rescuer, number(third)),
                {}};
    }
    // A Ping at the third place and any Both end at the final fallback.
    if (own == ToneClass::Ping && finding.position == fourth)
        return {tr("Line %1, characters %2 and %3 (%4): 仄平 in place of 平仄, the special form 特拗 (%5), which "
                   "is allowed.")
                    .arg(number(finding.line), number(third), number(fourth), characters(finding.line, third, fourth),
                         length == 5 ? QStringLiteral("平平仄平仄") : QStringLiteral("仄仄平平仄平仄")),
                {}};
    if (own == ToneClass::Ping && finding.position == third) {
        // The core's first place: 1 of five characters, 3 of seven.
        const int first = length - 4;
        return {tr("Line %1 rescues itself (本句自救): %2 at character %3 is 仄, and %4, 平 at character %5, keeps "
                   "it from 孤平 (%6), which is allowed.")
                    .arg(number(finding.line), character(finding.line, first), number(first), at, number(third),
                         length == 5 ? QStringLiteral("仄平平仄平") : QStringLiteral("仄仄仄平平仄平")),
                {}};
    }
    return asTheCheckerSays(finding);
}

// A heteronym is noted where its place asks for one class, which it is read as. Its readings
// are the checker's to tell; at a rhyme under a rhyme book its groups name them.
FindingWords::Words FindingWords::heteronym(const verse::Finding &finding) const
{
    const verse::Line &shown = *line(finding.line);
    const QString at = character(finding.line, finding.position);
    if (at.isEmpty())
        return asTheCheckerSays(finding);
    const ToneClass here = shown.marks[static_cast<std::size_t>(finding.position - 1)].expected;
    if (!definite(here))
        return asTheCheckerSays(finding);
    // Only at the last place of a rhyme line under a classical scheme with known groups do the
    // groups stand for the readings, and then the checker's message is dropped.
    const bool groupsAreReadings = rhymes::isClassical(report.scheme) && shown.rhymePosition && !shown.groups.empty()
        && finding.position == static_cast<int>(shown.marks.size());
    if (groupsAreReadings)
        return {tr("Line %1, character %2 (%3) is read both ways (%4); here it is %5.")
                    .arg(number(finding.line), number(finding.position), at, groups(shown), toneClass(here)),
                {}};
    return {tr("Line %1, character %2 (%3) is read both ways; here it is %4.")
                .arg(number(finding.line), number(finding.position), at, toneClass(here)),
            QString::fromStdString(finding.message)};
}

FindingWords::Words FindingWords::neighbourRhyme(const verse::Finding &finding) const
{
    const verse::Line &shown = *line(finding.line);
    const QString at = character(finding.line, finding.position);
    if (at.isEmpty())
        return asTheCheckerSays(finding);
    const QString text = tr("Line %1, %2 rhymes in a neighbouring group (孤雁出群), as a first line may.")
                             .arg(number(finding.line), at);
    const std::optional<QString> poem = poemGroup(finding.line);
    // Without a known poem group or groups of its own, the checker's message goes into the tool
    // tip instead.
    if (!poem || shown.groups.empty())
        return {text, QString::fromStdString(finding.message)};
    return {tr("%1 %2", "two sentences, one after the other")
                .arg(text, tr("%1 is in %2, the poem rhymes in %3.").arg(at, groups(shown), *poem)),
            {}};
}

FindingWords::Words FindingWords::threeZe(const verse::Finding &finding) const
{
    const QString tail = characters(finding.line, finding.position, finding.position + 2);
    if (tail.isEmpty())
        return asTheCheckerSays(finding);
    // At most one of the three is a heteronym, read as 仄.
    QString read;
    // If more than one of the three were Both, the last one met would be named.
    for (int position = finding.position; position <= finding.position + 2; ++position)
        if (line(finding.line)->marks[static_cast<std::size_t>(position - 1)].own == ToneClass::Both)
            read = tr(" (with %1 read as 仄)").arg(character(finding.line, position));
    return {tr("Line %1 ends on three 仄 (三仄尾): %2%3, which is common and allowed.")
                .arg(number(finding.line), tail, read),
            {}};
}

FindingWords::Words FindingWords::asTheCheckerSays(const verse::Finding &finding) const
{
    return {tr("Line %1: %2").arg(number(finding.line), QString::fromStdString(finding.message)), {}};
}

const verse::Line *FindingWords::line(int number) const
{
    // Lines are 1-based. Zero, negative numbers and numbers past the last line give null.
    if (number < 1 || number > static_cast<int>(report.lines.size()))
        return nullptr;
    return &report.lines[static_cast<std::size_t>(number - 1)];
}

QString FindingWords::character(int line, int position) const
{
    const verse::Line *shown = this->line(line);
    // A place outside 1 to the line's length, or a missing line, gives an empty string, which
    // every writer tests.
    if (!shown || position < 1 || position > static_cast<int>(shown->marks.size()))
        return {};
    return QString::fromStdString(shown->marks[static_cast<std::size_t>(position - 1)].character);
}

QString FindingWords::characters(int line, int from, int to) const
{
    QString text;
    // All or nothing: one missing place empties the whole result, so callers need test only
    // isEmpty.
    for (int position = from; position <= to; ++position) {
        const QString at = character(line, position);
        if (at.isEmpty())
            return {};
        text += at;
    }
    return text;
}

// As the marks write a rhyme line's groups.
QString FindingWords::groups(const verse::Line &line) const
{
    QStringList names;
    for (const std::string &group : line.groups)
        names << QString::fromStdString(group);
    return names.join(QStringLiteral("、"));
}

// The poem's rhyme group, as its lines show it: the one group that every line in rhyme ends in
// and the line out of it does not. None when the lines leave it open (no line in rhyme, or
// characters that share two groups).
std::optional<QString> FindingWords::poemGroup(int outOfItLine) const
{
    // Also none when no line in rhyme took part. callers pass a line that of has already checked,
    // so line() is not null below.
    if (!groupsInRhyme)
        return std::nullopt;
    const std::vector<std::string> &outside = line(outOfItLine)->groups;
    std::vector<std::string> candidates;
    for (const std::string &group : *groupsInRhyme)
        if (std::find(outside.begin(), outside.end(), group) == outside.end())
            candidates.push_back(group);
    // Shared groups [A, B] and an out-of-rhyme line in [B] leave one candidate, A. A line in
    // neither group leaves two, and the answer is none.
    if (candidates.size() != 1)
        return std::nullopt;
    return QString::fromStdString(candidates.front());
}

int FindingWords::formLength() const
{
    // 0 when the form starts with neither, which lineLength treats as having no length to compare.
    return startsWith(report.form, "五言") ? 5 : startsWith(report.form, "七言") ? 7 : 0;
}

bool FindingWords::lineCountFits() const
{
    const std::size_t count = report.lines.size();
    if (endsWith(report.form, "绝句"))
        return count == 4;
    if (endsWith(report.form, "律诗"))
        return count == 8;
    if (endsWith(report.form, "排律"))
        return count >= 10 && count % 2 == 0;
    // Any other form fits, so faults never takes a Length fault for the count under it.
    return true;
}

QString FindingWords::toneClass(ToneClass toneClass)
{
    switch (toneClass) {
    case ToneClass::Ping: return tr("平 (level)");
    case ToneClass::Ze: return tr("仄 (oblique)");
    case ToneClass::Both: return tr("中 (either)");
    case ToneClass::None: break;
    }
    // None, and any value outside the enum, give "?".
    return QStringLiteral("?");
}
