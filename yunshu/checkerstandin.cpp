// A temporary stand-in for the poem checker while its library is being written: lines, each
// character's class by the book, and 出韵 on the even lines. Removed when the library arrives.
#include "verse/check.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <algorithm>

namespace verse {

// Any name not listed here gives nullopt, and so does "词", which the pane's form menu also offers.
std::optional<FormChoice> formChoiceFromName(std::string_view name)
{
    if (name == "auto") return FormChoice::Auto;
    if (name == "free") return FormChoice::Free;
    if (name == "五绝") return FormChoice::WuJue;
    if (name == "七绝") return FormChoice::QiJue;
    if (name == "五律") return FormChoice::WuLu;
    if (name == "七律") return FormChoice::QiLu;
    if (name == "排律") return FormChoice::PaiLu;
    return std::nullopt;
}

// Depends on the enum's order: every kind up to and including Length counts as a fault, and the
// kinds after it do not.
bool isFault(Kind kind) { return kind <= Kind::Length; }

std::string_view kindName(Kind kind)
{
    // Indexed by the kind's integer value, so the order of these names must follow the enum's
    // declaration order.
    static const char* const names[] = {"tone", "lone-ping", "three-ping", "sticking", "opposition", "rhyme",
                                        "repeated-rhyme", "unknown-character", "length", "rescue", "heteronym",
                                        "neighbour-rhyme", "three-ze"};
    return names[static_cast<int>(kind)];
}

Checker::Checker(const rhymes::Lexicon& lexicon, const rhymes::RhymeBooks& books) : lexicon_(lexicon), books_(books) {}

Report Checker::check(std::string_view text, const CheckOptions& options) const
{
    Report report;
    report.scheme = options.scheme;
    // A text over kMaxCheckedBytes gets a report that holds only the scheme and the TooLong
    // problem.
    if (text.size() > kMaxCheckedBytes) { report.problem = Report::Problem::TooLong; return report; }
    // book may be null. Every character's class is then Both, and the rhyme check below is
    // skipped.
    const rhymes::RhymeBook* book = books_.of(options.scheme);
    std::size_t position = 0;
    Line line;
    // Keeps a line only if it holds at least one kept character, so blank lines and runs of
    // punctuation add nothing. It then resets line for the next one.
    auto finish = [&] {
        if (!line.marks.empty()) report.lines.push_back(line);
        line = Line{};
    };
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t c = rhymes::utf8::next(text, position);
        // A newline, or any punctuation or blank other than a plain space, ends the line. A plain
        // space falls to the next test and is dropped.
        if (c == '\n' || (rhymes::isPunctuationOrBlank(c) && c != ' ')) { finish(); continue; }
        // Code points below 0x3400, which include all of ASCII, are dropped without ending the
        // line.
        if (c < 0x3400) continue;
        // offset is the byte offset in text of the line's first kept character.
        if (line.marks.empty()) line.offset = start;
        Mark mark;
        mark.character = std::string(text.substr(start, position - start));
        mark.own = book ? book->classOf(mark.character) : rhymes::ToneClass::Both;
        mark.expected = rhymes::ToneClass::Both;
        line.text += mark.character;
        line.marks.push_back(mark);
    }
    finish();
    if (report.lines.empty()) { report.problem = Report::Problem::NoHanText; return report; }
    // The shape is judged by the first line's length alone. For example, four lines whose first
    // line has 5 characters give 五言绝句, even if later lines are longer.
    const std::size_t length = report.lines[0].marks.size();
    const bool regulated = (report.lines.size() == 4 || report.lines.size() == 8) && (length == 5 || length == 7);
    // For example, 8 lines with 7 characters in the first give "七言律诗", and 4 lines with 5 give
    // "五言绝句".
    report.form = regulated ? std::string(length == 5 ? "五言" : "七言") + (report.lines.size() == 4 ? "绝句" : "律诗") : "free";
    // A Free choice, a missing book or an unregulated shape ends here with only lines and form.
    // Every other choice, Auto included, goes on to the rhyme check.
    if (!regulated || !book || options.form == FormChoice::Free) return report;
    report.base = "平起首句入韵";
    std::vector<int> poemGroups;
    // Only indices 1, 3, 5 and 7 are rhyme positions. The second line's groups set the poem's
    // rhyme, and each later even line must share at least one group with it.
    for (std::size_t i = 1; i < report.lines.size(); i += 2) {
        Line& each = report.lines[i];
        each.rhymePosition = true;
        const std::vector<int>& groups = book->groupsOf(each.marks.back().character);
        for (int g : groups) each.groups.emplace_back(book->groupName(g));
        if (i == 1) { poemGroups = groups; continue; }
        const bool ok = std::any_of(groups.begin(), groups.end(), [&](int g) {
            return std::find(poemGroups.begin(), poemGroups.end(), g) != poemGroups.end(); });
        if (ok) continue;
        each.rhymeOk = false;
        each.marks.back().wrong = true;
        // The line number is 1-based (i + 1), and the position is the last character's 1-based
        // index.
        Finding fault{Kind::Rhyme, static_cast<int>(i + 1), static_cast<int>(each.marks.size()),
                      "「" + each.marks.back().character + "」不在本诗的韵部", {}};
        if (!poemGroups.empty())
            for (const std::string& c : book->charactersOf(poemGroups[0]))
                if (fault.suggestions.size() < std::min<std::size_t>(options.suggestions, 12)) fault.suggestions.push_back(c);
        report.faults.push_back(fault);
    }
    return report;
}

}  // namespace verse
