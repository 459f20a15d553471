/*
 * Gives the program three ways to reach files, on Windows and POSIX alike. readWhole reads a file
 * whole, within a size bound, through InputFile. MappedFile maps a file read-only and reports
 * through changed() when its bytes may no longer be the ones opened. NewFile writes a temporary
 * beside the target and renames it over the target in commit; destroyed before commit, it removes
 * its temporary. On POSIX every mapping takes a slot in a process-wide table read by the SIGBUS
 * handler, so a page lost to truncation reads as zeros instead of ending the program.
 */
#include "rhymes/mappedfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace rhymes::platform {

namespace fs = std::filesystem;

namespace {

// The failure reported for anything opened that is neither a regular file nor a directory, such as
// a pipe or a device; a directory gets EISDIR instead.
constexpr const char* kNotRegular = "not a regular file";

// A name no other writer picks: the time and a random number.
std::string temporarySuffix()
{
    // Formatted as a dot, up to 16 hex digits of clock ticks, a dash, 8 hex digits and ".tmp": at
    // most 30 characters, well inside the 48-byte buffer.
    std::random_device device;
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%llx-%08x.tmp",
                  static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()),
                  static_cast<unsigned>(device()));
    return suffix;
}

// In pieces of 64 KB: one large write leaves the file in the system's cache as large pages,
// which then come into every program that maps it whole, 2 MB for each place it reads; written
// in pieces, a program maps in only what it reads.
constexpr std::size_t kWritePiece = 1 << 16;

}  // namespace

std::filesystem::path fileSystemPath(const std::string& utf8)
{
    // u8path reads the bytes as UTF-8 on every platform, so on Windows a non-ASCII name reaches
    // the wide-character calls intact.
    return std::filesystem::u8path(utf8);
}

std::string utf8Path(const std::filesystem::path& path)
{
    return path.u8string();
}

std::string tooLarge(std::uint64_t limit)
{
    // The limit is shown in whole MiB, rounded down: 1 << 30 reads as 1024.
    return "larger than " + std::to_string(limit >> 20) + " MiB, which no such file needs (is this the right file?)";
}

