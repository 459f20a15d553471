/*
 * Checks a 词 against the forms of a tune book. checkCi collects the forms whose line shape the
 * text's 句 fit, looks every character up once, and runs a FormCheck on each form. layLines joins
 * the 句 that fall on each form line, checkTones compares classes with the pattern, and checkChain
 * finds each rhyme chain's group and judges its rhymes. The form with the fewest faults is kept;
 * addSuggestions fills its faults from the needs recorded beside them, before the findings are
 * sorted. A text that fits no form gets one Length fault naming the nearest forms, and ciTitle and
 * fitsSomeForm decide beforehand whether a text is read as a 词.
 */
#include "verse/ci.h"

#include "verse/characters.h"
#include "verse/places.h"
#include "verse/regulated.h"
#include "verse/rhyme.h"
#include "verse/suggest.h"
#include "verse/tuneshape.h"
#include "verse/wording.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace verse {

using rhymes::ToneClass;

namespace {

// The forms a 词 is compared with, and how its 句 fall on each.
struct Candidate {
    const Tune* tune;
    const TuneForm* form;
    std::vector<std::size_t> first;  // fitShape's answer
};

std::vector<std::size_t> lengthsOf(const std::vector<TextLine>& lines)
{
    std::vector<std::size_t> lengths;
    for (const TextLine& line : lines)
        lengths.push_back(line.characters.size());
    return lengths;
}

// 第七部仄声 -> 第七部: the 部 of 词林正韵 a group belongs to, whatever its class. A group of
// another book is its own 部.
std::string partOf(const std::string& group)
{
    // find gives a byte offset, and the cut keeps 部's own UTF-8 bytes. 第七部仄声 and 第七部平声 both give
    // 第七部, so the two classes of one 部 compare equal.
    const std::size_t at = group.find("部");
    return at == std::string::npos ? group : group.substr(0, at + std::string_view("部").size());
}

bool ownRhyme(LineEnd end)
{
    // Ends that rhyme in the chain's own group and class, as against the 叶 ends of the other
    // class.
    return end == LineEnd::Rhyme || end == LineEnd::ChangePing || end == LineEnd::ChangeZe || end == LineEnd::Change;
}

bool otherClassRhyme(LineEnd end)
{
    return end == LineEnd::OtherClass || end == LineEnd::ChangeOther;
}

std::string lengthsText(const std::vector<std::size_t>& lengths)
{
    std::string text;
    for (const std::size_t length : lengths)
        text += (text.empty() ? "" : " ") + std::to_string(length);
    return text;
}

std::string formLengths(const TuneForm& form)
{
    std::vector<std::size_t> lengths;
    for (const TuneLine& line : form.lines)
        lengths.push_back(line.positions.size());
    return lengthsText(lengths);
}

// One form's check of the 词: the report and, for suggestions, what each fault's place needs.
class FormCheck {
public:
    // known: the facts of each 句's characters, looked up once for all the forms tried.
    FormCheck(const Candidate& candidate, const std::vector<TextLine>& text,
              const std::vector<std::vector<const CharacterFacts*>>& known, CharacterReader& reader)
        : candidate_(candidate), form_(*candidate.form), text_(text), known_(known), reader_(reader)
    {
    }

    // Call once: report_ is moved out at the end, while facts_, needs_ and chainGroups_ stay for
    // the suggestions. Tones come before chains because checkChain removes a tone fault at a rhyme
    // it finds out of rhyme.
    Report run()
    {
        report_.scheme = reader_.scheme();
        report_.form = "词";
        report_.tune.name = candidate_.tune->name();
        report_.tune.form = form_.number;
        layLines();
        for (std::size_t l = 0; l < form_.lines.size(); ++l)
            checkTones(l);
        for (std::size_t c = 0; c < form_.chains.size(); ++c)
            checkChain(c);
        return std::move(report_);
    }

