/*
 * Holds an exclusive, non-waiting lock on a folder through an open handle: on Windows a one-byte
 * LockFileEx on a directory handle, elsewhere flock on a directory descriptor. tryLock opens and
 * locks, storing the handle only on success; unlock releases and closes it, and isLocked tests
 * whether it is stored.
 */
#include "folderlock.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

FolderLock::~FolderLock()
{
    unlock();
}

#ifdef _WIN32

FolderLock::Outcome FolderLock::tryLock(const QString &folder)
{
    // A second call, even for another folder, keeps the lock already held.
    if (isLocked())
        return Outcome::Locked;
    // Only a handle opened with backup semantics can stand for a folder.
    const QString native = QDir::toNativeSeparators(folder);
    HANDLE opened = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        failure = qt_error_string(int(GetLastError()));
        return Outcome::Failed;
    }
    OVERLAPPED whole = {};
    // The zeroed OVERLAPPED puts the one-byte range at offset 0; unlock releases the same range.
    if (!LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        // Closed before the outcome is decided, so a Busy or Failed attempt leaves nothing open.
        CloseHandle(opened);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Outcome::Busy;
        failure = qt_error_string(int(error));
        return Outcome::Failed;
    }
    handle = opened;
    return Outcome::Locked;
}

void FolderLock::unlock()
{
    if (!handle)
        return;
    OVERLAPPED whole = {};
    UnlockFileEx(handle, 0, 1, 0, &whole);
    CloseHandle(handle);
    handle = nullptr;
}

bool FolderLock::isLocked() const
{
    return handle != nullptr;
}

#else

FolderLock::Outcome FolderLock::tryLock(const QString &folder)
{
    if (isLocked())
        return Outcome::Locked;
    // Close-on-exec: the filter must not inherit the lock and hold it past this search.
    const int opened = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) {
        failure = qt_error_string(errno);
        return Outcome::Failed;
    }
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(opened);
        // EINTR counts as Busy, so a waiting caller simply tries again.
        if (error == EWOULDBLOCK || error == EINTR)
            return Outcome::Busy;
        failure = qt_error_string(error);
        return Outcome::Failed;
    }
    descriptor = opened;
    return Outcome::Locked;
}

void FolderLock::unlock()
{
    if (descriptor < 0)
        return;
    ::flock(descriptor, LOCK_UN);
    ::close(descriptor);
    // Reset so a second unlock, including the destructor's, does nothing.
    descriptor = -1;
}

bool FolderLock::isLocked() const
{
    return descriptor >= 0;
}

#endif
