#include "rhymes/lexicon.h"

#include "rhymes/compiledlexicon.h"
#include "rhymes/contenthash.h"
#include "rhymes/finals.h"
#include "rhymes/lexiconcache.h"
#include "rhymes/lexicontext.h"
#include "rhymes/mappedfile.h"
#include "rhymes/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <queue>
#include <system_error>
#include <unordered_map>

namespace rhymes {

namespace fs = std::filesystem;

// The compiled bytes, mapped from a file or held in memory, and the checked view of them.
struct Lexicon::Image {
    std::unique_ptr<platform::MappedFile> mapped;
    std::vector<std::uint8_t> owned;
    CompiledLexicon compiled;
    std::string origin;
};

struct Lexicon::Cache {
    // The entries built so far, by position, in blocks made when first needed: a query's
    // matches lie together, and a block never moves, so references to its entries stay valid.
    static constexpr std::uint32_t kBlock = 256;
    struct Block {
        Entry entries[kBlock];
        bool built[kBlock] = {};
    };
    std::mutex mutex;
    std::vector<std::unique_ptr<Block>> blocks;
    std::once_flag allBuilt;
    std::vector<Entry> all;  // for entries()
    std::map<std::pair<int, int>, std::vector<std::uint32_t>> endingIn;  // (scheme, group) -> entries
};

namespace {

// The largest compiled form mapped: that of a words file of kMaxWordsFileBytes, with room.
constexpr std::uint64_t kMaxCompiledBytes = 8 * kMaxWordsFileBytes;

LexiconError cannotRead(const std::string& file, const std::string& reason)
{
    return LexiconError{LexiconError::Kind::CannotRead, file, 0, reason};
}

LexiconError cancelledLoad(const std::string& file)
{
    return LexiconError{LexiconError::Kind::Cancelled, file, 0, "the load was cancelled"};
}

// The hash of a file's bytes, read in blocks, and the identity of the file it read, if that
// stayed the same to the end; nothing if it cannot be read or is cancelled.
std::optional<std::uint64_t> hashOfFile(const std::string& path, const std::atomic<bool>* cancelled,
                                        platform::FileIdentity& identity)
{
    platform::InputFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    ContentHash hash;
    std::string block(1 << 16, '\0');
    for (;;) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return std::nullopt;
        const long long got = file.read(block.data(), block.size());
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        hash.add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    identity = file.currentIdentity() == file.identity() ? file.identity() : platform::FileIdentity{};
    return hash.value();
}

// Positions best first (lowest rank first), each rank read once. A large group's tens of
// thousands of matches are put in order by their ranks' digits, 11 bits at a time from the
// lowest, which costs a fraction of comparing them.
void orderByRank(const CompiledLexicon& compiled, std::vector<std::uint32_t>& positions)
{
    using Ranked = std::pair<std::uint32_t, std::uint32_t>;  // rank, position
    std::vector<Ranked> ranked(positions.size());
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ranked[i] = {compiled.record(positions[i]).rank, positions[i]};
        highest = std::max(highest, ranked[i].first);
    }
    constexpr std::size_t kFewForDigits = 256;
    if (ranked.size() < kFewForDigits) {
        std::sort(ranked.begin(), ranked.end());
    } else {
        constexpr int kDigitBits = 11;
        constexpr std::uint32_t kDigits = 1u << kDigitBits;
        std::vector<Ranked> spare(ranked.size());
        for (int shift = 0; shift < 32 && (shift == 0 || (highest >> shift) != 0); shift += kDigitBits) {
            std::vector<std::size_t> start(kDigits + 1, 0);
            for (const Ranked& one : ranked)
                ++start[((one.first >> shift) & (kDigits - 1)) + 1];
            for (std::uint32_t digit = 0; digit < kDigits; ++digit)
                start[digit + 1] += start[digit];
            for (const Ranked& one : ranked)
                spare[start[(one.first >> shift) & (kDigits - 1)]++] = one;
            ranked.swap(spare);
        }
    }
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = ranked[i].second;
}

}  // namespace

