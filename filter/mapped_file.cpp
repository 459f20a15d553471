#include "mapped_file.h"

#ifndef _WIN32
#include <csignal>
#include <limits>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrun {

#ifdef _WIN32

// No views here yet: the scan reads, which works on every system.
MappedFile::MappedFile(std::FILE*) {}
MappedFile::~MappedFile() = default;
bool MappedFile::currentSize(std::uint64_t&) const { return false; }
const char* MappedFile::view(std::uint64_t, std::size_t) { return nullptr; }
bool MappedFile::faulted() const { return false; }
void MappedFile::unmap() {}

bool seekStream(std::FILE* stream, std::uint64_t offset)
{
    return _fseeki64(stream, static_cast<__int64>(offset), SEEK_SET) == 0;
}

#else

namespace {

// What the SIGBUS handler may mend: the one view that is mapped now.
char* volatile mendableBegin = nullptr;
volatile std::size_t mendableLength = 0;
volatile std::sig_atomic_t mended = 0;
std::size_t pageBytes = 4096;
struct sigaction previousBusAction;

// A page of the view that the file no longer backs, or that the disk cannot give,
// raises SIGBUS when it is read. Zero bytes mapped over that page let the read
// complete; the scan sees the mark and reports a failed read. A SIGBUS anywhere
// else gets the action it had before, when the faulting access runs again.
void onBusError(int, siginfo_t* info, void*)
{
    char* const address = static_cast<char*>(info->si_addr);
    char* const begin = mendableBegin;
    if (begin && address >= begin && address < begin + mendableLength) {
        const auto page = reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t{pageBytes - 1};
        if (mmap(reinterpret_cast<void*>(page), pageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                 0)
            != MAP_FAILED) {
            mended = 1;
            return;
        }
    }
    sigaction(SIGBUS, &previousBusAction, nullptr);
}

}  // namespace

MappedFile::MappedFile(std::FILE* stream)
{
    const int descriptor = fileno(stream);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return;
    const off_t position = ftello(stream);
    const long page = sysconf(_SC_PAGESIZE);
    if (position < 0 || page <= 0)
        return;
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGBUS, &action, &previousBusAction) != 0)
        return;
    pageBytes = static_cast<std::size_t>(page);
    mended = 0;
    usable_ = true;
    descriptor_ = descriptor;
    start_ = static_cast<std::uint64_t>(position);
    granularity_ = pageBytes;
}

MappedFile::~MappedFile()
{
    unmap();
    if (usable_)
        sigaction(SIGBUS, &previousBusAction, nullptr);
}

bool MappedFile::currentSize(std::uint64_t& size) const
{
    struct stat status {};
    if (fstat(descriptor_, &status) != 0 || status.st_size < 0)
        return false;
    size = static_cast<std::uint64_t>(status.st_size);
    return true;
}

const char* MappedFile::view(std::uint64_t offset, std::size_t length)
{
    unmap();
    if (!usable_ || length == 0 || offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
        return nullptr;
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor_, static_cast<off_t>(offset));
    if (mapped == MAP_FAILED)
        return nullptr;
    view_ = mapped;
    viewLength_ = length;
    mendableLength = length;
    mendableBegin = static_cast<char*>(mapped);
    return static_cast<const char*>(mapped);
}

bool MappedFile::faulted() const { return mended != 0; }

void MappedFile::unmap()
{
    mendableBegin = nullptr;
    mendableLength = 0;
    if (view_)
        munmap(view_, viewLength_);
    view_ = nullptr;
    viewLength_ = 0;
}

bool seekStream(std::FILE* stream, std::uint64_t offset)
{
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())
           && fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

#endif

}  // namespace kestrun
