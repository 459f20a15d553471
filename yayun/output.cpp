#include "output.h"

#include "json.h"

#include "rhymes/line.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace yayun {

namespace {

// Writes each syllable's numbered() form as one JSON array of strings.
void appendPinyin(std::string& out, const std::vector<rhymes::Syllable>& syllables)
{
    out += '[';
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendJsonString(out, syllables[i].numbered());
    }
    out += ']';
}

// Only a tagged entry has the key, so untagged answers read as before.
void appendTags(std::string& out, rhymes::Tags tags)
{
    // Called only for a non-empty tag set, so the array is never empty; names come in Tag index
    // order.
    out += ", \"tags\": [";
    bool first = true;
    for (std::size_t i = 0; i < rhymes::kTagCount; ++i) {
        if (!tags.has(static_cast<rhymes::Tag>(i)))
            continue;
        out += first ? "" : ", ";
        appendJsonString(out, rhymes::kTagNames[i]);
        first = false;
    }
    out += ']';
}

void appendExample(std::string& out, const rhymes::Example& example)
{
    out += ", \"example\": {\"line\": ";
    appendJsonString(out, example.line);
    out += ", \"title\": ";
    appendJsonString(out, example.title);
    out += ", \"author\": ";
    appendJsonString(out, example.author);
    out += '}';
}

// The simplified, compared and syllables keys appear only when the answer has them. Each reading
// starts a line with " {", and each match starts a line with "  {"; an empty list closes on its
// own line as "[]}".
void appendAnswer(std::string& out, const rhymes::Answer& answer, const rhymes::Query& query,
                  const rhymes::Examples& examples)
{
    const rhymes::Scheme scheme = query.scheme;
    out += "{\"input\": ";
    appendJsonString(out, answer.input);
    if (!answer.simplified.empty()) {
        out += ", \"simplified\": ";
        appendJsonString(out, answer.simplified);
    }
    if (!answer.compared.empty()) {
        out += ", \"compared\": ";
        appendJsonString(out, answer.compared);
        out += ", \"syllables\": " + std::to_string(answer.comparedSyllables);
    }
    out += ", \"scheme\": ";
    appendJsonString(out, rhymes::schemeId(scheme));
    out += ", \"order\": ";
    appendJsonString(out, rhymes::orderName(rhymes::orderOf(query)));
    out += ", \"readings\": [";
    for (std::size_t r = 0; r < answer.readings.size(); ++r) {
        const rhymes::Reading& reading = answer.readings[r];
        out += r > 0 ? ",\n {" : "\n {";
        out += "\"pinyin\": ";
        appendPinyin(out, reading.pinyin);
        out += ", \"rhymes\": ";
        appendJsonStrings(out, reading.rhymes);
        out += ", \"total\": " + std::to_string(reading.total);
        out += ", \"hidden\": " + std::to_string(reading.hiddenTagged);
        out += ", \"matches\": [";
        for (std::size_t m = 0; m < reading.matches.size(); ++m) {
            // matches holds pointers, so each Entry is read through them and not copied into the
            // answer.
            const rhymes::Entry& entry = *reading.matches[m];
            out += m > 0 ? ",\n  {\"text\": " : "\n  {\"text\": ";
            appendJsonString(out, entry.text);
            out += ", \"pinyin\": ";
            appendPinyin(out, entry.syllables);
            out += ", \"count\": " + std::to_string(entry.count);
            if (entry.poetry > 0)  // as tags: only where there is one, so that other answers read as before
                out += ", \"poetry\": " + std::to_string(entry.poetry);
            if (!entry.tags.empty())
                appendTags(out, entry.tags);
            if (const std::optional<rhymes::Example> example = examples.of(entry.text))
                appendExample(out, *example);
            // Under a book each reading is one group, and each match rhymes in it.
            if (rhymes::isClassical(scheme) && !reading.rhymes.empty()) {
                out += ", \"group\": ";
                appendJsonString(out, reading.rhymes.back());
            }
            out += reading.isNear(m) ? ", \"near\": true}" : "}";
        }
        out += reading.matches.empty() ? "]}" : "\n ]}";
    }
    out += answer.readings.empty() ? "]}" : "\n]}";
}