Lexicon::Lexicon(std::shared_ptr<const Image> image) : image_(std::move(image)), cache_(std::make_unique<Cache>()) {}

Lexicon::Lexicon() : Lexicon(nullptr)
{
    auto image = std::make_shared<Image>();
    image->owned = compileLexicon(LexiconTables{}, SourceStamp{}, nullptr);
    image->compiled = *CompiledLexicon::open(image->owned.data(), image->owned.size());
    image->origin = "memory";
    image_ = std::move(image);
}

std::variant<Lexicon, LexiconError> Lexicon::load(const std::string& path)
{
    return load(path, LoadOptions{});
}

std::variant<Lexicon, LexiconError> Lexicon::load(const std::string& path, const LoadOptions& options)
{
    platform::FileIdentity source;
    {
        const platform::InputFile file(path);
        if (!file.isOpen())
            return cannotRead(path, file.failure());
        if (file.identity().size > kMaxWordsFileBytes)
            return cannotRead(path, platform::tooLarge(kMaxWordsFileBytes));
        source = file.identity();
    }
    const std::string cacheFolder = options.cacheFolder ? *options.cacheFolder : platform::userCacheFolder();
    const std::string cached = cacheFolder.empty() ? std::string() : compiledInCache(path, cacheFolder);

    // A compiled form is used once it is proved whole and made from these bytes. What was
    // proved of a file is remembered with the file's identity (lexiconcache.h), so that a start
    // reads a few pages, not the whole file: the file is hashed again only when it is another
    // file or was changed, and the source only when it is (a copy, an installation, an edit).
    struct Candidate {
        std::shared_ptr<Image> image;
        std::string stamp;
        Verified verified;
    };
    std::vector<Candidate> candidates;
    for (const std::string& place : {compiledBeside(path), cached}) {
        if (place.empty())
            continue;
        auto image = std::make_shared<Image>();
        image->mapped = std::make_unique<platform::MappedFile>(place, kMaxCompiledBytes);
        if (image->mapped->refused())
            return cannotRead(place, image->mapped->failure());
        const std::optional<CompiledLexicon> compiled =
            CompiledLexicon::open(image->mapped->data(), image->mapped->size());
        if (!compiled || compiled->stamp().size != source.size)
            continue;
        Candidate candidate{nullptr, cacheFolder.empty() ? std::string() : verifiedStampFor(place, cacheFolder), {}};
        std::string refusal;
        const bool remembered = readVerified(candidate.stamp, candidate.verified, refusal);
        if (!refusal.empty())
            return cannotRead(candidate.stamp, refusal);
        if (!remembered || candidate.verified.compiled != image->mapped->identity()) {
            const std::optional<bool> whole = compiled->provedWhole(options.cancelled);
            if (!whole)
                return cancelledLoad(path);
            if (!*whole)
                continue;
            candidate.verified = {image->mapped->identity(), {}};
            writeVerified(candidate.stamp, candidate.verified);
        }
        image->compiled = *compiled;
        image->origin = place == cached ? "cache" : "beside";
        if (candidate.verified.source == source)
            return Lexicon(std::move(image));
        candidate.image = std::move(image);
        candidates.push_back(std::move(candidate));
    }
    if (!candidates.empty()) {
        platform::FileIdentity hashed;
        const std::optional<std::uint64_t> hash = hashOfFile(path, options.cancelled, hashed);
        if (!hash && options.cancelled && options.cancelled->load())
            return cancelledLoad(path);
        for (Candidate& candidate : candidates) {
            if (!hash || candidate.image->compiled.stamp().hash != *hash)
                continue;
            writeVerified(candidate.stamp, {candidate.verified.compiled, hashed});
            return Lexicon(std::move(candidate.image));
        }
    }
    candidates.clear();

    SourceStamp stamp;
    TablesOrError read = readLexiconFile(path, stamp, options.cancelled);
    if (auto* error = std::get_if<LexiconError>(&read))
        return std::move(*error);
    const LexiconTables& tables = std::get<LexiconTables>(read);
    // Compiled straight into the cache and mapped from there; into memory where the cache
    // cannot be written.
    if (!cached.empty()) {
        platform::NewFile file(cached);
        FileSink sink(file);
        platform::FileIdentity written;
        const bool compiled = file.isOpen() && compileLexicon(tables, stamp, options.cancelled, sink);
        if (options.cancelled && options.cancelled->load())
            return cancelledLoad(path);
        if (compiled && file.commit(&written)) {
            // A source that changed while it was read is not remembered: the next start looks again.
            writeVerified(verifiedStampFor(cached, cacheFolder),
                          {written, stamp.steady ? stamp.identity : platform::FileIdentity{}});
            auto image = std::make_shared<Image>();
            image->mapped = std::make_unique<platform::MappedFile>(cached, kMaxCompiledBytes);
            const std::optional<CompiledLexicon> opened =
                CompiledLexicon::open(image->mapped->data(), image->mapped->size());
            // Another program's, renamed over it meanwhile, is proved as any other.
            if (opened && (image->mapped->identity() == written || opened->provedWhole(nullptr) == true)) {
                image->compiled = *opened;
                image->origin = "cache";
                return Lexicon(std::move(image));
            }
        }
    }
    auto image = std::make_shared<Image>();
    image->owned = compileLexicon(tables, stamp, options.cancelled);
    read = LexiconError{};
    if (image->owned.empty())
        return cancelledLoad(path);
    image->origin = "memory";
    image->compiled = *CompiledLexicon::open(image->owned.data(), image->owned.size());
    return Lexicon(std::move(image));
}

