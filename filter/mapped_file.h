#pragma once

// Views of a table's bytes in place, without copying them into a buffer: where the
// system maps files (POSIX mmap). Elsewhere, or for a stream that cannot be mapped, no
// view is given and the scan reads as before. Part of the platform layer.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace kestrun {

// One at a time: it handles the process's SIGBUS while it lives.
class MappedFile {
public:
    // Usable when `stream` is a regular file that the system can map.
    explicit MappedFile(std::FILE* stream);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool usable() const { return usable_; }

    // Where the stream stood when it was handed over: the first byte to scan.
    std::uint64_t start() const { return start_; }

    // Offsets of views must be multiples of this.
    std::size_t granularity() const { return granularity_; }

    // The file's size now, asked anew each time: a file that shrinks ends sooner.
    // False when the system cannot tell.
    bool currentSize(std::uint64_t& size) const;

    // Bytes [offset, offset + length) of the file, in place of the previous view;
    // nullptr when they cannot be mapped.
    const char* view(std::uint64_t offset, std::size_t length);

    // True once a byte of a view could not be read, because the file shrank under it
    // or the disk failed. The program goes on instead of ending with SIGBUS: the page
    // reads as zero bytes, so nothing read after this may be trusted.
    bool faulted() const;

private:
    void unmap();

    bool usable_ = false;
    [[maybe_unused]] int descriptor_ = -1;
    std::uint64_t start_ = 0;
    std::size_t granularity_ = 1;
    [[maybe_unused]] void* view_ = nullptr;
    [[maybe_unused]] std::size_t viewLength_ = 0;
};

// Moves `stream` to byte `offset`, for reading to go on where the views stopped.
bool seekStream(std::FILE* stream, std::uint64_t offset);

}  // namespace kestrun
