/*
 * Checks a text as regulated verse, free verse or a 词. Checker::check refuses oversized or
 * characterless text, blanks a tune title and splits the text into 句. Then, under the memo's lock,
 * it either hands the 句 to checkCi or looks up each character through a CharacterReader. A form is
 * chosen from the FormChoice: a free text gets its rhyme chains only. A regulated one gets length,
 * rhyme and tone checks, whose faults gain word suggestions and wrong marks before all findings
 * are sorted by line and position. One memo serves every check of a Checker, so the lock is held
 * from the lookups to the return.
 */
#include "verse/check.h"

#include "verse/characters.h"
#include "verse/ci.h"
#include "verse/freeform.h"
#include "verse/memo.h"
#include "verse/regulated.h"
#include "verse/rhyme.h"
#include "verse/suggest.h"
#include "verse/text.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <unordered_set>

namespace verse {

using rhymes::ToneClass;

namespace {

struct Form {
    int length = 0;  // 5 or 7; 0: free
    int lines = 0;   // 4, 8, or 0 for any even count from 10 (排律)
};

std::string formName(const Form& form, std::size_t lines)
{
    // Any length but 5 is named 七言: every Form built here has length 5 or 7.
    const std::string words = form.length == 5 ? "五言" : "七言";
    if (lines == 4)
        return words + "绝句";
    if (lines == 8)
        return words + "律诗";
    // Every count but 4 and 8 is named 排律; check passes 10 for the open count, so a short 排律 asked
    // for by name is still named so.
    return words + "排律";
}

// The length most of the lines have, for 排律 named without one.
int commonLength(const std::vector<LineFacts>& lines)
{
    std::size_t five = 0, seven = 0;
    for (const LineFacts& line : lines) {
        // A line counts toward a length only at exactly 5 or 7 characters; on a tie, or with none
        // of either, 5 wins.
        five += line.own.size() == 5;
        seven += line.own.size() == 7;
    }
    return seven > five ? 7 : 5;
}

bool fitsCount(std::size_t lines, int wanted)
{
    // wanted 0 is the 排律's open count: 10 and 12 fit, while 11 and 8 do not.
    return wanted == 0 ? lines >= 10 && lines % 2 == 0 : lines == static_cast<std::size_t>(wanted);
}

// What Auto takes for regulated verse: 4, 8 or an even 10 and more lines, all of 5 or all of 7
// characters, rhyming on 平 (a 仄 rhyme is 古体, checked as free).
std::optional<Form> regulatedForm(const std::vector<LineFacts>& lines)
{
    const std::size_t count = lines.size();
    if (count != 4 && count != 8 && !(count >= 10 && count % 2 == 0))
        return std::nullopt;
    const std::size_t length = lines.front().own.size();
    if (length != 5 && length != 7)
        return std::nullopt;
    std::size_t levelEnds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].own.size() != length)
            return std::nullopt;
        // Only the even lines (i odd, 0-based) are counted, the places regulated verse must rhyme;
        // an end whose class fits 平 counts as level.
        if (i % 2 == 1 && rhymes::fits(lines[i].own.back(), ToneClass::Ping))
            ++levelEnds;
    }
    // At least half the even lines must end level. With 8 lines there are 4 even ones, so
    // levelEnds*2 must reach 4: 2 level ends suffice, while 1 makes the text free.
    if (levelEnds * 2 < count / 2)
        return std::nullopt;
    return Form{static_cast<int>(length), count >= 10 ? 0 : static_cast<int>(count)};
}

std::optional<Form> chosenForm(FormChoice choice, const std::vector<LineFacts>& lines)
{
    switch (choice) {
    case FormChoice::WuJue: return Form{5, 4};
    case FormChoice::QiJue: return Form{7, 4};
    case FormChoice::WuLu: return Form{5, 8};
    case FormChoice::QiLu: return Form{7, 8};
    // A 排律 asked for by name takes the length most of its lines have.
    case FormChoice::PaiLu: return Form{commonLength(lines), 0};
    case FormChoice::Auto: return regulatedForm(lines);
    case FormChoice::Free:
    // No regulated form here; Ci reaches this switch only when options.tunes is null, and is then
    // checked as free.
    case FormChoice::Ci: return std::nullopt;
    }
    return std::nullopt;
}

