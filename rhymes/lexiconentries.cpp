// The entries a query returns, built from the compiled form on first use and kept, in blocks
// that never move.

#include "rhymes/finals.h"
#include "rhymes/internal/lexiconparts.h"

namespace rhymes {

std::vector<Syllable> Lexicon::syllablesAt(std::uint32_t position) const
{
    std::vector<Syllable> syllables;
    readSyllables(position, syllables);
    return syllables;
}

void Lexicon::readSyllables(std::uint32_t position, std::vector<Syllable>& syllables) const
{
    const CompiledLexicon& compiled = this->compiled();
    std::uint32_t first = 0, end = 0;
    compiled.syllables(position, first, end);
    // Filled in place: a query without a limit builds tens of thousands of entries.
    syllables.resize(end - first);
    for (std::uint32_t at = first; at < end; ++at) {
        // Codes out of range come only from a damaged file: read as nothing rather than trusted.
        const std::uint8_t initial = compiled.initials()[at], final = compiled.finals()[at];
        Syllable& syllable = syllables[at - first];
        syllable.initial.assign(initial < std::size(kInitials) ? kInitials[initial] : std::string_view());
        syllable.final.assign(final < kFinalCount ? kFinals[final].final : std::string_view());
        syllable.tone = compiled.tones()[at] <= 5 ? compiled.tones()[at] : 0;
        syllable.erhua = compiled.erhua()[at] != 0;
    }
}

void Lexicon::buildAt(std::uint32_t position, Entry& entry) const
{
    const CompiledLexicon& compiled = this->compiled();
    entry.text.assign(compiled.text(position));
    readSyllables(position, entry.syllables);
    entry.count = compiled.count(position);
    entry.tags = Tags::fromBits(compiled.tags(position));
    entry.poetry = compiled.poetry(position);
}

const Entry& Lexicon::builtAt(std::uint32_t position) const
{
    // The caller holds cache_->mutex.
    if (cache_->blocks.empty())
        cache_->blocks.resize(size() / Cache::kBlock + 1);
    // Past the end only in a damaged file: the last block's spare place holds its empty entry.
    position = std::min<std::uint32_t>(position, static_cast<std::uint32_t>(size()));
    std::unique_ptr<Cache::Block>& block = cache_->blocks[position / Cache::kBlock];
    if (!block)
        block = std::make_unique<Cache::Block>();
    const std::uint32_t at = position % Cache::kBlock;
    if (!block->built[at]) {
        buildAt(position, block->entries[at]);
        block->built[at] = true;
    }
    return block->entries[at];
}

const std::vector<Entry>& Lexicon::entries() const
{
    std::call_once(cache_->allBuilt, [this] {
        cache_->all.resize(size());
        for (std::uint32_t i = 0; i < size(); ++i)
            buildAt(compiled().positionOf(i), cache_->all[i]);
    });
    return cache_->all;
}

const Entry& Lexicon::entry(std::uint32_t index) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    return builtAt(compiled().positionOf(index));
}

void Lexicon::entriesAt(const std::vector<std::uint32_t>& indexes, std::vector<const Entry*>& out) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    out.reserve(out.size() + indexes.size());
    for (const std::uint32_t index : indexes)
        out.push_back(&builtAt(compiled().positionOf(index)));
}

// The positions of the entries whose text is the word, most frequent first (ties: file order).

void Lexicon::keep(const std::vector<std::uint32_t>& positions, std::vector<const Entry*>& kept) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    kept.reserve(kept.size() + positions.size());
    for (const std::uint32_t position : positions)
        kept.push_back(&builtAt(position));
}

}  // namespace rhymes
