// A lexicon's words looked up in its compiled form, read in place: a word's entries and
// readings, an entry's count, tags and codes, and what a query compares of its end.

#include "rhymes/lexicon.h"

#include "rhymes/contenthash.h"
#include "rhymes/finals.h"
#include "rhymes/internal/lexiconparts.h"

#include <algorithm>

namespace rhymes {

const CompiledLexicon& Lexicon::compiled() const
{
    return image_->compiled;
}

const std::string& Lexicon::origin() const
{
    return image_->origin;
}

std::size_t Lexicon::size() const
{
    return compiled().size();
}

Tags Lexicon::tags(std::uint32_t entry) const
{
    return Tags::fromBits(compiled().tags(compiled().positionOf(entry)));
}

Lexicon::Codes Lexicon::codes(std::uint32_t entry) const
{
    const CompiledLexicon& compiled = this->compiled();
    const std::uint32_t position = compiled.positionOf(entry);
    std::uint32_t first = 0, end = 0;
    compiled.syllables(position, first, end);
    return {compiled.finals() + first, compiled.tones() + first, static_cast<int>(end - first),
            compiled.characters(position)};
}

std::vector<std::uint32_t> Lexicon::positionsOf(std::string_view word) const
{
    const CompiledLexicon& compiled = this->compiled();
    std::vector<std::uint32_t> result;
    const std::uint32_t slots = compiled.textSlotCount();
    // The slot table's size is a power of two, so masking the hash picks the home slot, and a
    // collision moves on to the next slot, wrapping at the end; an empty slot ends the word's
    // chain.
    std::uint32_t slot = static_cast<std::uint32_t>(contentHash(word)) & (slots - 1);
    // Bounded by the table's size, so a damaged table with no free slot cannot loop.
    for (std::uint32_t probes = 0; probes < slots; ++probes, slot = (slot + 1) & (slots - 1)) {
        const std::optional<std::uint32_t> position = compiled.textSlot(slot);
        if (!position)
            break;
        // Every entry of the word is collected, one per reading, so the scan goes on past the
        // first match. A position beyond the entries is skipped rather than read, and a different
        // word that shares the hash fails the text comparison.
        if (*position < compiled.size() && compiled.text(*position) == word)
            result.push_back(*position);
    }
    // Highest count first, and equal counts by entry index, which is file order: counts 200 and 50
    // give the 200 first.
    std::sort(result.begin(), result.end(), [&compiled](std::uint32_t a, std::uint32_t b) {
        return compiled.count(a) != compiled.count(b) ? compiled.count(a) > compiled.count(b)
                                                      : compiled.entryAt(a) < compiled.entryAt(b);
    });
    return result;
}

// Starting from the entry itself, the result is never greater than it; an entry whose word has no
// other entry is its own first.
std::uint32_t Lexicon::firstOfWord(std::uint32_t entry) const
{
    const CompiledLexicon& compiled = this->compiled();
    std::uint32_t first = entry;
    for (const std::uint32_t position : positionsOf(compiled.text(compiled.positionOf(entry))))
        first = std::min(first, compiled.entryAt(position));
    return first;
}

std::string_view Lexicon::word(std::uint32_t entry) const
{
    return compiled().text(compiled().positionOf(entry));
}

long long Lexicon::count(std::uint32_t entry) const
{
    return compiled().count(compiled().positionOf(entry));
}

bool Lexicon::sharesWord(std::uint32_t entry) const
{
    return compiled().record(compiled().positionOf(entry)).sharesWord;
}

std::vector<std::uint32_t> Lexicon::entriesOf(std::string_view word) const
{
    // The order of positionsOf carries over, most frequent first, while each position becomes its
    // entry index.
    std::vector<std::uint32_t> entries = positionsOf(word);
    for (std::uint32_t& entry : entries)
        entry = compiled().entryAt(entry);
    return entries;
}

std::vector<std::vector<Syllable>> Lexicon::readingsOf(std::string_view word) const
{
    std::vector<std::vector<Syllable>> readings;
    for (const std::uint32_t position : positionsOf(word)) {
        std::vector<Syllable> syllables = syllablesAt(position);
        // Two entries with the same syllables are one reading; the first kept is the more
        // frequent, by positionsOf's order.
        if (std::find(readings.begin(), readings.end(), syllables) == readings.end())
            readings.push_back(std::move(syllables));
    }
    return readings;
}

Lexicon::Tail Lexicon::tailAt(std::uint32_t position) const
{
    const CompiledLexicon& compiled = this->compiled();
    const CompiledLexicon::Record record = compiled.record(position);
    Tail tail{record.syllables, record.characters, {-1, -1, -1, -1}, {-1, -1, -1, -1},
              Tags::fromBits(record.tags), this, position};
    std::uint32_t first = 0, end = 0;
    compiled.syllables(position, first, end);
    // k counts back from the last syllable, so an entry of two syllables fills slots 0 and 1 and
    // leaves 2 and 3 at -1.
    for (std::uint32_t k = 0; k < 4 && end - first > k; ++k) {
        const std::uint8_t final = compiled.finals()[end - 1 - k];
        // A code outside kFinals is given as no final rather than as an id.
        tail.finals[k] = final < kFinalCount ? final : -1;
        // Four bits a syllable, the last lowest: tones 0xFF21 give 1 for the last, 2 for the one
        // before and -1 for the rest.
        const int tone = (record.tones >> (4 * k)) & 0xF;
        tail.tones[k] = tone == 0xF ? -1 : tone;
    }
    return tail;
}

std::uint32_t Lexicon::Tail::entry() const
{
    // Looked up only here, so a search that never asks for the index does not pay for it.
    return lexicon->compiled().entryAt(position);
}

std::string_view Lexicon::Tail::text() const
{
    return lexicon->compiled().text(position);
}

}  // namespace rhymes