    // The class each fault's place needs, by line and position, and the chains' groups, for the
    // suggestions of the report kept.
    struct Need {
        // 1-based, as the Finding's line and position are.
        int line, position;
        ToneClass toneClass;
        int chain;  // 0-based, -1 none
    };
    // Parallel to the report's faults before sorting: need i belongs to fault i.
    const std::vector<Need>& needs() const { return needs_; }
    const std::vector<int>& chainGroups() const { return chainGroups_; }
    const std::vector<LineFacts>& facts() const { return facts_; }

private:
    // The form's lines, each the 句 of the text that fall on it joined.
    void layLines()
    {
        for (std::size_t l = 0; l < form_.lines.size(); ++l) {
            Line line;
            LineFacts facts;
            facts.number = static_cast<int>(l + 1);
            // The 句 are only read here; their facts come from known_, looked up once for all the
            // forms.
            for (std::size_t piece = candidate_.first[l]; piece < candidate_.first[l + 1]; ++piece) {
                const TextLine& written = text_[piece];
                // The form line starts where its first 句 does.
                if (piece == candidate_.first[l])
                    line.offset = written.offset;
                line.text += written.text;
                for (std::size_t c = 0; c < written.characters.size(); ++c) {
                    const std::string& character = written.characters[c];
                    const CharacterFacts& known = *known_[piece][c];
                    facts.characters.push_back(character);
                    facts.own.push_back(known.toneClass);
                    facts.facts.push_back(&known);
                    line.marks.push_back({character, known.toneClass, ToneClass::Both, false});
                }
            }
            const TuneLine& pattern = form_.lines[l];
            // A joined line longer than its pattern keeps 中 past the pattern's end.
            for (std::size_t p = 0; p < line.marks.size() && p < pattern.positions.size(); ++p)
                line.marks[p].expected = pattern.positions[p];
            report_.lines.push_back(std::move(line));
            facts_.push_back(std::move(facts));
        }
    }

    // A 叠 line that says again what the line before ends with is the tune's repeat, not a
    // line of its own to check.
    bool repeats(std::size_t l) const
    {
        if (l == 0 || form_.lines[l].end != LineEnd::Repeat)
            return false;
        const std::vector<std::string>& now = facts_[l].characters;
        const std::vector<std::string>& before = facts_[l - 1].characters;
        // The line repeats when it equals the end of the line before: after A B C D, the line C D
        // is a repeat and B D is not.
        return now.size() <= before.size() && std::equal(now.begin(), now.end(), before.end() - static_cast<long>(now.size()));
    }

    void fault(Kind kind, std::size_t l, int place, ToneClass needed, int chain, std::string message)
    {
        // place arrives 0-based and is stored 1-based; needs_ gets an entry for every fault, so
        // the two stay in step.
        report_.faults.push_back({kind, static_cast<int>(l + 1), place + 1, std::move(message), {}});
        needs_.push_back({static_cast<int>(l + 1), place + 1, needed, chain});
        // An unknown character is not marked wrong.
        if (kind != Kind::UnknownCharacter)
            report_.lines[l].marks[static_cast<std::size_t>(place)].wrong = true;
    }

    void checkTones(std::size_t l)
    {
        // A repeat is skipped: the line it echoes was checked already.
        if (repeats(l))
            return;
        const TuneLine& pattern = form_.lines[l];
        const LineFacts& line = facts_[l];
        // checkPlaces gives 0-based places of misfits, unknown characters and heteronyms.
        const PlaceCheck places = checkPlaces(line.own, pattern.positions);
        const std::string shape = rhymes::patternText(pattern.positions);
        for (const int place : places.misfits) {
            const std::size_t p = static_cast<std::size_t>(place);
            fault(Kind::Tone, l, place, pattern.positions[p], -1,
                  "the " + ordinal(place + 1) + " character " + line.characters[p] + " is "
                      + std::string(rhymes::toneClassMark(line.own[p])) + " where the line (" + shape + ") needs "
                      + std::string(rhymes::toneClassMark(pattern.positions[p])));
        }
        for (const int place : places.unknown)
            fault(Kind::UnknownCharacter, l, place, pattern.positions[static_cast<std::size_t>(place)], -1,
                  "no reading of " + line.characters[static_cast<std::size_t>(place)]
                      + " is known, so its 平仄 is not checked");
        for (const int place : places.heteronyms) {
            const std::size_t p = static_cast<std::size_t>(place);
            // A heteronym is a note only: the pattern's class decides the place and nothing is
            // wrong.
            report_.notes.push_back({Kind::Heteronym, static_cast<int>(l + 1), place + 1,
                                     line.characters[p] + " is read both ways (" + line.facts[p]->readings
                                         + "); here it is " + std::string(rhymes::toneClassMark(pattern.positions[p])),
                                     {}});
        }
    }

