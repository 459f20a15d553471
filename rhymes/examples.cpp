/*
 * Finds a word's example in a sorted, tab-separated file mapped into memory. of() binary-searches
 * over bytes rather than lines: each probe widens to the whole line around the midpoint and
 * compares that line's first field with the word. On a match, parseLine splits the line into
 * exactly four non-empty fields. A file that fails to map is dropped, so every lookup then finds
 * nothing.
 */
#include "rhymes/examples.h"

#include "rhymes/mappedfile.h"


namespace rhymes {

namespace {

// The fields of a line: the word and three non-empty ones after it, else nothing.
std::optional<Example> parseLine(std::string_view line)
{
    std::string_view fields[4];
    std::size_t count = 0;
    for (std::size_t start = 0; count < 4;) {
        const std::size_t tab = line.find('\t', start);
        // With no tab left, npos as the length takes the rest of the line as the last field.
        fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
        if (count == 4)
            return std::nullopt;  // a fifth field
    }
    if (count != 4)
        return std::nullopt;
    for (const std::string_view field : fields)
        if (field.empty())
            return std::nullopt;
    // The first field is the word the caller already matched, so only the other three are kept.
    return Example{std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
}

}  // namespace

Examples::Examples() = default;

Examples::Examples(const std::string& path) : file_(std::make_unique<platform::MappedFile>(path, kMaxExamplesBytes))
{
    // Dropping the mapping lets empty() and of() treat a file that could not be mapped like no
    // file.
    if (!file_->data())
        file_.reset();
}

Examples::Examples(Examples&&) noexcept = default;
Examples& Examples::operator=(Examples&&) noexcept = default;
Examples::~Examples() = default;

bool Examples::empty() const
{
    return !file_ || file_->size() == 0;
}

std::optional<Example> Examples::of(std::string_view word) const
{
    if (empty() || word.empty())
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(file_->data()), file_->size());
    // Halving the bytes [low, high), low always at a line's start: the line around the middle
    // is found by going back to its start, and its word compared.
    std::size_t low = 0, high = text.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        // When middle equals low, the line starts there. Otherwise searching back from middle - 1
        // makes a newline at middle count as the end of its own line, not the start of the next.
        const std::size_t before = middle == low ? std::string_view::npos : text.rfind('\n', middle - 1);
        const std::size_t start = before == std::string_view::npos || before < low ? low : before + 1;
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A UTF-8 byte order mark can only lead the file, so only the first line is checked for
        // it.
        if (start == 0 && line.substr(0, 3) == "\xEF\xBB\xBF")
            line.remove_prefix(3);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string_view key = line.substr(0, line.find('\t'));
        const int order = key.compare(word);
        if (order == 0)
            return parseLine(line);
        // Skipping past the probed line keeps low at a line's start. On the last line end + 1
        // passes the text's size, which also ends the loop.
        if (order < 0)
            low = end + 1;
        else
            high = start;
    }
    return std::nullopt;
}

std::string examplesPath(const std::string& lexiconPath)
{
    return platform::utf8Path(platform::fileSystemPath(lexiconPath).parent_path() / "examples.txt");
}

}  // namespace rhymes
