/*
 * Builds the page that --tune prints for one tune, either as text for a reader or as a single JSON
 * document. Both writers walk the tune's forms in order and, within each form, pair each line with
 * the entry of exampleLines(form) at the same index, so that list must hold at least one entry per
 * line. The text page passes names, pinyin and examples through withoutControls, while the JSON
 * writer leaves escaping to appendJsonString. Chains count from 1: chain c of form.chains gets
 * letter c+1, and a line's chain field picks the letter shown beside it.
 */
#include "tunepage.h"

#include "json.h"
#include "output.h"

#include "rhymes/utf8.h"

#include <algorithm>

namespace yayun {

namespace {

// The separator goes only between parts, so an empty list gives an empty string and {"a", "b"}
// with "; " gives "a; b".
std::string joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i > 0 ? std::string(separator) : std::string()) + parts[i];
    return text;
}

// Chains are lettered as the checker letters a free poem's: A for the first, B …
char chainLetter(int chain)
{
    // Chain 0, or any chain past 26, gives a blank, so a line outside every chain shows a space in
    // its column; chain 3 gives 'C'.
    return chain > 0 && chain <= 26 ? static_cast<char>('A' + chain - 1) : ' ';
}

std::string chainsText(const verse::TuneForm& form)
{
    std::vector<std::string> chains;
    for (std::size_t c = 0; c < form.chains.size(); ++c) {
        std::string text = std::string(1, chainLetter(static_cast<int>(c) + 1)) + " "
            + std::string(rhymes::toneClassMark(form.chains[c].toneClass));
        for (const int line : form.chains[c].lines)
            text += " " + std::to_string(line);
        chains.push_back(text);
    }
    // Each chain is shown as its letter, its tone-class mark and the numbers of its lines, with
    // chains joined by "; ", so two chains give "rhymes A … ; B …".
    return chains.empty() ? "no rhyme" : "rhymes " + joined(chains, "; ");
}

// Writes the numbers as a JSON array, so {2, 4} gives "[2, 4]" and an empty list gives "[]".
void appendNumbers(std::string& out, const std::vector<int>& numbers)
{
    out += '[';
    for (std::size_t i = 0; i < numbers.size(); ++i)
        out += (i > 0 ? ", " : "") + std::to_string(numbers[i]);
    out += ']';
}

}  // namespace

std::string tunePageText(const verse::Tune& tune)
{
    std::string out = withoutControls(tune.name());
    if (!tune.pinyin.empty())
        out += "  " + withoutControls(joined(tune.pinyin, " "));
    out += '\n';
    // Names after the first are listed as other names, so the first is never shown twice.
    if (tune.names.size() > 1)
        out += "also named " + withoutControls(joined({tune.names.begin() + 1, tune.names.end()}, " ")) + '\n';
    // One form gives "1 form" and any other count, zero included, gives "N forms".
    out += std::to_string(tune.forms.size()) + (tune.forms.size() == 1 ? " form\n" : " forms\n");
    for (const verse::TuneForm& form : tune.forms) {
        out += "\nform " + std::to_string(form.number) + (form.number == 1 ? " (正体)" : "") + ": "
            + std::to_string(form.characters) + " characters, " + std::to_string(form.lines.size()) + " lines, "
            + chainsText(form) + '\n';
        const std::vector<std::string> examples = verse::exampleLines(form);
        std::vector<std::string> patterns;
        // The widest pattern is measured in display columns rather than bytes, so padding lines up
        // the chain letters even though patterns hold Han characters.
        int widest = 0;
        for (const verse::TuneLine& line : form.lines) {
            patterns.push_back(verse::lineText(line));
            widest = std::max(widest, rhymes::utf8::displayWidth(patterns.back()));
        }
        for (std::size_t l = 0; l < form.lines.size(); ++l) {
            const std::string number = std::to_string(l + 1);
            out += std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + "  " + patterns[l]
                + std::string(static_cast<std::size_t>(widest - rhymes::utf8::displayWidth(patterns[l])), ' ') + "  "
                + chainLetter(form.lines[l].chain) + "  " + withoutControls(examples[l]) + '\n';
        }
    }
    return out;
}

std::string tunePageJson(const verse::Tune& tune)
{
    std::string out = "{\"name\": ";
    appendJsonString(out, tune.name());
    out += ", \"names\": ";
    appendJsonStrings(out, tune.names);
    out += ", \"pinyin\": ";
    appendJsonStrings(out, tune.pinyin);
    out += ", \"forms\": [";
    for (std::size_t f = 0; f < tune.forms.size(); ++f) {
        const verse::TuneForm& form = tune.forms[f];
        // A comma goes before every form except the first, and the lines and chains loops follow
        // the same rule.
        out += f > 0 ? ", " : "";
        out += "{\"form\": " + std::to_string(form.number) + ", \"characters\": " + std::to_string(form.characters)
            + ", \"lines\": [";
        const std::vector<std::string> examples = verse::exampleLines(form);
        for (std::size_t l = 0; l < form.lines.size(); ++l) {
            const verse::TuneLine& line = form.lines[l];
            out += l > 0 ? ", " : "";
            out += "{\"pattern\": ";
            appendJsonString(out, verse::lineText(line));
            out += ", \"positions\": [";
            for (std::size_t p = 0; p < line.positions.size(); ++p) {
                out += p > 0 ? ", " : "";
                appendJsonString(out, rhymes::toneClassMark(line.positions[p]));
            }
            out += "], \"pauses\": ";
            appendNumbers(out, line.pauses);
            out += ", \"end\": ";
            appendJsonString(out, verse::lineEndMark(line.end));
            out += ", \"chain\": " + std::to_string(line.chain) + ", \"example\": ";
            appendJsonString(out, examples[l]);
            out += '}';
        }
        out += "], \"chains\": [";
        for (std::size_t c = 0; c < form.chains.size(); ++c) {
            out += c > 0 ? ", " : "";
            out += "{\"class\": ";
            appendJsonString(out, rhymes::toneClassMark(form.chains[c].toneClass));
            out += ", \"lines\": ";
            appendNumbers(out, form.chains[c].lines);
            out += '}';
        }
        out += "], \"example\": ";
        appendJsonString(out, form.example);
        out += '}';
    }
    // Closes the forms array and the outer object, then ends the document with a newline.
    return out + "]}\n";
}

}  // namespace yayun