std::variant<Lexicon, LexiconError> Lexicon::parse(std::string_view content, const std::string& name)
{
    TablesOrError read = parseLexiconText(content, name);
    if (auto* error = std::get_if<LexiconError>(&read))
        return std::move(*error);
    auto image = std::make_shared<Image>();
    image->owned = compileLexicon(std::get<LexiconTables>(read), SourceStamp{}, nullptr);
    image->compiled = *CompiledLexicon::open(image->owned.data(), image->owned.size());
    image->origin = "memory";
    return Lexicon(std::move(image));
}

std::optional<LexiconError> Lexicon::compile(const std::string& source, const std::string& target)
{
    SourceStamp stamp;
    TablesOrError read = readLexiconFile(source, stamp, nullptr);
    if (auto* error = std::get_if<LexiconError>(&read))
        return std::move(*error);
    platform::NewFile file(target);
    if (!file.isOpen())
        return LexiconError{LexiconError::Kind::CannotWrite, target, 0,
                            std::string("cannot write the compiled lexicon there: ") + std::strerror(errno)};
    FileSink sink(file);
    if (!compileLexicon(std::get<LexiconTables>(read), stamp, nullptr, sink) || !file.commit())
        return LexiconError{LexiconError::Kind::CannotWrite, target, 0,
                            std::string("cannot write the compiled lexicon there: ") + std::strerror(errno)};
    return std::nullopt;
}

bool Lexicon::changedOnDisk() const
{
    return image_->mapped && image_->mapped->changed();
}

// A copy shares the compiled form, which never changes, and builds its own entries.
Lexicon::Lexicon(const Lexicon& other) : Lexicon(other.image_) {}

Lexicon::Lexicon(Lexicon&& other) noexcept = default;

Lexicon& Lexicon::operator=(const Lexicon& other)
{
    if (this != &other)
        *this = Lexicon(other);
    return *this;
}

Lexicon& Lexicon::operator=(Lexicon&& other) noexcept = default;

