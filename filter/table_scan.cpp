#include "table_scan.h"

#include "mapped_file.h"
#include "rhyme_rule.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kestrun {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';
constexpr char kEndOfInput = '\x1a';

// A growable byte buffer without the zero-filling that std::vector::resize does on
// every block. It grows with realloc rather than new-copy-delete: that held the old
// and the new block at once, twice the longest line, while the C library moves a
// large block by remapping its pages, without a second copy.
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { std::free(bytes_); }

    char* data() { return bytes_; }

    // Room for `needed` bytes, the first ones kept; std::bad_alloc when memory ran out.
    void reserve(std::size_t needed)
    {
        if (needed <= capacity_)
            return;
        // Half as much again, not twice: the address space asked for stays near the line.
        const std::size_t grown = std::max(needed, capacity_ + capacity_ / 2);
        void* bigger = std::realloc(bytes_, grown);
        if (!bigger)
            throw std::bad_alloc();
        bytes_ = static_cast<char*>(bigger);
        capacity_ = grown;
    }

private:
    char* bytes_ = nullptr;
    std::size_t capacity_ = 0;
};

// The line that ends at the LF at `lineFeed`, without a CR directly before it.
std::string_view completeLine(const char* begin, const char* lineFeed)
{
    if (lineFeed > begin && lineFeed[-1] == kCarriageReturn)
        --lineFeed;
    return {begin, static_cast<std::size_t>(lineFeed - begin)};
}

bool offer(std::string_view s, const TermFinder& myfind, const LineSink& sink)
{
    return !lineMatches(s, myfind) || sink(s);
}

// The lines below take `text` that ends in an LF and test its complete lines. The
// input ends at the first 0x1A: its index is put in `stop` (npos when there is none),
// and the line it cuts short is left to the caller.

// Every line is tested; the empty term matches too often for a candidate search to
// pay off.
bool scanEveryLine(std::string_view text, const TermFinder& myfind, const LineSink& sink, std::size_t& stop)
{
    stop = text.find(kEndOfInput);
    const std::size_t lastLineFeed = stop == std::string_view::npos ? text.size() - 1 : text.rfind(kLineFeed, stop);
    if (lastLineFeed == std::string_view::npos)
        return true;
    const char* lineStart = text.data();
    const char* const end = text.data() + lastLineFeed + 1;
    while (lineStart < end) {
        const auto* lineFeed = static_cast<const char*>(
            std::memchr(lineStart, kLineFeed, static_cast<std::size_t>(end - lineStart)));
        if (!offer(completeLine(lineStart, lineFeed), myfind, sink))
            return false;
        lineStart = lineFeed + 1;
    }
    return true;
}

// Looks for the term, and for 0x1A in the same pass, across all lines at once, so
// that lines without it cost no more than the search itself; only the line around
// each hit gets the tone rule.
bool scanCandidateLines(std::string_view text, const TermFinder& myfind, const LineSink& sink, std::size_t& stop)
{
    stop = std::string_view::npos;
    std::size_t from = 0;  // always the start of a line
    while (true) {
        const std::size_t hit = myfind.findBeforeStop(text, from, kEndOfInput);
        if (hit == std::string_view::npos)
            return true;
        if (text[hit] == kEndOfInput) {
            stop = hit;
            return true;
        }
        std::size_t lineStart = hit;
        while (lineStart > from && text[lineStart - 1] != kLineFeed)
            --lineStart;
        // A hit may run across line ends when the term holds CR or LF; the line it
        // starts on is tested and the rule rejects it.
        std::size_t lineEnd = hit;
        while (text[lineEnd] != kLineFeed && text[lineEnd] != kEndOfInput)
            ++lineEnd;
        if (text[lineEnd] == kEndOfInput) {
            stop = lineEnd;
            return true;
        }
        if (!offer(completeLine(text.data() + lineStart, text.data() + lineEnd), myfind, sink))
            return false;
        from = lineEnd + 1;
    }
}

