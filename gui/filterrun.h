#pragma once

#include <QString>

// How one run of the filter ended.
enum class FilterEnding { NotFound, FailedToStart, Crashed, Exited };

struct FilterRun
{
    FilterEnding ending = FilterEnding::NotFound;
    QString program;        // the file that was run
    int exitStatus = 0;     // when it exited
    QString reason;         // the system's reason when it could not start or crashed
    QString filterMessage;  // the first line the filter wrote on its standard error, if any

    bool succeeded() const { return ending == FilterEnding::Exited && exitStatus == 0; }
};

// Runs the filter at the absolute path `program` with the term as its one argument and
// waits, without a time limit, for it to end. It works in this program's current folder
// with this program's environment. An empty `program` means that none was found.
FilterRun runFilter(const QString &program, const QString &term);
