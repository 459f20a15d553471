#pragma once

#include <QtGlobal>
#include <QString>

class QFile;

// What stands under a file name.
enum class FileType { Regular, Directory, SymbolicLink, Pipe, Device, Socket, Other };

struct FileOpening
{
    enum class Result { Opened, Missing, NotRegular, Failed };

    Result result = Result::Failed;
    FileType type = FileType::Other;  // what was found there
    qint64 size = 0;                  // of the opened file, at the moment it was opened
    QString reason;                   // the system's reason when it failed
};

// Opens `path` for reading into `file` only if it is a regular file, checked on the opened
// handle, so that a link, a FIFO or a device put in its place can neither block the open
// nor feed the reader without end. A symbolic link is refused, not followed.
FileOpening openRegularFile(QFile &file, const QString &path);