bool keepsToRules(const std::vector<LineFacts>& lines, const Form& form)
{
    // Checked with false for firstRhymes, as no rhyme check has run yet.
    const RegulatedPoem poem = checkRegulated(lines, form.length, false);
    std::size_t broken = 0;
    for (const RegulatedLine& line : poem.lines)
        broken += std::any_of(line.faults.begin(), line.faults.end(),
                              [](const Finding& fault) { return fault.kind != Kind::UnknownCharacter; });
    // Unknown characters do not count against the form, and at most one line in four may break a
    // rule: 12 lines pass with 3 broken lines and fail with 4.
    return broken * 4 <= lines.size();
}

bool hasHan(std::string_view text)
{
    // utf8::next moves position past each decoded character, so the loop ends at the text's end.
    for (std::size_t position = 0; position < text.size();)
        if (isHan(rhymes::utf8::next(text, position)))
            return true;
    return false;
}

bool placeIsWrong(Kind kind)
{
    // Only these kinds flag the mark at their position as wrong; UnknownCharacter and Length never
    // do.
    return kind == Kind::Tone || kind == Kind::LonePing || kind == Kind::ThreePing || kind == Kind::Rhyme
        || kind == Kind::RepeatedRhyme || kind == Kind::Sticking || kind == Kind::Opposition;
}

void sortFindings(std::vector<Finding>& findings)
{
    // Stable, so findings at one place keep the order they were added in. Position 0, the whole
    // line, sorts first within its line.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.position < b.position;
    });
}

// The lines' count and lengths of regulated verse, before their classes are known: such a text
// is read as a poem, though its shape may fit a tune too (竹枝, 浪淘沙).
bool regulatedShape(const std::vector<TextLine>& lines)
{
    const std::size_t count = lines.size();
    if (count != 4 && count != 8 && !(count >= 10 && count % 2 == 0))
        return false;
    const std::size_t length = lines.front().characters.size();
    // Counted on raw characters before any lookup, so a text of four 7-character lines stays a
    // poem even when some tune has that shape.
    return (length == 5 || length == 7)
        && std::all_of(lines.begin(), lines.end(), [&](const TextLine& line) { return line.characters.size() == length; });
}

}  // namespace

Checker::Checker(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books)
    : lexicon_(lexicon), books_(books), memo_(std::make_shared<Memo>())
{
}