bool readWhole(const std::string& utf8, std::uint64_t limit, std::string& content, std::string& failure, bool* missing)
{
    InputFile file(utf8);
    // Filled before the open is checked, so a caller can tell an absent file from one that exists
    // but cannot be read.
    if (missing)
        *missing = file.missing();
    if (!file.isOpen()) {
        failure = file.failure();
        return false;
    }
    if (file.identity().size > limit) {
        failure = tooLarge(limit);
        return false;
    }
    content.assign(static_cast<std::size_t>(file.identity().size), '\0');
    std::size_t got = 0;
    // Read to the end, not to the size told at the open: the file may have grown since, up to
    // the limit.
    for (;;) {
        if (got == content.size()) {
            if (content.size() > limit) {
                failure = tooLarge(limit);
                return false;
            }
            // Grows by 64 KiB but never past limit + 1, so a single byte over the limit is caught.
            // With limit 100 and a 100-byte file, the buffer grows to 101. A read of 0 then ends
            // the loop, while a 101st byte fills the buffer and the next round fails.
            content.resize(std::min<std::uint64_t>(limit + 1, content.size() + (1 << 16)));
        }
        const long long read = file.read(content.data() + got, content.size() - got);
        // The POSIX read leaves errno from the system call and the Windows one sets EIO, so the
        // message comes from errno either way.
        if (read < 0) {
            failure = std::strerror(errno);
            return false;
        }
        // A short read is not the end of the file; only a read of 0 is.
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    content.resize(got);
    return true;
}

bool writeWhole(const std::string& target, const std::vector<Piece>& pieces, FileIdentity* written)
{
    NewFile file(target);
    // Each write's result goes unchecked here: a failed write sets failed_, which stops every
    // later write and makes commit refuse, so commit's result answers for all of them.
    for (const Piece& piece : pieces)
        file.write(piece.data, piece.size);
    return file.commit(written);
}

#ifdef _WIN32

namespace {

// Maps the two not-found codes and access denied to the same strerror text the POSIX side gives;
// any other code is shown as its number.
std::string windowsFailure()
{
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return std::strerror(ENOENT);
    if (code == ERROR_ACCESS_DENIED)
        return std::strerror(EACCES);
    return "Windows error " + std::to_string(code);
}

bool identityOfHandle(HANDLE handle, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return false;
    identity.device = information.dwVolumeSerialNumber;
    identity.inode = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    identity.size = (static_cast<std::uint64_t>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    const std::uint64_t written = (static_cast<std::uint64_t>(information.ftLastWriteTime.dwHighDateTime) << 32)
        | information.ftLastWriteTime.dwLowDateTime;
    // From 100 ns ticks since 1601 to nanoseconds since 1970, as the system clock counts.
    constexpr std::uint64_t kUnixEpoch = 116444736000000000ull;
    // The change time is set to the write time, as this call gives none; changed() compares only
    // size and modified.
    identity.modified = identity.changed = static_cast<std::int64_t>(written - kUnixEpoch) * 100;
    return true;
}

}  // namespace

// FILE_FLAG_BACKUP_SEMANTICS lets a directory open at all, so it is told apart below with EISDIR
// instead of failing as access denied.
InputFile::InputFile(const std::string& utf8)
{
    // Shared for writing and deleting, so that another program can replace the file meanwhile.
    HANDLE handle = CreateFileW(fileSystemPath(utf8).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        missing_ = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
        failure_ = windowsFailure();
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // Anything that is not a disk file, such as a pipe or a console, is refused; if the
    // information call fails, the zeroed attributes give the not-regular message.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        wrongType_ = true;
        failure_ = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::strerror(EISDIR) : kNotRegular;
        CloseHandle(handle);
        return;
    }
    identityOfHandle(handle, identity_);
    handle_ = handle;
    open_ = true;
}

InputFile::~InputFile()
{
    if (open_)
        CloseHandle(static_cast<HANDLE>(handle_));
}

FileIdentity InputFile::currentIdentity() const
{
    // Asks the open handle again, so the result describes the file this object holds even after
    // its name passed to another; if the query fails, identityOfHandle leaves now as it was at the
    // open.
    FileIdentity now = identity_;
    if (open_)
        identityOfHandle(static_cast<HANDLE>(handle_), now);
    return now;
}

long long InputFile::read(void* buffer, std::size_t size)
{
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so each call asks for at most 1 GiB; readWhole loops over
    // short reads.
    if (!::ReadFile(static_cast<HANDLE>(handle_), buffer, static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30)), &got,
                  nullptr)) {
        errno = EIO;
        return -1;
    }
    return got;
}

MappedFile::MappedFile(const std::string& path, std::uint64_t limit) : file_(path)
{
    const std::uint64_t size = file_.identity().size;
    // Empty files, files over the limit and files beyond the address space stay unmapped with
    // data_ null, which changed() and the destructor both check.
    if (!file_.isOpen() || size == 0 || size > limit || size > static_cast<std::uint64_t>(SIZE_MAX))
        return;
    // Sizes of 0 map the whole file at the size it has now.
    mapping_ = CreateFileMappingW(static_cast<HANDLE>(file_.handle_), nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_)
        return;
    data_ = static_cast<const std::uint8_t*>(MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0));
    if (data_) {
        size_ = static_cast<std::size_t>(size);
    } else {
        CloseHandle(mapping_);
        mapping_ = nullptr;
    }
}

MappedFile::~MappedFile()
{
    if (data_)
        UnmapViewOfFile(data_);
    if (mapping_)
        CloseHandle(mapping_);
}

bool MappedFile::changed() const
{
    const FileIdentity now = file_.currentIdentity();
    // Only a mapped file can report a change; any size or write time other than the one at the
    // open counts as one.
    return data_ && (now.size != identity().size || now.modified != identity().modified);
}

