#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What the engine needs from the operating system, and nothing else: files opened safely to
// read, a file mapped read-only into memory, whole files written, and the user's cache folder.
// The rest of the engine is standard C++.
namespace rhymes::platform {

// The engine keeps paths in UTF-8. These turn them into the file system's paths and back: on
// Windows a path made from a std::string is read in the ANSI code page, which may lack the
// characters of a folder's name (C:\Users\张三), and turned back into one it may not fit it.
std::filesystem::path fileSystemPath(const std::string& utf8);
std::string utf8Path(const std::filesystem::path& path);

// What holds a file or a mapping of one: a copy would close it twice.
class OneOwner {
public:
    OneOwner(const OneOwner&) = delete;
    OneOwner& operator=(const OneOwner&) = delete;

protected:
    OneOwner() = default;
    ~OneOwner() = default;
};

// Which file a name held when it was opened, and as what: two equal identities are the same
// bytes unless someone set the times back by hand, which the change time (ctime) does not allow.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds since the epoch
    bool operator==(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modified == other.modified
            && changed == other.changed;
    }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// A regular file opened to read by its UTF-8 path. It is opened without waiting (a FIFO would
// block the open and every read) and its type is checked on the opened file, not by name, so
// that nothing swapped in between a check and the open is read. Anything but a regular file is
// refused: a device streams without end, a directory reads as an error on some systems only.
class InputFile : private OneOwner {
public:
    explicit InputFile(const std::string& utf8);
    ~InputFile();

    bool isOpen() const { return open_; }
    // No file by that name: the callers that may do without one tell this from a refusal.
    bool missing() const { return missing_; }
    // Something else than a regular file is there: a FIFO, a device, a directory.
    bool wrongType() const { return wrongType_; }
    // Why it is not open: the system's reason, or that it is not a regular file.
    const std::string& failure() const { return failure_; }
    // As it was when opened, and as it is now (what it was if that cannot be told).
    const FileIdentity& identity() const { return identity_; }
    FileIdentity currentIdentity() const;

    // Up to size bytes; 0 at the end, -1 on an error (errno says which).
    long long read(void* buffer, std::size_t size);

private:
    friend class MappedFile;
    bool open_ = false, missing_ = false, wrongType_ = false;
    std::string failure_;
    FileIdentity identity_;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

// A whole regular file of at most limit bytes read into memory; false with the reason (the
// system's, or the type or size refused) when it cannot be, and missing set when there is none.
bool readWhole(const std::string& utf8, std::uint64_t limit, std::string& content, std::string& failure,
               bool* missing = nullptr);

// The reason given for a file larger than the limit, in the units a reader takes in.
std::string tooLarge(std::uint64_t limit);

// A whole regular file mapped read-only; empty when there is none, when it cannot be mapped or
// when it is larger than limit (the caller then does without it), and refused() when the name
// holds something else than a regular file. The file stays open, so that changed() can tell
// whether it was truncated or rewritten under the mapping since: a page the file no longer
// backs reads as zeros instead of raising SIGBUS, and changed() then says so, so that the
// program stops trusting the bytes (POSIX; on Windows a mapped file cannot be truncated).
class MappedFile : private OneOwner {
public:
    MappedFile(const std::string& path, std::uint64_t limit);
    ~MappedFile();

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool refused() const { return file_.wrongType(); }
    const std::string& failure() const { return file_.failure(); }
    const FileIdentity& identity() const { return file_.identity(); }
    bool changed() const;

private:
    InputFile file_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;  // in the table of mappings the SIGBUS handler mends
#ifdef _WIN32
    void* mapping_ = nullptr;
#endif
};

// The identity of what a name holds now, following links; false if it cannot be told.
bool identityOf(const std::string& utf8, FileIdentity& identity);

// A file written under a temporary name in the target's folder, then flushed to the disk and
// renamed into place by commit(), so that two programs writing at once, a crash or a power cut
// halfway leave either a whole file or none. Removed if not committed.
class NewFile : private OneOwner {
public:
    explicit NewFile(const std::string& target);
    ~NewFile();

    bool isOpen() const { return open_; }
    bool write(const void* data, std::size_t size);
    bool writeAt(std::uint64_t offset, const void* data, std::size_t size);
    // False if it could not be written; nothing is left behind then. written, when given, is
    // the identity of the file now at the target if it is the one written, else left empty.
    bool commit(FileIdentity* written = nullptr);

private:
    std::string target_, temporary_;
    bool open_ = false, failed_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

// The pieces written one after the other as a NewFile.
struct Piece {
    const void* data;
    std::size_t size;
};
bool writeWhole(const std::string& target, const std::vector<Piece>& pieces, FileIdentity* written = nullptr);

// $XDG_CACHE_HOME/lirandel, else ~/.cache/lirandel; %LOCALAPPDATA%\lirandel on Windows. Empty
// when neither can be told.
std::string userCacheFolder();

}  // namespace rhymes::platform