Lexicon::~Lexicon() = default;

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
std::vector<std::uint32_t> Lexicon::positionsOf(std::string_view word) const
{
    const CompiledLexicon& compiled = this->compiled();
    std::vector<std::uint32_t> result;
    const std::uint32_t slots = compiled.textSlotCount();
    std::uint32_t slot = static_cast<std::uint32_t>(contentHash(word)) & (slots - 1);
    // Bounded by the table's size, so a damaged table with no free slot cannot loop.
    for (std::uint32_t probes = 0; probes < slots; ++probes, slot = (slot + 1) & (slots - 1)) {
        const std::optional<std::uint32_t> position = compiled.textSlot(slot);
        if (!position)
            break;
        if (*position < compiled.size() && compiled.text(*position) == word)
            result.push_back(*position);
    }
    std::sort(result.begin(), result.end(), [&compiled](std::uint32_t a, std::uint32_t b) {
        return compiled.count(a) != compiled.count(b) ? compiled.count(a) > compiled.count(b)
                                                      : compiled.entryAt(a) < compiled.entryAt(b);
    });
    return result;
}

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
        if (std::find(readings.begin(), readings.end(), syllables) == readings.end())
            readings.push_back(std::move(syllables));
    }
    return readings;
}

std::size_t Lexicon::findEndings(const std::vector<int>& lastFinals, const std::vector<std::vector<int>>& finalsBefore,
                                 const std::function<bool(const Tail&)>& matches, std::size_t limit,
                                 std::vector<const Entry*>& kept, Tags leaveOut, std::size_t* leftOut) const
{
    std::vector<std::uint32_t> positions;
    const std::size_t total = findEndingPositions(lastFinals, finalsBefore, matches, limit, positions, leaveOut, leftOut, true);
    keep(positions, kept);
    return total;
}

void Lexicon::keep(const std::vector<std::uint32_t>& positions, std::vector<const Entry*>& kept) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    kept.reserve(kept.size() + positions.size());
    for (const std::uint32_t position : positions)
        kept.push_back(&builtAt(position));
}

Lexicon::Tail Lexicon::tailAt(std::uint32_t position) const
{
    const CompiledLexicon& compiled = this->compiled();
    const CompiledLexicon::Record record = compiled.record(position);
    Tail tail{record.syllables, record.characters, {-1, -1, -1, -1}, {-1, -1, -1, -1},
              Tags::fromBits(record.tags), this, position};
    std::uint32_t first = 0, end = 0;
    compiled.syllables(position, first, end);
    for (std::uint32_t k = 0; k < 4 && end - first > k; ++k) {
        const std::uint8_t final = compiled.finals()[end - 1 - k];
        tail.finals[k] = final < kFinalCount ? final : -1;
        const int tone = (record.tones >> (4 * k)) & 0xF;
        tail.tones[k] = tone == 0xF ? -1 : tone;
    }
    return tail;
}

