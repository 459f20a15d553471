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
#include <mutex>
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

std::uint32_t Lexicon::Tail::entry() const
{
    return lexicon->compiled().entryAt(position);
}

std::string_view Lexicon::Tail::text() const
{
    return lexicon->compiled().text(position);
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