// Covers C0 controls below 0x20, DEL and the C1 range 0x80–0x9F. It is judged by code point, so a
// multibyte character whose bytes fall in those ranges is left alone.
bool isControl(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

std::string markedPinyin(const std::vector<rhymes::Syllable>& syllables)
{
    std::string text;
    for (const rhymes::Syllable& syllable : syllables) {
        if (!text.empty())
            text += ' ';
        text += syllable.marked();
    }
    return text;
}

// With examples, the words by length one a line, each example under its word:
// "   2 白头" and "         白头搔更短  杜甫《春望》".
void appendWithExamples(std::string& out, const std::map<int, std::vector<const rhymes::Entry*>>& byLength,
                        const rhymes::Examples& examples)
{
    for (const auto& [length, entries] : byLength) {
        const std::string label = std::to_string(length);
        bool first = true;
        for (const rhymes::Entry* entry : entries) {
            // The length is right-aligned in four columns and then a blank: "   2 " for 2, "  12 "
            // for 12. min keeps 4 - size from wrapping around as an unsigned count, so a
            // four-digit label still gets one blank; later words of the length get five blanks to
            // sit under the first.
            out += first ? std::string(4 - std::min<std::size_t>(label.size(), 3), ' ') + label + " " : std::string(5, ' ');
            out += withoutControls(entry->text) + '\n';
            if (const std::optional<rhymes::Example> example = examples.of(entry->text))
                out += std::string(9, ' ') + withoutControls(example->line) + "  " + withoutControls(example->author) + "《"
                    + withoutControls(example->title) + "》\n";
            first = false;
        }
    }
}

// The words by length, one line a length, wrapped to fit the width: "   2 光明 长城".
void appendByLength(std::string& out, const std::map<int, std::vector<const rhymes::Entry*>>& byLength, int width)
{
    for (const auto& [length, entries] : byLength) {
        std::string label = std::to_string(length);
        const std::string indent(5, ' ');
        std::string line = std::string(4 - std::min<std::size_t>(label.size(), 3), ' ') + label + " ";
        // used counts display columns, starting at the five of the label, so the wrap follows
        // displayWidth and not bytes.
        int used = static_cast<int>(indent.size());
        bool first = true;
        for (const rhymes::Entry* entry : entries) {
            const std::string text = withoutControls(entry->text);
            const int entryWidth = rhymes::utf8::displayWidth(text);
            // A word starts a fresh line when it and its blank would pass the width, but the first
            // word of a line is always placed, so a word wider than the width overflows its line.
            // With width 20, used 17 and a 4-column word, 17+1+4=22 > 20, so the word starts the
            // next line at 5+4=9.
            if (!first && used + 1 + entryWidth > width) {
                out += line + '\n';
                line = indent;
                used = static_cast<int>(indent.size());
                // Reset so that no blank goes between the indent and the word.
                first = true;
            }
            if (!first) {
                line += ' ';
                ++used;
            }
            line += text;
            used += entryWidth;
            first = false;
        }
        // Flushes the last line, so each length in the map gives at least its label and one word.
        out += line + '\n';
    }
}

std::string leftOutNote(std::size_t hidden)
{
    // What is left out by default (kHiddenByDefault), named by kind: the count is of them all.
    if (hidden == 1)
        return "(1 word left out: a name of a person or organisation, a technical or species word; --all shows it)";
    return "(" + std::to_string(hidden)
        + " words left out: names of people and organisations, technical and species words; --all shows them)";
}

}  // namespace

// A single answer is printed bare. Several become an array, with '[' before the first and ','
// between them, and jsonEnd closes it; count must be the same in every call.
std::string jsonBefore(std::size_t index, std::size_t count)
{
    if (count == 1)
        return {};
    return index == 0 ? "[\n" : ",\n";
}

std::string jsonAnswer(const rhymes::Answer& answer, const rhymes::Query& query, const rhymes::Examples& examples)
{
    std::string out;
    appendAnswer(out, answer, query, examples);
    return out;
}

std::string jsonEnd(std::size_t count)
{
    return count == 1 ? "\n" : "\n]\n";
}

std::string withoutControls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        // next() advances position past the code point, which is how the loop moves on.
        const char32_t codePoint = rhymes::utf8::next(text, position);
        if (codePoint != rhymes::utf8::kInvalid && isControl(codePoint)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codePoint));
            out += escaped;
        } else {
            out += text.substr(start, position - start);
        }
    }
    return out;
}

