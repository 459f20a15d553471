// Preloaded into Kestrun by the black-box test to reach failures that need no broken
// disk. KESTRUN_TEST_FAULT chooses one:
//   read   every read of data.txt after the first fails with EIO, as on a bad sector;
//          mapping it fails too, as on a file system that cannot map, so it is read
//   close  closing SearchAnswer.txt fails with EIO after it is closed, as a network
//          file system reports a write it could not make
// Without the variable the shim changes nothing.

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool faultIs(const char* fault)
{
    const char* chosen = std::getenv("KESTRUN_TEST_FAULT");
    return chosen && std::strcmp(chosen, fault) == 0;
}

bool openedForWritingOnly(std::FILE* stream)
{
    const int flags = fcntl(fileno(stream), F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) == O_WRONLY;
}

std::FILE* failedStream = nullptr;
int readsLeft = 1;

}  // namespace

extern "C" std::size_t fread(void* buffer, std::size_t size, std::size_t count, std::FILE* stream)
{
    static const auto real = realFunction<std::size_t (*)(void*, std::size_t, std::size_t, std::FILE*)>("fread");
    if (faultIs("read") && readsLeft-- <= 0) {
        failedStream = stream;
        errno = EIO;
        return 0;
    }
    return real(buffer, size, count, stream);
}

extern "C" void* mmap(void* address, std::size_t length, int protection, int flags, int descriptor, off_t offset)
{
    static const auto real = realFunction<void* (*)(void*, std::size_t, int, int, int, off_t)>("mmap");
    if (faultIs("read") && descriptor >= 0) {
        errno = ENODEV;
        return MAP_FAILED;
    }
    return real(address, length, protection, flags, descriptor, offset);
}

extern "C" int ferror(std::FILE* stream)
{
    static const auto real = realFunction<int (*)(std::FILE*)>("ferror");
    return stream == failedStream || real(stream);
}

extern "C" int fclose(std::FILE* stream)
{
    static const auto real = realFunction<int (*)(std::FILE*)>("fclose");
    const bool fail = faultIs("close") && openedForWritingOnly(stream);
    const int result = real(stream);
    if (!fail)
        return result;
    errno = EIO;
    return EOF;
}