bool identityOf(const std::string& utf8, FileIdentity& identity)
{
    // Access 0 asks for no read or write rights, only for the handle's information, and full
    // sharing lets it open while others hold the file.
    HANDLE handle = CreateFileW(fileSystemPath(utf8).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool told = identityOfHandle(handle, identity);
    CloseHandle(handle);
    return told;
}

// The temporary sits beside the target, so the later move stays on one volume; CREATE_NEW refuses
// an existing name rather than reuse another writer's temporary.
NewFile::NewFile(const std::string& target) : target_(target), temporary_(target + temporarySuffix())
{
    std::error_code error;
    const fs::path folder = fileSystemPath(target).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error)
        return;
    handle_ = CreateFileW(fileSystemPath(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    open_ = handle_ != INVALID_HANDLE_VALUE;
}

NewFile::~NewFile()
{
    // open_ is still set here only when commit never ran, so an abandoned write leaves no
    // temporary behind.
    if (!open_)
        return;
    CloseHandle(static_cast<HANDLE>(handle_));
    DeleteFileW(fileSystemPath(temporary_).c_str());
}

bool NewFile::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    // A failure is kept in failed_, so once one write fails, every later write and the commit
    // refuse.
    for (std::size_t at = 0; open_ && !failed_ && at < size; at += kWritePiece) {
        const DWORD piece = static_cast<DWORD>(std::min(kWritePiece, size - at));
        DWORD done = 0;
        failed_ = !WriteFile(static_cast<HANDLE>(handle_), bytes + at, piece, &done, nullptr) || done != piece;
    }
    return open_ && !failed_;
}

bool NewFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    // here is zero: moving by nothing from the current position tells where the next write() would
    // go, and that position is restored afterwards so appending resumes where it was.
    LARGE_INTEGER at{}, back{}, here{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!open_ || !SetFilePointerEx(static_cast<HANDLE>(handle_), here, &back, FILE_CURRENT)
        || !SetFilePointerEx(static_cast<HANDLE>(handle_), at, nullptr, FILE_BEGIN)) {
        failed_ = true;
        return false;
    }
    const bool done = write(data, size);
    // Succeeds only if both the write and the restore did.
    return SetFilePointerEx(static_cast<HANDLE>(handle_), back, nullptr, FILE_BEGIN) && done;
}

