/*
 * Renders a verse::Report either as JSON built by hand or as aligned text for a terminal. Both
 * walk the report's lines, then its faults, then its notes. The text form prints each line's
 * characters over their tone marks, with carets under the wrong ones. The heading, and which rhyme
 * fields appear, depend on whether the form is "词", another regulated form, or "free".
 */
#include "checkoutput.h"

#include "json.h"
#include "output.h"

#include "rhymes/pattern.h"
#include "rhymes/scheme.h"
#include "rhymes/utf8.h"

namespace yayun {

namespace {

std::string markOf(rhymes::ToneClass toneClass)
{
    // A tone class without a mark is shown as "?", so every position still gets a mark.
    const std::string_view mark = rhymes::toneClassMark(toneClass);
    return mark.empty() ? "?" : std::string(mark);
}

void appendFindings(std::string& out, const std::vector<verse::Finding>& findings)
{
    out += '[';
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const verse::Finding& finding = findings[i];
        // Each finding opens on its own indented line. The closing bracket moves to a new line
        // only when there was a finding, so an empty list prints as [].
        out += i > 0 ? ",\n    {" : "\n    {";
        out += "\"line\": " + std::to_string(finding.line);
        // Position 0 stands for the whole line, so the key is left out.
        if (finding.position > 0)
            out += ", \"position\": " + std::to_string(finding.position);
        out += ", \"kind\": ";
        appendJsonString(out, verse::kindName(finding.kind));
        out += ", \"message\": ";
        appendJsonString(out, finding.message);
        out += ", \"suggestions\": ";
        appendJsonStrings(out, finding.suggestions);
        out += '}';
    }
    out += findings.empty() ? "]" : "\n  ]";
}

void appendMarks(std::string& out, const std::vector<verse::Mark>& marks, bool expected)
{
    out += '[';
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, markOf(expected ? marks[i].expected : marks[i].own));
    }
    out += ']';
}

// Only a regulated form gets the expected marks, the 韵/出韵 verdict and the faults heading.
bool regulated(const verse::Report& report)
{
    return report.form != "free";
}

// "line 3, 4th character 城" or "line 3".
std::string whereOf(const verse::Report& report, const verse::Finding& finding)
{
    std::string where = "line " + std::to_string(finding.line);
    if (finding.position > 0) {
        where += ", character " + std::to_string(finding.position);
        // Both are 1-based. A line of 0 wraps to a huge index and fails the bounds check, so the
        // place is given without its character.
        const std::size_t line = static_cast<std::size_t>(finding.line - 1);
        const std::size_t place = static_cast<std::size_t>(finding.position - 1);
        if (line < report.lines.size() && place < report.lines[line].marks.size())
            where += " " + report.lines[line].marks[place].character;
    }
    return where;
}

// Words separated by blanks, wrapped to the width after an indent.
std::string wrapped(const std::vector<std::string>& words, const std::string& indent, int width)
{
    std::string out = indent;
    // Columns count display width, so a Han character counts as two. A word is moved down only
    // when it is not first on its line, so a word wider than the width still gets a line of its
    // own. Example: with indent 4 and width 20, "try:" ends at column 8 and an 8-column word ends
    // at 17. The next 8-column word would reach 26, so it starts a new line and ends at 12.
    int column = rhymes::utf8::displayWidth(indent);
    const int start = column;
    for (const std::string& word : words) {
        const int size = rhymes::utf8::displayWidth(word);
        if (column > start && column + 1 + size > width) {
            out += "\n" + indent;
            column = start;
        }
        if (column > start) {
            out += ' ';
            ++column;
        }
        out += withoutControls(word);
        column += size;
    }
    return out + "\n";
}

// "词: 如梦令, form 1 (its shape fits forms 1 2 3)", or what a 词 that fits no form is near.
std::string ciHeading(const verse::Report& report)
{
    // Each number carries a leading blank, so the list follows "form" or "nearest:" directly.
    std::string forms;
    for (const int form : report.tune.forms)
        forms += " " + std::to_string(form);
    // An empty name means no tune came near. Form 0 means the tune is named, but its forms are
    // only the nearest ones.
    if (report.tune.name.empty())
        return "词: its shape fits no form of the 词谱";
    if (report.tune.form == 0)
        return "词: " + withoutControls(report.tune.name) + ", whose forms its shape does not fit (the nearest:" + forms + ")";
    return "词: " + withoutControls(report.tune.name) + ", form " + std::to_string(report.tune.form)
        + " (its shape fits form" + (report.tune.forms.size() == 1 ? "" : "s") + forms + ")";
}

}  // namespace

