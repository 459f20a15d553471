// Loading a lexicon: the compiled form beside the words file, in the cache, or made now, each
// checked before it is used.

#include "rhymes/contenthash.h"
#include "rhymes/internal/lexiconparts.h"
#include "rhymes/lexiconcache.h"
#include "rhymes/lexicontext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace rhymes {

namespace fs = std::filesystem;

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

}  // namespace rhymes
