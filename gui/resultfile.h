#pragma once

#include "regularfile.h"

#include <QByteArray>
#include <QString>

// SearchAnswer.txt as the window shows it.
struct ResultFile
{
    enum class State { Read, Missing, NotRegular, Unreadable };

    State status = State::Missing;
    FileType type = FileType::Regular;  // what stood there instead of a file, when NotRegular
    QString text;    // every line followed by "\n": CR LF becomes LF, a last line without one gets it
    QString reason;  // the system's reason when it could not be read
};

// Reads the result file, if it is a regular file, up to the size it has when it is opened.
ResultFile readResultFile(const QString &fileName);

// The text of a result file. A byte-order mark chooses the encoding of the whole file;
// without one, each line is read as UTF-8 where it is valid UTF-8, else as GB18030 (a
// table saved on a Chinese Windows system) where that decodes without error, else as
// UTF-8 with replacement characters, so one odd line cannot garble the others.
QString decodeResult(const QByteArray &bytes);