std::string checkJson(const verse::Report& report)
{
    std::string out = "{\n  \"scheme\": ";
    appendJsonString(out, rhymes::schemeId(report.scheme));
    out += ",\n  \"form\": ";
    appendJsonString(out, report.form);
    out += ",\n  \"base\": ";
    appendJsonString(out, report.base);
    // The tune object appears only for a 词.
    if (report.form == "词") {
        out += ",\n  \"tune\": {\"name\": ";
        appendJsonString(out, report.tune.name);
        out += ", \"form\": " + std::to_string(report.tune.form) + ", \"forms\": [";
        for (std::size_t f = 0; f < report.tune.forms.size(); ++f)
            out += (f > 0 ? ", " : "") + std::to_string(report.tune.forms[f]);
        out += "]}";
    }
    out += ",\n  \"lines\": [";
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const verse::Line& line = report.lines[i];
        out += i > 0 ? ",\n    {" : "\n    {";
        out += "\"text\": ";
        appendJsonString(out, line.text);
        out += ", \"tones\": ";
        appendMarks(out, line.marks, false);
        if (regulated(report)) {
            out += ", \"expected\": ";
            appendMarks(out, line.marks, true);
        }
        // Free form gives every line's rhyme group, whether or not another line rhymes with it.
        if (line.rhymePosition || (!regulated(report) && !line.groups.empty())) {
            out += ", \"rhyme\": {\"groups\": [";
            for (std::size_t g = 0; g < line.groups.size(); ++g) {
                if (g > 0)
                    out += ", ";
                appendJsonString(out, line.groups[g]);
            }
            out += std::string("], \"ok\": ") + (line.rhymeOk ? "true" : "false") + "}";
        }
        if (line.chain != 0) {
            out += ", \"chain\": ";
            // chain is a single char and is written out as a one-letter string.
            appendJsonString(out, std::string(1, line.chain));
        }
        out += '}';
    }
    out += report.lines.empty() ? "]" : "\n  ]";
    out += ",\n  \"faults\": ";
    appendFindings(out, report.faults);
    out += ",\n  \"notes\": ";
    appendFindings(out, report.notes);
    out += "\n}\n";
    return out;
}

std::string checkText(const verse::Report& report, int width)
{
    std::string out;
    const std::string scheme(rhymes::schemeDisplayName(report.scheme));
    if (report.form == "词")
        out += ciHeading(report) + " (" + scheme + ")\n\n";
    else if (regulated(report))
        out += report.form + ", " + report.base + " (" + scheme + ")\n\n";
    else
        out += "free form: each line's rhyme group, a letter for the lines that rhyme together (" + scheme + ")\n\n";

    // Line numbers are right-aligned to the widest one, e.g. " 3" among 12 lines. The indent is
    // that width plus two, so the marks sit under the characters.
    const int numberWidth = static_cast<int>(std::to_string(report.lines.size()).size());
    for (std::size_t i = 0; i < report.lines.size(); ++i) {
        const verse::Line& line = report.lines[i];
        std::string number = std::to_string(i + 1);
        number.insert(0, static_cast<std::size_t>(numberWidth) - number.size(), ' ');
        std::string characters, marks, wrong;
        bool anyWrong = false;
        for (const verse::Mark& mark : line.marks) {
            characters += withoutControls(mark.character);
            // A Han character is two columns wide and so is 平; ? is one, and a blank makes two.
            const std::string shown = markOf(mark.own);
            marks += shown == "?" ? "? " : shown;
            // Two carets cover the two columns of the character above.
            wrong += mark.wrong ? "^^" : "  ";
            anyWrong = anyWrong || mark.wrong;
        }
        out += number + "  " + characters;
        if (line.rhymePosition || !regulated(report)) {
            out += "  ";
            // Free form shows every line's chain letter, or '-' for a line that rhymes with no
            // other. A regulated form shows a letter only for a 词's chains.
            if (!regulated(report))
                out += std::string(1, line.chain != 0 ? line.chain : '-') + " ";
            else if (line.chain != 0)
                out += std::string(1, line.chain) + " ";  // a 词's rhyme chain
            std::string groups;
            for (const std::string& group : line.groups)
                groups += (groups.empty() ? "" : "/") + group;
            out += groups.empty() ? "no rhyme group known" : groups;
            if (regulated(report))
                out += line.rhymeOk ? " 韵" : " 出韵";
            if (line.sharedSyllables > 1)
                out += " " + std::string(rhymes::rhymeCountName(line.sharedSyllables));
        }
        const std::string indent(static_cast<std::size_t>(numberWidth) + 2, ' ');
        out += "\n" + indent + marks + "\n";
        if (anyWrong) {
            // Trailing blanks are dropped so the caret line ends at its last caret.
            while (!wrong.empty() && wrong.back() == ' ')
                wrong.pop_back();
            out += indent + wrong + "\n";
        }
    }

    // Free form prints neither a faults heading nor "No faults.", but any faults still follow.
    if (regulated(report))
        out += report.faults.empty() ? "\nNo faults.\n" : "\nFaults:\n";
    for (const verse::Finding& fault : report.faults) {
        out += "  " + whereOf(report, fault) + ": " + withoutControls(fault.message) + "\n";
        if (!fault.suggestions.empty()) {
            // Suggestions are wrapped at the given width as one run of words, headed by "try:".
            std::vector<std::string> words{"try:"};
            words.insert(words.end(), fault.suggestions.begin(), fault.suggestions.end());
            out += wrapped(words, "    ", width);
        }
    }
    if (!report.notes.empty())
        out += "\nNotes:\n";
    for (const verse::Finding& note : report.notes)
        out += "  " + whereOf(report, note) + ": " + withoutControls(note.message) + "\n";
    return out;
}

}  // namespace yayun