std::size_t Lexicon::findWordsEndingWith(const std::vector<std::string_view>& lastCharacters,
                                         const std::function<bool(const Tail&)>& matches, std::size_t limit,
                                         std::vector<const Entry*>& kept, Tags leaveOut, std::size_t* leftOut) const
{
    const CompiledLexicon& compiled = this->compiled();
    struct List {
        std::uint32_t at, end;  // places in the compiled endings
    };
    std::vector<List> lists;
    for (const std::string_view character : lastCharacters) {
        std::size_t at = 0;
        const char32_t codePoint = utf8::next(character, at);
        if (at != character.size())
            continue;  // not one character
        const auto [first, last] = compiled.wordsEndingWith(codePoint);
        if (first < last)
            lists.push_back({first, last});
    }
    std::size_t total = 0, left = 0;
    std::vector<std::uint32_t> positions;
    const auto take = [&](std::uint32_t index) {
        const std::uint32_t position = compiled.endingAt(index);
        if (matches && !matches(tailAt(position)))
            return;
        if (Tags::fromBits(compiled.record(position).tags).hasAny(leaveOut)) {
            ++left;
            return;
        }
        ++total;
        if (limit == 0 || positions.size() < limit)
            positions.push_back(position);
    };
    if (limit > 0) {
        // Merged best first until the limit, then the rest counted: from the lists' sizes when
        // nothing is asked of a word.
        using Head = std::pair<std::uint32_t, std::size_t>;  // rank, list
        std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
        for (std::size_t i = 0; i < lists.size(); ++i)
            heads.push({compiled.record(compiled.endingAt(lists[i].at)).rank, i});
        while (!heads.empty() && positions.size() < limit) {
            List& list = lists[heads.top().second];
            heads.pop();
            take(list.at);
            if (++list.at < list.end)
                heads.push({compiled.record(compiled.endingAt(list.at)).rank, static_cast<std::size_t>(&list - lists.data())});
        }
    }
    for (List& list : lists) {
        if (limit > 0 && !matches && (leaveOut.empty() || leaveOut == kHiddenByDefault)) {
            const std::optional<std::uint32_t> tagged =
                leaveOut.empty() ? std::optional<std::uint32_t>(0) : compiled.endingsLeftOutBetween(list.at, list.end);
            if (tagged) {
                total += list.end - list.at - *tagged;
                left += *tagged;
                continue;
            }
        }
        for (; list.at < list.end; ++list.at)
            take(list.at);
    }
    if (limit == 0)
        orderByRank(compiled, positions);
    keep(positions, kept);
    if (leftOut)
        *leftOut += left;
    return total;
}

