#pragma once

// What the lexicon's files share and no program includes: the compiled form it holds and the
// entries it has built.

#include "rhymes/compiledlexicon.h"
#include "rhymes/lexicon.h"
#include "rhymes/mappedfile.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rhymes {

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

}  // namespace rhymes