// The last LF of the `size` bytes at `bytes`, or nullptr.
const char* findLastLineFeed(const char* bytes, std::size_t size)
{
    for (std::size_t i = size; i > 0; --i) {
        if (bytes[i - 1] == kLineFeed)
            return bytes + i - 1;
    }
    return nullptr;
}

bool scanCompleteLines(std::string_view text, const TermFinder& myfind, const LineSink& sink, std::size_t& stop)
{
    return myfind.term().empty() ? scanEveryLine(text, myfind, sink, stop)
                                 : scanCandidateLines(text, myfind, sink, stop);
}

// The line that 0x1A at `stop` cuts short: from the last LF before it.
std::string_view lineBeforeStop(std::string_view text, std::size_t stop)
{
    const std::size_t lastLineFeed = text.rfind(kLineFeed, stop);
    const std::size_t lineStart = lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1;
    return text.substr(lineStart, stop - lineStart);
}

// The number of the line that starts at byte `offset` of `input`, counted by reading
// from the start again, so that the hot loop counts nothing; 0 when `input` cannot
// seek.
std::uint64_t lineNumberAt(std::FILE* input, std::uint64_t offset)
{
    if (std::fseek(input, 0, SEEK_SET) != 0)
        return 0;
    char block[1 << 16];
    std::uint64_t lineFeeds = 0;
    while (offset > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(offset, sizeof block));
        const std::size_t got = std::fread(block, 1, wanted, input);
        if (got == 0)
            return 0;
        lineFeeds += static_cast<std::uint64_t>(std::count(block, block + got, kLineFeed));
        offset -= got;
    }
    return lineFeeds + 1;
}

// Keeps `bufferOffset` (0 at the start) at where in `input` the buffer's first byte stands,
// so that the caller can name the line that did not fit when std::bad_alloc ends the scan.
ScanOutcome scanBlocks(std::FILE* input, const TermFinder& myfind, const LineSink& sink,
                       std::size_t blockSize, std::uint64_t& bufferOffset)
{
    Buffer buffer;
    std::size_t kept = 0;  // bytes of an unfinished line at the buffer's start
    while (true) {
        buffer.reserve(kept + blockSize);
        char* const fresh = buffer.data() + kept;
        std::size_t got = std::fread(fresh, 1, blockSize, input);
        const bool shortRead = got < blockSize;
        if (shortRead && std::ferror(input))
            return {ScanStatus::ReadFailed, errno};

        bool atEnd = shortRead;
        if (const void* stop = std::memchr(fresh, kEndOfInput, got)) {
            got = static_cast<std::size_t>(static_cast<const char*>(stop) - fresh);
            atEnd = true;
        }

        // Only the fresh bytes can hold the last line feed: the kept ones hold none.
        const char* lastLineFeed = findLastLineFeed(fresh, got);

        const std::size_t filled = kept + got;
        std::size_t complete = 0;
        if (lastLineFeed) {
            complete = static_cast<std::size_t>(lastLineFeed - buffer.data()) + 1;
            std::size_t stop = 0;  // none: the block was cut at 0x1A already
            if (!scanCompleteLines({buffer.data(), complete}, myfind, sink, stop))
                return {ScanStatus::WriteFailed, 0};
        }

        const std::size_t rest = filled - complete;
        if (atEnd) {
            // The last line needs no line break; a CR at its end is part of it.
            if (rest && !offer({buffer.data() + complete, rest}, myfind, sink))
                return {ScanStatus::WriteFailed, 0};
            return {};
        }
        if (complete && rest)
            std::memmove(buffer.data(), buffer.data() + complete, rest);
        bufferOffset += complete;
        kept = rest;
    }
}

enum class Mapped { Finished, ReadTheRest };