std::size_t Lexicon::findEndingPositions(const std::vector<int>& lastFinals, const std::vector<std::vector<int>>& finalsBefore,
                                         const std::function<bool(const Tail&)>& matches, std::size_t limit,
                                         std::vector<std::uint32_t>& kept, Tags leaveOut, std::size_t* leftOut,
                                         bool byWord) const
{
    const CompiledLexicon& compiled = this->compiled();
    // A list of candidates: a bucket's positions [at, end), or for three syllables or more, the
    // places [at, end) in the compiled list of longer entries that have the third final wanted.
    struct Range {
        std::uint32_t at, end;
        int last, before;  // the bucket's finals; before is -1 for words of one syllable
        int bucket;
        bool longer;
    };
    const auto positionAt = [&compiled](const Range& range) {
        return range.longer ? compiled.longerAt(range.at) : range.at;
    };
    std::vector<Range> ranges;
    for (const int last : lastFinals) {
        if (last < 0 || last >= kFinalCount)
            continue;
        const auto addBucket = [&](int before) {
            const int bucket = CompiledLexicon::bucketOf(last, before);
            const int shownBefore = before == CompiledLexicon::kNoFinal ? -1 : before;
            if (finalsBefore.size() >= 2) {
                for (const int third : finalsBefore[1]) {
                    const auto [first, end] = compiled.longerIn(bucket, third);
                    if (first < end)
                        ranges.push_back({first, end, last, shownBefore, bucket, true});
                }
                return;
            }
            const std::uint32_t begin = compiled.bucketStart(bucket), end = compiled.bucketStart(bucket + 1);
            if (begin < end)
                ranges.push_back({begin, end, last, shownBefore, bucket, false});
        };
        if (finalsBefore.empty()) {
            for (int before = 0; before < CompiledLexicon::kFinalsWithNone; ++before)
                addBucket(before);
        } else {
            for (const int before : finalsBefore.front())
                if (before >= 0 && before < kFinalCount)
                    addBucket(before);
        }
    }
    // The finals the third and fourth last syllables may have, as bits, compared on the
    // records before anything else is asked of a candidate.
    static_assert(kFinalCount <= 64, "a final's bit in a 64-bit mask");
    const auto syllablesWanted = static_cast<int>(std::min<std::size_t>(finalsBefore.size(), 3)) + 1;
    std::uint64_t earlierAllowed[2] = {~0ull, ~0ull};
    for (std::size_t k = 1; k < finalsBefore.size() && k < 3; ++k) {
        earlierAllowed[k - 1] = 0;
        for (const int final : finalsBefore[k])
            if (final >= 0 && final < kFinalCount)
                earlierAllowed[k - 1] |= 1ull << final;
    }
    const auto earlierFit = [&](const CompiledLexicon::Record& record) {
        if (record.syllables < syllablesWanted)
            return false;
        for (int k = 0; k + 2 < syllablesWanted; ++k)
            if (record.earlierFinals[k] >= kFinalCount || !((earlierAllowed[k] >> record.earlierFinals[k]) & 1))
                return false;
        return true;
    };
    const auto tailOf = [this](const CompiledLexicon::Record& record, const Range& range, std::uint32_t position) {
        Tail tail{record.syllables, record.characters, {range.last, range.before, -1, -1}, {},
                  Tags::fromBits(record.tags), this, position};
        for (int k = 0; k < 2; ++k)
            tail.finals[2 + k] = record.earlierFinals[k] == 0xFF ? -1 : record.earlierFinals[k];
        for (int k = 0; k < 4; ++k) {
            const int tone = (record.tones >> (4 * k)) & 0xF;
            tail.tones[k] = tone == 0xF ? -1 : tone;
        }
        return tail;
    };

    // A candidate that matches is kept, or left out for its tags; each is asked once. By word,
    // a word with several matching readings counts once, is shown with all of them, and is left
    // out only when every matching reading is. Only the few entries that share their word
    // (compiledlexicon.h) need telling apart: every other entry is a word of its own.
    enum class Seen : std::uint8_t { Kept, Counted, Hidden };
    std::unordered_map<std::string_view, Seen> shared;
    std::size_t total = 0, left = 0, keptWords = 0;
    const auto take = [&](const CompiledLexicon::Record& record, const Range& range, std::uint32_t position) {
        if (syllablesWanted > 2 && !earlierFit(record))
            return false;
        if (matches && !matches(tailOf(record, range, position)))
            return false;
        const bool hidden = Tags::fromBits(record.tags).hasAny(leaveOut);
        if (!byWord || !record.sharesWord) {
            left += hidden;
            total += !hidden;
            const bool keep = !hidden && (limit == 0 || keptWords < limit);
            keptWords += keep;
            return keep;
        }
        const auto [word, isNew] = shared.try_emplace(compiled.text(position), hidden ? Seen::Hidden : Seen::Counted);
        if (hidden) {
            left += isNew;
            return false;
        }
        if (isNew || word->second == Seen::Hidden) {
            if (!isNew)
                --left;
            ++total;
            word->second = limit == 0 || keptWords < limit ? Seen::Kept : Seen::Counted;
            keptWords += word->second == Seen::Kept;
        }
        return word->second == Seen::Kept;
    };

    // The ranges merged best first (lowest rank first) until `limit` words are kept. Without a
    // limit every match is kept: the ranges are taken one after the other and the matches
    // put in order at the end, which costs less than merging every candidate.
    using Head = std::pair<std::uint32_t, std::size_t>;  // rank, range
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    // A bucket's first rank comes from its summary: a query of one syllable starts on every
    // bucket of its finals, most of which it then only counts.
    for (std::size_t i = 0; i < ranges.size() && limit > 0; ++i)
        heads.push({ranges[i].longer ? compiled.record(positionAt(ranges[i])).rank
                                     : compiled.bucketFirstRank(ranges[i].bucket),
                    i});
    while (!heads.empty() && keptWords < limit) {
        const std::size_t i = heads.top().second;
        heads.pop();
        Range& range = ranges[i];
        const std::uint32_t position = positionAt(range);
        if (take(compiled.record(position), range, position))
            kept.push_back(position);
        if (++range.at < range.end)
            heads.push({compiled.record(positionAt(range)).rank, i});
    }
    // The rest counted, and searched for further readings of the words kept. With nothing to
    // ask of a candidate, the lists' sizes and the compiled counts of the entries left out by
    // default and of those that share their word give the count; only the latter are looked at.
    const std::size_t keptBefore = kept.size();
    for (Range& range : ranges) {
        // Under a limit, once it is reached: without one, every match is still to be kept.
        if (limit > 0 && !matches && !range.longer && syllablesWanted <= 2
            && (leaveOut.empty() || leaveOut == kHiddenByDefault)) {
            // A bucket the merge did not take from is counted from its summary.
            const bool whole = range.at == compiled.bucketStart(range.bucket);
            const std::optional<std::uint32_t> tagged = leaveOut.empty() ? std::optional<std::uint32_t>(0)
                : whole ? compiled.leftOutInBucket(range.bucket) : compiled.leftOutBetween(range.at, range.end);
            const auto sharing = !byWord ? std::optional<std::pair<std::uint32_t, std::uint32_t>>(std::pair(0u, 0u))
                : whole ? compiled.sharedInBucket(range.bucket) : compiled.sharedBetween(range.at, range.end);
            if (tagged && sharing) {
                std::uint32_t taggedSharing = 0;
                for (std::uint32_t index = sharing->first; index < sharing->second; ++index) {
                    const std::uint32_t position = compiled.sharedAt(index);
                    const CompiledLexicon::Record record = compiled.record(position);
                    taggedSharing += Tags::fromBits(record.tags).hasAny(leaveOut);
                    if (take(record, range, position))
                        kept.push_back(position);
                }
                const std::uint32_t alone = range.end - range.at - (sharing->second - sharing->first);
                const std::uint32_t taggedAlone = *tagged - std::min(*tagged, taggedSharing);
                total += alone - std::min(alone, taggedAlone);
                left += taggedAlone;
                continue;
            }
        }
        for (; range.at < range.end; ++range.at) {
            const std::uint32_t position = positionAt(range);
            if (take(compiled.record(position), range, position))
                kept.push_back(position);
        }
    }
    if (kept.size() > keptBefore)
        orderByRank(compiled, kept);
    if (leftOut)
        *leftOut += left;
    return total;
}

