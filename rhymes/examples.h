#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rhymes {

namespace platform {
class MappedFile;
}

// A line of verse that uses a word, and the poem it is from.
struct Example {
    std::string line;
    std::string title;
    std::string author;
};

// The examples file beside the words file (examples.txt): one line a word, `word\tline\ttitle\t
// author`, sorted by the word's UTF-8 bytes. It is mapped once and searched in place by
// halving: nothing is read at load but its size. A missing or unreadable file is no examples,
// never an error; a malformed line (not four fields, an empty one) is no example for its word;
// a file out of order loses examples, never more. May be used from several threads at once.
class Examples {
public:
    Examples();  // none
    explicit Examples(const std::string& path);
    Examples(Examples&&) noexcept;
    Examples& operator=(Examples&&) noexcept;
    ~Examples();

    bool empty() const;
    std::optional<Example> of(std::string_view word) const;

private:
    std::unique_ptr<platform::MappedFile> file_;
};

// examples.txt in the folder of lexiconPath.
std::string examplesPath(const std::string& lexiconPath);

// The largest examples file mapped: far above one line for each word of the lexicon.
inline constexpr std::uint64_t kMaxExamplesBytes = 1ull << 30;

}  // namespace rhymes
