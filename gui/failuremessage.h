#pragma once

#include <QString>

struct FilterRun;
struct ResultFile;

// Why a search brought no result, in two lengths.
struct FailureMessage
{
    QString summary;  // one short sentence that fits the status bar: what went wrong, what to do
    QString details;  // the summary, then the folder, the file and the system's reason, one a line

    bool isEmpty() const { return summary.isEmpty(); }
};

// `workingFolder` is where the filter works on data.txt and SearchAnswer.txt.
FailureMessage filterFailureMessage(const FilterRun &run, const QString &workingFolder);
FailureMessage resultFileFailureMessage(const ResultFile &result, const QString &workingFolder);
FailureMessage busyFolderMessage(const QString &workingFolder, int waitedSeconds);