    // The groups of a line's last character a rhyme of the class may fall in.
    std::vector<int> groupsOfClass(std::size_t l, ToneClass toneClass) const
    {
        std::vector<int> groups;
        if (facts_[l].facts.empty())
            return groups;
        // Groups whose class does not fit are left out, so a 仄 chain ignores a character's 平
        // groups.
        for (const int group : facts_[l].facts.back()->groups)
            if (rhymes::fits(reader_.groupClass(group), toneClass))
                groups.push_back(group);
        return groups;
    }

    void checkChain(std::size_t c)
    {
        const RhymeChain& chain = form_.chains[c];
        // Chains past the 26th all take Z.
        const char letter = static_cast<char>('A' + std::min<std::size_t>(c, 25));
        std::vector<std::size_t> members;
        for (const int number : chain.lines)
            members.push_back(static_cast<std::size_t>(number - 1));
        // The chain's group: the one most of its own rhymes share, a tie going to the earliest.
        std::vector<std::pair<int, int>> counts;
        const auto countIn = [&](bool own) {
            for (const std::size_t l : members) {
                // Repeats are not counted, so a repeated line cannot weigh twice.
                if (ownRhyme(form_.lines[l].end) != own || repeats(l))
                    continue;
                for (const int group : groupsOfClass(l, chain.toneClass)) {
                    auto found = std::find_if(counts.begin(), counts.end(), [&](const auto& count) { return count.first == group; });
                    if (found == counts.end())
                        counts.emplace_back(group, 1);
                    else
                        ++found->second;
                }
            }
        };
        // Own rhymes decide the group; 叶 ends count only when the chain has none of its own.
        countIn(true);
        if (counts.empty())
            countIn(false);  // a chain of 叶 alone (换叶)
        int group = -1, best = 0;
        for (const auto& [candidate, count] : counts)
            if (count > best) {
                best = count;
                group = candidate;
            }
        // Pushed in chain order, so chainGroups_[c] is chain c's group.
        chainGroups_.push_back(group);
        const std::string groupName = group >= 0 ? reader_.groupName(group) : std::string();
        std::vector<std::string> used;
        for (const std::size_t l : members) {
            Line& line = report_.lines[l];
            const LineFacts& facts = facts_[l];
            // A form line with no characters has no rhyme to judge.
            if (facts.characters.empty())
                continue;
            line.rhymePosition = true;
            line.chain = letter;
            for (const int own : facts.facts.back()->groups)
                line.groups.push_back(reader_.groupName(own));
            const LineEnd end = form_.lines[l].end;
            const int last = static_cast<int>(facts.characters.size()) - 1;
            const std::string& character = facts.characters.back();
            // The tune's own repeats: a 叠 that says the line before again, a 重 that repeats a
            // rhyme of the chain. One that does not is checked as any rhyme.
            if ((end == LineEnd::Repeat && repeats(l))
                || (end == LineEnd::RepeatRhyme && std::find(used.begin(), used.end(), character) != used.end()))
                continue;
            bool ok = false;
            // A 叶 end rhymes when any of its groups shares the 部 of the chain's group, whatever
            // the class; any other end must hold the chain's group among its groups of the chain's
            // class.
            if (otherClassRhyme(end) && group >= 0) {
                const std::string part = partOf(groupName);
                for (const int own : facts.facts.back()->groups)
                    ok = ok || partOf(reader_.groupName(own)) == part;
            } else {
                ok = group >= 0 && contains(groupsOfClass(l, chain.toneClass), group);
            }
            // 宋词 rhyme the neighbouring 部 that 词林正韵 parts (灰 in 第三部 and 第五部) together:
            // a poet may want to know, and nothing is wrong.
            const auto neighbour = std::find_if(facts.facts.back()->groups.begin(), facts.facts.back()->groups.end(),
                                                [&](int own) { return neighbouringGroups(reader_, own, group); });
            // Only an end that missed its own group can be saved by a neighbour, and a 叶 end never
            // is.
            if (!ok && !otherClassRhyme(end) && neighbour != facts.facts.back()->groups.end()) {
                report_.notes.push_back({Kind::NeighbourRhyme, static_cast<int>(l + 1), last + 1,
                                         "通押: " + character + " rhymes in " + reader_.groupName(*neighbour)
                                             + ", the neighbour of the chain's " + groupName,
                                         {}});
                ok = true;
            }
            if (!ok) {
                line.rhymeOk = false;
                // One fault a place: 出韵 says what a tone fault at the rhyme would.
                const auto tone = std::find_if(report_.faults.begin(), report_.faults.end(), [&](const Finding& f) {
                    return f.kind == Kind::Tone && f.line == static_cast<int>(l + 1) && f.position == last + 1;
                });
                if (tone != report_.faults.end()) {
                    // Fault and need are erased at the same index, keeping the two vectors
                    // parallel.
                    needs_.erase(needs_.begin() + (tone - report_.faults.begin()));
                    report_.faults.erase(tone);
                }
                const std::vector<int>& groups = facts.facts.back()->groups;
                const std::string where = otherClassRhyme(end) ? "the 部 of the chain's rhyme " : "the chain's rhyme ";
                // A 叶's need is 中: no single class is wanted there.
                fault(Kind::Rhyme, l, last, otherClassRhyme(end) ? ToneClass::Both : chain.toneClass, static_cast<int>(c),
                      "出韵: " + character + (groups.empty() ? " is in no group" : " is in " + reader_.groupNames(groups))
                          + (group >= 0 ? ", not in " + where + groupName : std::string()));
            }
            // Tested after the rhyme, so a character both out of rhyme and repeated gets both
            // faults.
            if (std::find(used.begin(), used.end(), character) != used.end())
                fault(Kind::RepeatedRhyme, l, last, chain.toneClass, static_cast<int>(c),
                      "重韵: " + character + " is already a rhyme of this chain");
            else
                used.push_back(character);
        }
    }