// Scans the table in place, window by window, each from the start of a line, and
// sets `outcome` when it finished. Otherwise `offset` stands at the first line it
// did not scan, for reading to take over.
Mapped scanMapped(MappedFile& file, const TermFinder& myfind, const LineSink& sink, std::size_t windowSize,
                  std::uint64_t& offset, ScanOutcome& outcome)
{
    const std::size_t granularity = file.granularity();
    // Two pages at least: a window starts up to a page before its line.
    const std::size_t window = std::max((windowSize + granularity - 1) / granularity, std::size_t{2}) * granularity;
    // A line from a page the disk could not give is never written: the scan stops.
    bool faultStopped = false;
    const LineSink guardedSink = [&](std::string_view line) {
        faultStopped = file.faulted();
        return !faultStopped && sink(line);
    };
    const auto finish = [&](ScanStatus status) {
        outcome = faultStopped || file.faulted() ? ScanOutcome{ScanStatus::ReadFailed, EIO}
                                                 : ScanOutcome{status, 0};
        return Mapped::Finished;
    };
    offset = file.start();
    while (true) {
        std::uint64_t size = 0;
        if (!file.currentSize(size))
            return Mapped::ReadTheRest;
        if (offset >= size)
            return finish(ScanStatus::Complete);
        const std::uint64_t viewStart = offset - offset % granularity;
        const std::size_t viewLength = static_cast<std::size_t>(std::min<std::uint64_t>(window, size - viewStart));
        const char* const view = file.view(viewStart, viewLength);
        if (!view)
            return Mapped::ReadTheRest;

        const char* const firstLine = view + (offset - viewStart);
        const std::size_t available = viewLength - static_cast<std::size_t>(offset - viewStart);
        const char* const lastLineFeed = findLastLineFeed(firstLine, available);
        std::size_t complete = 0;
        if (lastLineFeed) {
            complete = static_cast<std::size_t>(lastLineFeed - firstLine) + 1;
            const std::string_view lines(firstLine, complete);
            std::size_t stop = 0;
            if (!scanCompleteLines(lines, myfind, guardedSink, stop))
                return finish(ScanStatus::WriteFailed);
            if (stop != std::string_view::npos) {
                const std::string_view last = lineBeforeStop(lines, stop);
                if (!last.empty() && !offer(last, myfind, guardedSink))
                    return finish(ScanStatus::WriteFailed);
                return finish(ScanStatus::Complete);
            }
        }
        if (viewStart + viewLength == size) {
            // The last line needs no line break; a CR at its end is part of it.
            std::string_view rest(firstLine + complete, available - complete);
            rest = rest.substr(0, rest.find(kEndOfInput));
            if (!rest.empty() && !offer(rest, myfind, guardedSink))
                return finish(ScanStatus::WriteFailed);
            return finish(ScanStatus::Complete);
        }
        if (file.faulted())
            return finish(ScanStatus::ReadFailed);
        // A line longer than the window: reading holds it whole.
        if (!complete)
            return Mapped::ReadTheRest;
        offset += complete;
    }
}

}  // namespace

ScanOutcome scanTable(std::FILE* input, std::string_view myfind, const LineSink& sink,
                      std::size_t blockSize, std::size_t windowSize)
{
    std::uint64_t bufferOffset = 0;
    try {
        const TermFinder finder(myfind);
        if (windowSize > 0) {
            MappedFile file(input);
            if (file.usable()) {
                ScanOutcome outcome;
                if (scanMapped(file, finder, sink, windowSize, bufferOffset, outcome) == Mapped::Finished)
                    return outcome;
                if (!seekStream(input, bufferOffset))
                    return {ScanStatus::ReadFailed, errno};
            }
        }
        return scanBlocks(input, finder, sink, blockSize, bufferOffset);
    } catch (const std::bad_alloc&) {
        // The line being put together at the buffer's start is what did not fit; the
        // buffer is freed by now.
        return {ScanStatus::OutOfMemory, ENOMEM, lineNumberAt(input, bufferOffset)};
    }
}

}  // namespace kestrun