Report Checker::check(std::string_view text, const CheckOptions& options) const
{
    Report report;
    report.scheme = options.scheme;
    // The size limit is tested first, so an oversized text is never scanned.
    if (text.size() > kMaxCheckedBytes) {
        report.problem = Report::Problem::TooLong;
        return report;
    }
    // Text of nothing but blanks, punctuation and notes is Empty before any splitting.
    if (!rhymes::holdsCharacters(text)) {
        report.problem = Report::Problem::Empty;
        return report;
    }
    // A title line naming a tune makes the text a 词 and is not checked: blanked, the offsets
    // of the lines after it stay those of the text.
    std::string untitled;
    CiTitle title;
    if (options.tunes) {
        // ciTitle's length is the byte offset where the title line ends, counted from the start of
        // the text, so the blanked run also covers any blank lines above the title.
        title = ciTitle(text, *options.tunes);
        if (title.tune) {
            untitled.assign(text);
            // Replacing byte for byte with spaces keeps every later offset equal to its offset in
            // the caller's text; text now views untitled, which lives to the end of the check.
            untitled.replace(0, title.length, title.length, ' ');
            text = untitled;
        }
    }
    const std::vector<TextLine> textLines = splitVerse(text);
    if (textLines.empty()) {
        // Han characters in notes alone leave nothing to check, but the text is not without them.
        const bool notesOnly = !splitVerse(text).empty() || hasHan(text);
        // Han text that yields no line is Empty; a text with no Han character at all is NoHanText.
        report.problem = notesOnly ? Report::Problem::Empty : Report::Problem::NoHanText;
        return report;
    }

    // Held to the end of the check: the readers and the suggestion search write to the shared
    // memo, and the CharacterFacts pointers taken below point into it.
    const std::lock_guard<std::mutex> hold(memo_->mutex);
    // A 词 is checked when there is a tune book and either Ci was asked, a tune is named by the
    // title or the options, or under Auto the text is not shaped as regulated verse yet fits some
    // tune's form.
    if (options.tunes
        && (options.form == FormChoice::Ci || title.tune || options.tune
            || (options.form == FormChoice::Auto && !regulatedShape(textLines)
                && fitsSomeForm(textLines, *options.tunes)))) {
        // A 词 is read under the ci scheme, with that scheme's own slot of the character memo.
        CharacterReader ciReader(lexicon_, books_, options.ciScheme, memo_->characters[options.ciScheme]);
        return checkCi(lexicon_, books_, ciReader, memo_->suggestions, textLines, options,
                       options.tune ? options.tune : title.tune);
    }
    CharacterReader reader(lexicon_, books_, options.scheme, memo_->characters[options.scheme]);
    std::vector<LineFacts> facts(textLines.size());
    report.lines.resize(textLines.size());
    for (std::size_t i = 0; i < textLines.size(); ++i) {
        LineFacts& line = facts[i];
        Line& shown = report.lines[i];
        line.number = static_cast<int>(i + 1);
        line.characters = textLines[i].characters;
        line.stanza = textLines[i].stanza;
        shown.text = textLines[i].text;
        shown.offset = textLines[i].offset;
        shown.stanza = textLines[i].stanza;
        for (const std::string& character : line.characters) {
            const CharacterFacts& known = reader.of(character);
            // The pointer stays valid for the whole check: memo elements do not move, and the lock
            // keeps other checks out.
            line.facts.push_back(&known);
            line.own.push_back(known.toneClass);
            // expected starts as both (中); regulated forms overwrite it below, and free verse
            // keeps it.
            shown.marks.push_back({character, known.toneClass, ToneClass::Both, false});
        }
    }

    std::optional<Form> form = chosenForm(options.form, facts);
    // Ten lines and more of one length are as often 古风 as 排律: Auto takes them for 排律 only
    // when their tones keep to it, in three lines out of four at least.
    if (form && options.form == FormChoice::Auto && form->lines == 0 && !keepsToRules(facts, *form))
        form.reset();
    if (!form) {
        report.form = "free";
        // Free verse gets its rhyme chains only, with no length or tone faults.
        chainLines(facts, reader, report.lines);
        return report;
    }

    // An open 排律 is named with 10 lines, so formName answers 排律.
    report.form = formName(*form, form->lines == 0 ? 10 : static_cast<std::size_t>(form->lines));
    if (!fitsCount(facts.size(), form->lines)) {
        const std::string wanted = form->lines == 0 ? "an even number of lines, 10 or more" : std::to_string(form->lines) + " lines";
        report.faults.push_back({Kind::Length, static_cast<int>(facts.size()), 0,
                                 "a " + report.form + " has " + wanted + "; this has " + std::to_string(facts.size()), {}});
    }
    // Lines of the wrong length are reported and left unchecked.
    for (const LineFacts& line : facts)
        if (static_cast<int>(line.own.size()) != form->length)
            report.faults.push_back({Kind::Length, line.number, 0,
                                     "the line has " + std::to_string(line.own.size()) + " characters, not "
                                         + std::to_string(form->length) + ", and is not checked",
                                     {}});

    // Rhymes are checked first because checkRegulated takes rhyme.firstRhymes.
    const RhymeCheck rhyme = checkRhymes(facts, reader);
    RegulatedPoem poem = checkRegulated(facts, form->length, rhyme.firstRhymes);
    report.base = poem.base;

    // The rhyme characters, for suggestions that repeat none of them.
    std::unordered_set<std::string> rhymeCharacters;
    std::string rhymeCharacter;
    // rhymeCharacter is the last character of the first rhyme line in the poem's group, the
    // example suggestions must rhyme with; every rhyme-position character goes into
    // rhymeCharacters, whether it rhymes or not.
    for (std::size_t i = 0; i < facts.size(); ++i) {
        if (!rhyme.rhymePosition[i])
            continue;
        rhymeCharacters.insert(facts[i].characters.back());
        if (rhymeCharacter.empty() && rhyme.ok[i])
            rhymeCharacter = facts[i].characters.back();
    }

    std::size_t suggested = 0;
    // One count over both fault loops: after kMaxSuggestedFaults asks, every further fault gets an
    // empty list, so a long paste costs a bounded search.
    const auto suggestFor = [&](const SuggestionAsk& ask) {
        return suggested++ < kMaxSuggestedFaults
            ? suggest(lexicon_, books_, reader, memo_->suggestions, ask, options.suggestions)
            : std::vector<std::string>();
    };
    for (std::size_t i = 0; i < facts.size(); ++i) {
        Line& shown = report.lines[i];
        RegulatedLine& checked = poem.lines[i];
        // Bounded by both sizes, since a line of the wrong length has more or fewer marks than
        // expected classes.
        for (std::size_t place = 0; place < shown.marks.size() && place < checked.expected.size(); ++place)
            shown.marks[place].expected = checked.expected[place];
        shown.rhymePosition = rhyme.rhymePosition[i];
        shown.rhymeOk = rhyme.ok[i];
        if (shown.rhymePosition)
            for (const int group : facts[i].facts.back()->groups)
                shown.groups.push_back(reader.groupName(group));

        for (std::size_t f = 0; f < checked.faults.size(); ++f) {
            Finding& fault = checked.faults[f];
            // A rhyme line ending 仄 is out of rhyme too, and one fault there says enough.
            const bool atRhyme = fault.position == static_cast<int>(facts[i].characters.size());
            if (atRhyme && !rhyme.ok[i] && fault.kind == Kind::Tone)
                continue;
            const bool mendedByAWord = fault.kind == Kind::Tone || fault.kind == Kind::LonePing
                || fault.kind == Kind::ThreePing;
            // Only faults at one place, in a line with expected classes, are given suggestions.
            if (mendedByAWord && fault.position > 0 && !checked.expected.empty()) {
                SuggestionAsk ask;
                ask.characters = facts[i].characters;
                ask.place = fault.position - 1;
                ask.classes = checked.expected;
                // The ask wants the line's pattern with the fault's place set to the class needed
                // there; needed is indexed as faults are.
                ask.classes[static_cast<std::size_t>(ask.place)] = checked.needed[f];
                // At the rhyme of a rhyme line the word must also rhyme with rhymeCharacter and
                // repeat no rhyme already used.
                if (ask.place + 1 == static_cast<int>(ask.characters.size()) && rhyme.rhymePosition[i]) {
                    ask.rhymeGroup = rhyme.group;
                    ask.rhymeCharacter = rhymeCharacter;
                    ask.leaveOut = &rhymeCharacters;
                }
                // The one case left without an ask: the place ends a rhyme line and the poem has
                // no group to rhyme in.
                if (ask.rhymeGroup >= 0 || ask.place + 1 < static_cast<int>(ask.characters.size())
                    || !rhyme.rhymePosition[i])
                    fault.suggestions = suggestFor(ask);
            }
            report.faults.push_back(std::move(fault));
        }
        for (Finding& note : checked.notes)
            report.notes.push_back(std::move(note));
    }
    for (Finding fault : rhyme.faults) {
        // Rhyme faults are copied out of the const result; their 1-based line becomes an index.
        const std::size_t i = static_cast<std::size_t>(fault.line - 1);
        // Without a group, or without a sound rhyme to match, no suggestions are asked.
        if (rhyme.group >= 0 && !rhymeCharacter.empty()) {
            SuggestionAsk ask;
            ask.characters = facts[i].characters;
            ask.place = fault.position - 1;
            // A line of the wrong length has no expected classes, so every place is left free (中)
            // but the rhyme.
            ask.classes = poem.lines[i].expected.empty()
                ? std::vector<ToneClass>(ask.characters.size(), ToneClass::Both)
                : poem.lines[i].expected;
            // Regulated verse rhymes on 平, so the rhyme place asks for 平.
            ask.classes[static_cast<std::size_t>(ask.place)] = ToneClass::Ping;
            ask.rhymeGroup = rhyme.group;
            ask.rhymeCharacter = rhymeCharacter;
            ask.leaveOut = &rhymeCharacters;
            fault.suggestions = suggestFor(ask);
        }
        report.faults.push_back(std::move(fault));
    }
    for (const Finding& note : rhyme.notes)
        report.notes.push_back(note);

    // Wrong marks are set once every fault is gathered; the size test skips a position past the
    // line's marks.
    for (const Finding& fault : report.faults)
        if (fault.position > 0 && placeIsWrong(fault.kind)) {
            std::vector<Mark>& marks = report.lines[static_cast<std::size_t>(fault.line - 1)].marks;
            if (static_cast<std::size_t>(fault.position) <= marks.size())
                marks[static_cast<std::size_t>(fault.position - 1)].wrong = true;
        }
    // Sorted only after both checks have added theirs, so their faults interleave by place.
    sortFindings(report.faults);
    sortFindings(report.notes);
    return report;
}

}  // namespace verse