    const Candidate& candidate_;
    const TuneForm& form_;
    const std::vector<TextLine>& text_;
    const std::vector<std::vector<const CharacterFacts*>>& known_;
    CharacterReader& reader_;
    Report report_;
    std::vector<LineFacts> facts_;
    std::vector<Need> needs_;
    std::vector<int> chainGroups_;
};

std::size_t faultCount(const Report& report)
{
    // Notes are held in their own vector and never counted.
    return static_cast<std::size_t>(std::count_if(report.faults.begin(), report.faults.end(),
                                                  [](const Finding& finding) { return isFault(finding.kind); }));
}

void addSuggestions(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books, CharacterReader& reader,
                    SearchMemo& searched, const FormCheck& check, const TuneForm& form, Report& report,
                    std::size_t limit)
{
    // A limit of 0 asks for no suggestions at all.
    if (limit == 0)
        return;
    std::unordered_set<std::string> used;  // a chain's rhymes, not offered again
    // Faults are read in the order they were added, matching needs() index for index; sorting
    // waits until this loop is done.
    for (std::size_t f = 0; f < report.faults.size() && f < kMaxSuggestedFaults; ++f) {
        Finding& fault = report.faults[f];
        const FormCheck::Need& need = check.needs()[f];
        if (fault.kind == Kind::UnknownCharacter)
            continue;
        const std::size_t l = static_cast<std::size_t>(need.line - 1);
        SuggestionAsk ask;
        ask.characters = check.facts()[l].characters;
        ask.place = need.position - 1;
        ask.classes = form.lines[l].positions;
        // Sized to the line's characters: places past the pattern ask for 中, and pattern places
        // past the line are dropped.
        ask.classes.resize(ask.characters.size(), ToneClass::Both);
        ask.classes[static_cast<std::size_t>(ask.place)] = need.toneClass;
        const TuneLine& line = form.lines[l];
        // TuneLine chain numbers are 1-based with 0 for none, so chain is -1 off any chain.
        const int chain = line.chain - 1;
        const bool atRhyme = chain >= 0 && ask.place + 1 == static_cast<int>(ask.characters.size());
        if (atRhyme && !otherClassRhyme(line.end)) {
            const int group = check.chainGroups()[static_cast<std::size_t>(chain)];
            // A chain with no group has nothing to rhyme on, and its rhyme faults get no
            // suggestions.
            if (group < 0)
                continue;
            // A rhyme of the chain that is in its group, as the query's input.
            for (const int number : form.chains[static_cast<std::size_t>(chain)].lines) {
                const std::size_t member = static_cast<std::size_t>(number - 1);
                if (report.lines[member].rhymeOk && !check.facts()[member].characters.empty()
                    && contains(check.facts()[member].facts.back()->groups, group)) {
                    ask.rhymeCharacter = check.facts()[member].characters.back();
                    break;
                }
            }
            // Without one sound rhyme in the chain there is no example to match, and the fault is
            // skipped.
            if (ask.rhymeCharacter.empty())
                continue;
            ask.rhymeGroup = group;
            // Refilled for each rhyme fault with that fault's own chain, as a tune may have
            // several chains.
            used.clear();
            for (const int number : form.chains[static_cast<std::size_t>(chain)].lines)
                if (!check.facts()[static_cast<std::size_t>(number - 1)].characters.empty())
                    used.insert(check.facts()[static_cast<std::size_t>(number - 1)].characters.back());
            ask.leaveOut = &used;
        } else if (atRhyme) {
            continue;  // a 叶 is another class's group of the 部: no single group to ask for
        }
        fault.suggestions = suggest(lexicon, books, reader, searched, ask, limit);
    }
}

void sortFindings(std::vector<Finding>& findings)
{
    // Stable, so findings at one place keep the order of adding.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.position < b.position;
    });
}

