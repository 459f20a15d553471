#include "filterrun.h"

#include <QProcess>

namespace {

QString firstLine(const QByteArray &output)
{
    const qsizetype end = output.indexOf('\n');
    return QString::fromLocal8Bit(end < 0 ? output : output.left(end)).trimmed();
}

}  // namespace

FilterRun runFilter(const QString &program, const QString &term)
{
    FilterRun run;
    run.program = program;
    if (program.isEmpty())
        return run;

    QProcess filter;
    filter.setProgram(program);
    filter.setArguments({term});
    // Nothing reads the echo, and this program's own output may be a pipe that is full or
    // gone: the filter must not block or die writing to it.
    filter.setStandardInputFile(QProcess::nullDevice());
    filter.setStandardOutputFile(QProcess::nullDevice());
    filter.start();
    if (!filter.waitForStarted(-1)) {
        run.ending = FilterEnding::FailedToStart;
        run.reason = filter.errorString();
        return run;
    }
    filter.waitForFinished(-1);
    run.filterMessage = firstLine(filter.readAllStandardError());
    if (filter.exitStatus() == QProcess::CrashExit) {
        run.ending = FilterEnding::Crashed;
        run.reason = filter.errorString();
        return run;
    }
    run.ending = FilterEnding::Exited;
    run.exitStatus = filter.exitCode();
    return run;
}
