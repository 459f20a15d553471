/*
 * Opens a path for reading only when it is a regular file, reporting Missing, NotRegular with its
 * type, or the system's reason otherwise; on success `file` is left open and the size comes from
 * the same status. On POSIX the check runs on the descriptor actually opened, which is then handed
 * to QFile.
 */
#include "regularfile.h"

#include <QFile>

#include <cerrno>

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

FileOpening openRegularFile(QFile &file, const QString &path)
{
    FileOpening opening;
    file.setFileName(path);
    // A file removed between this check and the open is reported through reason.
    if (!file.exists()) {
        opening.result = FileOpening::Result::Missing;
        return opening;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        opening.reason = file.errorString();
        return opening;
    }
    struct _stat64 status;
    if (_fstat64(file.handle(), &status) != 0) {
        opening.reason = qt_error_string(errno);
        file.close();
        return opening;
    }
    if ((status.st_mode & _S_IFMT) != _S_IFREG) {
        opening.result = FileOpening::Result::NotRegular;
        // Windows distinguishes only folders here; every other kind becomes Other.
        opening.type = (status.st_mode & _S_IFMT) == _S_IFDIR ? FileType::Directory : FileType::Other;
        file.close();
        return opening;
    }
    opening.result = FileOpening::Result::Opened;
    opening.type = FileType::Regular;
    opening.size = status.st_size;
    return opening;
}

#else

namespace {

// SymbolicLink can only come from lstat, since O_NOFOLLOW keeps a link from being opened.
FileType typeOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Directory;
    if (S_ISLNK(mode))
        return FileType::SymbolicLink;
    if (S_ISFIFO(mode))
        return FileType::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileType::Device;
    if (S_ISSOCK(mode))
        return FileType::Socket;
    return FileType::Other;
}

}  // namespace

FileOpening openRegularFile(QFile &file, const QString &path)
{
    FileOpening opening;
    const QByteArray name = QFile::encodeName(path);
    // Without blocking, so that a FIFO cannot hold the open until someone writes to it.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        // Kept because lstat may overwrite errno.
        const int error = errno;
        struct stat status;
        // Any non-regular entry is reported as NotRegular whatever the open error was; ENOENT only
        // counts when lstat fails or finds a regular file.
        if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            // A link (refused by O_NOFOLLOW) or a socket (which cannot be opened at all).
            opening.result = FileOpening::Result::NotRegular;
            opening.type = typeOf(status.st_mode);
        } else if (error == ENOENT) {
            opening.result = FileOpening::Result::Missing;
        } else {
            opening.reason = qt_error_string(error);
        }
        return opening;
    }

    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        opening.reason = qt_error_string(errno);
        ::close(descriptor);
        return opening;
    }
    // Taken from the open descriptor, not the path, so it describes the file that was opened.
    opening.type = typeOf(status.st_mode);
    if (opening.type != FileType::Regular) {
        opening.result = FileOpening::Result::NotRegular;
        ::close(descriptor);
        return opening;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle, QFile closes the descriptor when it closes; after a failed open it is
    // closed here.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        opening.reason = file.errorString();
        ::close(descriptor);
        return opening;
    }
    opening.result = FileOpening::Result::Opened;
    // The size as of the fstat; the file may still grow afterwards.
    opening.size = status.st_size;
    return opening;
}

#endif