// The report of a 词 that fits no form: its 句 as written, and a Length fault with the nearest
// forms (of the tune, or of every tune).
Report fitsNone(const std::vector<TextLine>& text, const TuneBook& tunes, const Tune* tune, CharacterReader& reader)
{
    Report report;
    report.scheme = reader.scheme();
    report.form = "词";
    for (const TextLine& written : text) {
        Line line;
        line.text = written.text;
        line.offset = written.offset;
        for (const std::string& character : written.characters)
            line.marks.push_back({character, reader.of(character).toneClass, ToneClass::None, false});
        report.lines.push_back(std::move(line));
    }
    const std::vector<std::size_t> lengths = lengthsOf(text);
    // The nearest few, in the table's order on a tie. A form's distance is at least the
    // difference of the lines' counts, so the forms are taken by that difference, and the search
    // stops where it passes the distance of the farthest kept.
    constexpr std::size_t kNamed = 3;
    struct Near {
        std::size_t apart, order, distance;
        Candidate candidate;
    };
    std::vector<Near> forms;
    // Without a tune, the forms of about as many characters: a form far longer or shorter is
    // no near one, and the whole book would be slow to measure.
    std::size_t total = 0;
    for (const std::size_t length : lengths)
        total += length;
    // Without a tune only forms within 2 characters of the text's total are measured: a
    // 44-character text measures forms of 42 to 46. With a tune the window admits any form of up
    // to 2·total+1000 characters.
    const std::size_t window = tune ? total + 1000 : std::size_t(2);
    const auto consider = [&](const Tune& owner) {
        for (const TuneForm& form : owner.forms) {
            const std::size_t characters = static_cast<std::size_t>(form.characters);
            if ((characters > total ? characters - total : total - characters) > window)
                continue;
            const std::size_t apart = form.lines.size() > lengths.size() ? form.lines.size() - lengths.size()
                                                                        : lengths.size() - form.lines.size();
            // order is the form's place in the table, the tie-break once distances are known.
            forms.push_back({apart, forms.size(), 0, Candidate{&owner, &form, {}}});
        }
    };
    if (tune)
        consider(*tune);
    else
        for (const Tune& each : tunes.tunes())
            consider(each);
    // Stable, so within one line-count difference the table order stays.
    std::stable_sort(forms.begin(), forms.end(), [](const Near& a, const Near& b) { return a.apart < b.apart; });
    const auto before = [](const Near& a, const Near& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    };
    std::vector<Near> nearest;
    for (Near& near : forms) {
        // apart is a lower bound on distance, so once three are kept and apart passes the farthest
        // kept, no later form can come nearer.
        if (nearest.size() == kNamed && near.apart > nearest.back().distance)
            break;
        near.distance = shapeDistance(lengths, *near.candidate.form);
        // upper_bound inserts after equal keys, keeping nearest sorted by distance and then table
        // order; a fourth entry is dropped at once.
        nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), near, before), near);
        if (nearest.size() > kNamed)
            nearest.pop_back();
    }
    std::string named;
    for (const Near& near : nearest) {
        const Candidate& candidate = near.candidate;
        named += (named.empty() ? "" : "; ") + (tune ? std::string() : candidate.tune->name() + " ") + "form "
            + std::to_string(candidate.form->number) + " (" + formLengths(*candidate.form) + ")";
        if (tune)
            report.tune.forms.push_back(candidate.form->number);
    }
    if (tune)
        report.tune.name = tune->name();
    // The fault sits on the last 句 at position 0, the whole line.
    report.faults.push_back({Kind::Length, static_cast<int>(text.size()), 0,
                             "the 句 (" + lengthsText(lengths) + " characters) fit no form of "
                                 + (tune ? tune->name() : std::string("the 词谱"))
                                 + (named.empty() ? std::string() : "; the nearest: " + named),
                             {}});
    return report;
}

}  // namespace