std::uint32_t Lexicon::Tail::entry() const
{
    return lexicon->compiled().entryAt(position);
}

std::string_view Lexicon::Tail::text() const
{
    return lexicon->compiled().text(position);
}

const std::vector<std::uint32_t>& Lexicon::entriesEndingIn(Scheme scheme, int groupId) const
{
    std::lock_guard<std::mutex> lock(cache_->mutex);
    const auto key = std::make_pair(static_cast<int>(scheme), groupId);
    auto found = cache_->endingIn.find(key);
    if (found != cache_->endingIn.end())
        return found->second;
    std::vector<int> finals;
    for (int final = 0; final < kFinalCount; ++final)
        if (groupId >= 0 && rhymeGroupIdOfFinal(scheme, final) == groupId)
            finals.push_back(final);
    std::vector<std::uint32_t> entries;
    findEndingPositions(finals, {}, {}, 0, entries, Tags(), nullptr, false);
    for (std::uint32_t& entry : entries)
        entry = compiled().entryAt(entry);
    return cache_->endingIn.emplace(key, std::move(entries)).first->second;
}

std::string defaultLexiconPath(const std::string& programDirectory)
{
#ifdef _WIN32
    // Unpacked from the zip, the tables lie in one folder with the programs.
    return (std::filesystem::u8path(programDirectory) / "words.txt").u8string();
#else
    return (std::filesystem::path(programDirectory) / ".." / "share" / "lirandel" / "words.txt")
        .lexically_normal()
        .string();
#endif
}

}  // namespace rhymes