bool NewFile::commit(FileIdentity* written)
{
    if (!open_)
        return false;
    // Flushed before the move, so the target name never points at bytes still held only in the
    // cache.
    const bool ok = !failed_ && FlushFileBuffers(static_cast<HANDLE>(handle_));
    CloseHandle(static_cast<HANDLE>(handle_));
    open_ = false;
    const std::wstring temporary = fileSystemPath(temporary_).wstring();
    // MOVEFILE_REPLACE_EXISTING lets the temporary take the old file's place, and
    // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
    if (!ok || !MoveFileExW(temporary.c_str(), fileSystemPath(target_).wstring().c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    if (written)
        *written = FileIdentity{};  // proved again on its first use
    return true;
}

std::string userCacheFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // Empty when the variable is unset or empty; the caller then has no cache folder.
    if (!local || !*local)
        return {};
    return (std::filesystem::path(local) / "lirandel").u8string();
}

#else

namespace {

FileIdentity identityOfStatus(const struct stat& status)
{
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    // A negative st_size is taken as 0; both times become nanoseconds since 1970, seconds times
    // 10^9 plus the nanosecond part.
    identity.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
#ifdef __APPLE__
    identity.modified = status.st_mtimespec.tv_sec * 1000000000ll + status.st_mtimespec.tv_nsec;
    identity.changed = status.st_ctimespec.tv_sec * 1000000000ll + status.st_ctimespec.tv_nsec;
#else
    identity.modified = status.st_mtim.tv_sec * 1000000000ll + status.st_mtim.tv_nsec;
    identity.changed = status.st_ctim.tv_sec * 1000000000ll + status.st_ctim.tv_nsec;
#endif
    return identity;
}

// The mappings a SIGBUS may hit: a page the file no longer backs (it was truncated) raises
// SIGBUS when read. Zero bytes mapped over that page let the read complete, and the mapping is
// marked, so that its owner stops trusting it. A SIGBUS anywhere else gets the action it had
// before, when the faulting access runs again.
struct Mendable {
    // 0 marks a free slot and kTaking one being filled; any other value is the mapping's first
    // address.
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> length{0};
    // Set to 1 by the handler once a page of this mapping has been replaced with zeros.
    std::atomic<int> mended{0};
};
// At most 32 files are mapped at once; the next MappedFile finds no slot and stays unmapped.
constexpr int kMendable = 32;
constexpr std::uintptr_t kTaking = 1;  // no mapping starts there
Mendable mendable[kMendable];
// Saved when the handler is installed, and put back for a fault outside every mapping.
struct sigaction previousBusAction;
// Replaced by the system's page size on the first takeSlot, before the handler is installed, so
// the handler always rounds by the right size.
std::size_t pageBytes = 4096;

void onBusError(int, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Mendable& slot : mendable) {
        const std::uintptr_t begin = slot.begin.load();
        // A fault is taken only inside [begin, begin + length) of a filled slot: with 4096-byte
        // pages, a fault at 0x10001234 in a mapping of 0x4000 bytes from 0x10000000 replaces the
        // page at 0x10001000.
        if (begin == 0 || begin == kTaking || address < begin || address - begin >= slot.length.load())
            continue;
        const std::uintptr_t page = address & ~std::uintptr_t{pageBytes - 1};
        // MAP_FIXED puts an anonymous page of zeros in place of the lost one, and returning makes
        // the faulting read run again on it.
        if (mmap(reinterpret_cast<void*>(page), pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            slot.mended.store(1);
            return;
        }
    }
    // Reached when no slot holds the address or the page could not be replaced.
    sigaction(SIGBUS, &previousBusAction, nullptr);
}

// A slot for a new mapping, the handler set up with the first; -1 if none is free, and then
// the file is not mapped.
int takeSlot(const void* data, std::size_t size)
{
    static std::once_flag installed;
    static bool handled = false;
    std::call_once(installed, [] {
        const long page = sysconf(_SC_PAGESIZE);
        if (page > 0)
            pageBytes = static_cast<std::size_t>(page);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        handled = sigaction(SIGBUS, &action, &previousBusAction) == 0;
    });
    // handled stays false if sigaction failed, and then no file is ever mapped, as a fault in a
    // mapping would have nothing to mend it.
    if (!handled)
        return -1;
    // Taken with a mark first, which the handler passes over, so that no other thread's
    // mapping and no fault sees the slot half filled.
    for (int i = 0; i < kMendable; ++i) {
        std::uintptr_t free = 0;
        // Only a slot that can be moved from 0 to kTaking is claimed, so two threads never take
        // the same slot.
        if (!mendable[i].begin.compare_exchange_strong(free, kTaking))
            continue;
        mendable[i].length.store(size);
        mendable[i].mended.store(0);
        // begin is stored last, after length and mended, so the handler matches the slot only once
        // it is whole.
        mendable[i].begin.store(reinterpret_cast<std::uintptr_t>(data));
        return i;
    }
    return -1;
}

}  // namespace

InputFile::InputFile(const std::string& utf8)
{
    // Without waiting: opening a FIFO to read waits for a writer, and reading it waits for data.
    const int descriptor = ::open(utf8.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        // Set only for ENOENT, so a file that exists but cannot be opened is not taken as absent.
        missing_ = errno == ENOENT;
        failure_ = std::strerror(errno);
        return;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        failure_ = std::strerror(errno);
        ::close(descriptor);
        return;
    }
    // Anything but a regular file is refused here, after an open that the nonblocking flag let
    // return at once.
    if (!S_ISREG(status.st_mode)) {
        wrongType_ = true;
        failure_ = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : kNotRegular;
        ::close(descriptor);
        return;
    }
    identity_ = identityOfStatus(status);
    descriptor_ = descriptor;
    open_ = true;
}

InputFile::~InputFile()
{
    if (open_)
        ::close(descriptor_);
}

FileIdentity InputFile::currentIdentity() const
{
    struct stat status {};
    // fstat on the open descriptor describes the file this object holds, even once another file
    // has been renamed over its name; if it fails, the identity from the open is returned.
    if (!open_ || ::fstat(descriptor_, &status) != 0)
        return identity_;
    return identityOfStatus(status);
}

long long InputFile::read(void* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer, size);
        // Retried only when a signal broke the call; any other failure returns -1, with errno set
        // for the caller.
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

MappedFile::MappedFile(const std::string& path, std::uint64_t limit) : file_(path)
{
    const std::uint64_t size = file_.identity().size;
    if (!file_.isOpen() || size == 0 || size > limit || size > static_cast<std::uint64_t>(SIZE_MAX))
        return;
    // MAP_SHARED shows the file's own pages, so another writer's truncation reaches this mapping
    // and, through it, the SIGBUS handler.
    void* mapped = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, file_.descriptor_, 0);
    if (mapped == MAP_FAILED)
        return;
    slot_ = takeSlot(mapped, static_cast<std::size_t>(size));
    // Without a slot, a fault here could not be mended, so the mapping is undone and data_ stays
    // null.
    if (slot_ < 0) {
        ::munmap(mapped, static_cast<std::size_t>(size));
        return;
    }
    // Read here and there, a few pages for each query: reading ahead would only bring in what
    // is not needed.
    ::madvise(mapped, static_cast<std::size_t>(size), MADV_RANDOM);
    data_ = static_cast<const std::uint8_t*>(mapped);
    size_ = static_cast<std::size_t>(size);
}