CiTitle ciTitle(std::string_view text, const TuneBook& tunes)
{
    // The first line that holds anything; a title holds no sentence of the 词.
    std::size_t start = 0;
    while (start < text.size()) {
        // A last line without a newline ends at the text's end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Lines of blanks or punctuation only are passed over.
        if (!rhymes::holdsCharacters(line)) {
            start = end + 1;
            continue;
        }
        std::string title;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t from = at;
            const char32_t c = rhymes::utf8::next(line, at);
            // Sentence punctuation makes the first line verse, not a title, and nothing is
            // blanked.
            if (c == U'，' || c == U'。' || c == U'？' || c == U'！' || c == U'；')
                return {};
            // Blanks and the title's brackets 《》 are no part of the tune's name.
            if (c != U' ' && c != U'\t' && c != U'\r' && c != 0x3000 && c != U'《' && c != U'》')
                title += line.substr(from, at - from);
        }
        const Tune* tune = tunes.namedIn(title);
        // end, where the title line stops, is the length that check blanks with spaces.
        return tune ? CiTitle{tune, end} : CiTitle{};
    }
    return {};
}

bool fitsSomeForm(const std::vector<TextLine>& lines, const TuneBook& tunes)
{
    const std::vector<std::size_t> lengths = lengthsOf(lines);
    std::size_t total = 0;
    for (const std::size_t length : lengths)
        total += length;
    // Only forms of exactly the text's character count are tried.
    for (const TuneBook::FormOf& candidate : tunes.formsWithCharacters(static_cast<int>(total)))
        if (fitShape(lengths, *candidate.form))
            return true;
    return false;
}

Report checkCi(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books, CharacterReader& reader,
               SearchMemo& searched, const std::vector<TextLine>& lines, const CheckOptions& options,
               const Tune* tune)
{    const std::vector<std::size_t> lengths = lengthsOf(lines);
    std::vector<Candidate> candidates;
    std::vector<int> fitting;
    // With a named tune, each of its forms is tried whatever its character count, and every form
    // that fits is reported.
    if (tune) {
        for (const TuneForm& form : tune->forms)
            if (auto first = fitShape(lengths, form)) {
                candidates.push_back({tune, &form, std::move(*first)});
                fitting.push_back(form.number);
            }
    } else {
        std::size_t total = 0;
        for (const std::size_t length : lengths)
            total += length;
        // Without one, forms of any tune with the text's total are tried.
        for (const TuneBook::FormOf& form : options.tunes->formsWithCharacters(static_cast<int>(total)))
            if (auto first = fitShape(lengths, *form.form))
                candidates.push_back({form.tune, form.form, std::move(*first)});
    }
    if (candidates.empty())
        return fitsNone(lines, *options.tunes, tune, reader);

    // Looked up once here; each FormCheck reads these pointers, which point into the reader's
    // memo.
    std::vector<std::vector<const CharacterFacts*>> known(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (const std::string& character : lines[l].characters)
            known[l].push_back(&reader.of(character));
    // The form with the fewest faults; its check is kept for the suggestions.
    std::unique_ptr<FormCheck> check;
    Report report;
    std::size_t best = 0, fewest = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        // Each trial holds references to candidates[c], lines and known, none of which change
        // afterwards, so the check kept stays usable.
        auto trial = std::make_unique<FormCheck>(candidates[c], lines, known, reader);
        Report tried = trial->run();
        const std::size_t faults = faultCount(tried);
        // The first candidate is always taken, and a later one only with strictly fewer faults, so
        // ties go to table order.
        if (c == 0 || faults < fewest) {
            best = c;
            fewest = faults;
            check = std::move(trial);
            report = std::move(tried);
        }
    }
    const Candidate& chosen = candidates[best];
    // Without a named tune, fitting lists the fitting forms of the chosen form's tune.
    if (!tune)
        for (const Candidate& candidate : candidates)
            if (candidate.tune == chosen.tune)
                fitting.push_back(candidate.form->number);
    report.tune.forms = fitting;
    // Suggestions come before sorting because they pair faults with needs by index.
    addSuggestions(lexicon, books, reader, searched, *check, *chosen.form, report, options.suggestions);
    sortFindings(report.faults);
    sortFindings(report.notes);
    return report;
}

}  // namespace verse