std::string humanText(const rhymes::Answer& answer, const rhymes::Query& query, int width, const rhymes::Examples* examples)
{
    const rhymes::Scheme scheme = query.scheme;
    std::string out;
    // With examples each word takes its own line and the width is not used; without them the words
    // share wrapped lines.
    const auto appendWords = [&](const std::map<int, std::vector<const rhymes::Entry*>>& byLength) {
        if (examples)
            appendWithExamples(out, byLength, *examples);
        else
            appendByLength(out, byLength, width);
    };
    const std::string input = withoutControls(answer.input);
    const std::string compared = withoutControls(answer.compared);
    // Under a book a line answers its last character alone, which is no 单押 of a lyric.
    if (!answer.compared.empty())
        out += input + " → " + compared + ", "
            + (rhymes::isClassical(scheme) && answer.comparedSyllables == 1
                   ? std::string("its last character")
                   : std::string(rhymes::rhymeCountName(answer.comparedSyllables)))
            + '\n';
    // Each reading is headed by the compared part (月光 for 床前明月光) when there is one, else by the
    // input as typed.
    const std::string& shownInput = answer.compared.empty() ? input : compared;
    for (const rhymes::Reading& reading : answer.readings) {
        if (&reading != &answer.readings.front())
            out += '\n';
        std::string groups;
        for (const std::string& group : reading.rhymes)
            groups += (groups.empty() ? "" : " ") + group;
        out += shownInput + "  " + markedPinyin(reading.pinyin) + "  " + std::string(rhymes::schemeDisplayName(scheme))
            + ": " + groups + "  ";
        // A word with two readings in the group is listed once, at its more frequent one, and
        // counted once by the engine; the near rhymes follow the exact ones under a heading of
        // their own.
        std::set<std::string_view> words;
        for (const rhymes::Entry* entry : reading.matches)
            words.insert(entry->text);
        out += std::to_string(reading.total) + (reading.total == 1 ? " match" : " matches");
        if (answer.nearAsked)
            out += " (" + std::to_string(reading.nearTotal) + " near)";
        // total counts every match the engine found, so when fewer distinct words are listed, the
        // line says how the shown ones were picked: most frequent under everyday order, first
        // under the others.
        if (words.size() < reading.total)
            out += rhymes::orderOf(query) == rhymes::Order::Everyday
                ? ", the " + std::to_string(words.size()) + " most frequent shown"
                : ", the first " + std::to_string(words.size()) + " shown";
        out += '\n';

        // std::map keys the words by character count, so the shorter words come first.
        std::map<int, std::vector<const rhymes::Entry*>> byLength;
        std::set<std::string_view> listed;
        for (std::size_t m = 0; m < reading.matches.size(); ++m) {
            const rhymes::Entry* entry = reading.matches[m];
            // The near matches are the last nearShown of the list, so the first of them sits at
            // index size - nearShown. With 10 matches and 3 near shown, index 7 flushes the exact
            // words, writes the heading, and the rest are collected afresh.
            if (reading.isNear(m) && m + reading.nearShown == reading.matches.size()) {
                appendWords(byLength);
                byLength.clear();
                out += "near rhymes (宽韵):\n";
            }
            // A word is kept once per reading, at its first place, even across exact and near;
            // utf8::length counts characters, so 光明 is filed under 2.
            if (listed.insert(entry->text).second)
                byLength[static_cast<int>(rhymes::utf8::length(entry->text))].push_back(entry);
        }
        appendWords(byLength);
        if (reading.hiddenTagged > 0)
            out += "     " + leftOutNote(reading.hiddenTagged) + '\n';
    }
    if (!answer.simplified.empty())
        out = input + " → " + withoutControls(answer.simplified) + '\n' + out;
    return out;
}

// Writes each word once, at its first reading, with no grouping, counts or headings.
std::string plainText(const rhymes::Answer& answer)
{
    std::string out;
    std::set<std::string_view> listed;
    for (const rhymes::Reading& reading : answer.readings)
        for (const rhymes::Entry* entry : reading.matches)
            if (listed.insert(entry->text).second)
                out += withoutControls(entry->text) + '\n';
    return out;
}

}  // namespace yayun