MappedFile::~MappedFile()
{
    if (!data_)
        return;
    ::munmap(const_cast<std::uint8_t*>(data_), size_);
    // Freed only after the unmap, so a fault in the mapping still finds its slot until the pages
    // are gone.
    mendable[slot_].begin.store(0);
}

bool MappedFile::changed() const
{
    // Not the change time: a rename over the name, as another program's new cache, changes it
    // on the file this one still reads, whose bytes stay as they were.
    const FileIdentity now = file_.currentIdentity();
    return data_
        && (mendable[slot_].mended.load() != 0 || now.size != identity().size || now.modified != identity().modified);
}

bool identityOf(const std::string& utf8, FileIdentity& identity)
{
    struct stat status {};
    // stat goes by the name and follows symbolic links, so it tells what the path names now, not
    // what an open file holds.
    if (::stat(utf8.c_str(), &status) != 0)
        return false;
    identity = identityOfStatus(status);
    return true;
}

NewFile::NewFile(const std::string& target) : target_(target), temporary_(target + temporarySuffix())
{
    std::error_code error;
    const fs::path folder = fs::path(target).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, error);
    if (error)
        return;
    // O_EXCL refuses a name that already exists, so another writer's temporary is never reused;
    // 0644 is narrowed by the process's umask.
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    open_ = descriptor_ >= 0;
}

NewFile::~NewFile()
{
    // Open here only when commit never ran, so the temporary is removed and an abandoned write
    // leaves nothing.
    if (!open_)
        return;
    ::close(descriptor_);
    ::unlink(temporary_.c_str());
}

bool NewFile::write(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t at = 0; open_ && !failed_ && at < size;) {
        // A partial write resumes where it stopped; 0 bytes written counts as a failure, so the
        // loop cannot spin.
        const ssize_t done = ::write(descriptor_, bytes + at, std::min(kWritePiece, size - at));
        if (done < 0 && errno == EINTR)
            continue;
        failed_ = done <= 0;
        at += failed_ ? 0 : static_cast<std::size_t>(done);
    }
    return open_ && !failed_;
}

bool NewFile::writeAt(std::uint64_t offset, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t at = 0; open_ && !failed_ && at < size;) {
        // pwrite leaves the file offset as it was, so later write() calls keep appending after a
        // writeAt.
        const ssize_t done = ::pwrite(descriptor_, bytes + at, size - at, static_cast<off_t>(offset + at));
        if (done < 0 && errno == EINTR)
            continue;
        failed_ = done <= 0;
        at += failed_ ? 0 : static_cast<std::size_t>(done);
    }
    return open_ && !failed_;
}

bool NewFile::commit(FileIdentity* written)
{
    if (!open_)
        return false;
    // On the disk before the rename: else a power cut may leave the new name on a file whose
    // blocks were never written.
    struct stat status {};
    // fstat before close keeps the temporary's device and inode, to recognise the file after the
    // rename; close is checked too, as it may report a failed write.
    bool ok = !failed_ && ::fsync(descriptor_) == 0 && ::fstat(descriptor_, &status) == 0;
    ok = ::close(descriptor_) == 0 && ok;
    open_ = false;
    // rename replaces the target in one step, so readers see either the old file or the new one,
    // never a part of it.
    if (!ok || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        return false;
    }
    const fs::path folder = fs::path(target_).parent_path();
    // The folder is synced so that the rename itself reaches the disk; a failure here does not
    // undo the commit.
    const int directory = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    if (written) {
        // The rename changed its ctime; what is there now is the one written if it is the same inode.
        FileIdentity now;
        *written = identityOf(target_, now) && now.device == static_cast<std::uint64_t>(status.st_dev)
                && now.inode == static_cast<std::uint64_t>(status.st_ino)
            ? now
            : FileIdentity{};
    }
    return true;
}

std::string userCacheFolder()
{
    // XDG_CACHE_HOME counts only as an absolute path; otherwise HOME/.cache is used, and the
    // result is empty when neither is set.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return (std::filesystem::path(cache) / "lirandel").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".cache" / "lirandel").string();
    return {};
}

#endif

}  // namespace rhymes::platform
