/*
 * Turns each way a search can end without a result into a FailureMessage: how the filter run
 * ended, the state of the result file, or a folder held by another window. Each public function
 * switches on that state, picks a translated summary and hands it with the known facts to compose,
 * which builds both the summary and the details.
 */
#include "failuremessage.h"

#include "exit_status.h"
#include "file_names.h"
#include "filterrun.h"
#include "resultfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace {

// All strings here share the "SearchFailure" translation context; with no translation loaded, Qt
// returns the source text unchanged.
QString translate(const char *text)
{
    return QCoreApplication::translate("SearchFailure", text);
}

QString folderLine(const QString &folder)
{
    return translate("工作文件夹：%1").arg(QDir::toNativeSeparators(folder));
}

QString programLine(const QString &program)
{
    return translate("程序：%1").arg(QDir::toNativeSeparators(program));
}

QString reasonLine(const QString &reason)
{
    // An empty reason gives an empty line, which compose then drops instead of showing a bare
    // label.
    return reason.isEmpty() ? QString() : translate("原因：%1").arg(reason);
}

// The summary first, then every fact that is known, one a line.
FailureMessage compose(const QString &summary, QStringList facts)
{
    // Empty and null QStrings compare equal, so every unknown fact goes: a failed start with no
    // reason keeps only the summary and the program line.
    facts.removeAll(QString());
    facts.prepend(summary);
    // The summary is both the short form and the first line of the details.
    return {summary, facts.join(u'\n')};
}

FailureMessage exitMessage(const FilterRun &run, const QString &folder)
{
    // Empty when the filter wrote nothing on standard error.
    const QString said = reasonLine(run.filterMessage);
    switch (run.exitStatus) {
    case kestrun::kExitUsage:
        return compose(translate("Kestrun 没有收到韵脚：请确认它与 Lirandel 是同一版本。"),
                       {programLine(run.program), translate("状态：%1").arg(run.exitStatus), said});
    case kestrun::kExitNoInput:
        return compose(translate("没有可读的 %1：请把韵表放进工作文件夹。").arg(kestrun::kDataFile),
                       {folderLine(folder), said});
    case kestrun::kExitCannotCreate:
        return compose(translate("无法写入 %1：请检查工作文件夹的权限。").arg(kestrun::kAnswerFile),
                       {folderLine(folder), said});
    case kestrun::kExitIoError:
        return compose(translate("读写韵表或结果时出错：请检查磁盘后重试。"), {folderLine(folder), said});
    // Any nonzero status without its own case shows the number, the folder and the program.
    default:
        return compose(translate("Kestrun 以状态 %1 结束：请在工作文件夹中运行它看原因。").arg(run.exitStatus),
                       {folderLine(folder), programLine(run.program), said});
    }
}

QString typeName(FileType type)
{
    switch (type) {
    case FileType::Directory:
        return translate("文件夹");
    case FileType::SymbolicLink:
        return translate("符号链接");
    case FileType::Pipe:
        return translate("命名管道");
    case FileType::Device:
        return translate("设备");
    case FileType::Socket:
        return translate("套接字");
    // Regular never reaches here, since it is only named for NotRegular results; it shares the
    // generic word with Other.
    case FileType::Regular:
    case FileType::Other:
        break;
    }
    // Also covers a value outside the enumeration, which the switch leaves unmatched.
    return translate("特殊文件");
}

}  // namespace

FailureMessage filterFailureMessage(const FilterRun &run, const QString &workingFolder)
{
    switch (run.ending) {
    case FilterEnding::NotFound:
        // The program path is empty when nothing was found, so the facts name the application's
        // own folder instead.
        return compose(translate("找不到 Kestrun：请把它放在 Lirandel 旁边。"),
                       {translate("Lirandel 所在的文件夹和 PATH 中的文件夹里都没有可以运行的 Kestrun。"),
                        translate("Lirandel 所在的文件夹：%1")
                            .arg(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()))});
    case FilterEnding::FailedToStart:
        return compose(translate("无法启动 Kestrun：请确认它是可以运行的程序。"),
                       {programLine(run.program), reasonLine(run.reason)});
    case FilterEnding::Crashed:
        return compose(translate("Kestrun 意外终止，没有结果：请重试。"),
                       {folderLine(workingFolder), programLine(run.program),
                        reasonLine(run.filterMessage.isEmpty() ? run.reason : run.filterMessage)});
    case FilterEnding::Exited:
        break;
    }
    // An Exited run with status 0 gives an empty message, whose isEmpty() is true.
    return run.exitStatus == 0 ? FailureMessage() : exitMessage(run, workingFolder);
}

FailureMessage resultFileFailureMessage(const ResultFile &result, const QString &workingFolder)
{
    switch (result.status) {
    case ResultFile::State::Missing:
        return compose(translate("Kestrun 没有留下 %1：请重试。").arg(kestrun::kAnswerFile),
                       {folderLine(workingFolder)});
    case ResultFile::State::NotRegular:
        return compose(translate("%1 不是普通文件：请删除它后重试。").arg(kestrun::kAnswerFile),
                       {folderLine(workingFolder),
                        translate("%1 是一个%2，Lirandel 不读它。").arg(kestrun::kAnswerFile, typeName(result.type))});
    case ResultFile::State::Unreadable:
        return compose(translate("无法读取 %1：请检查它的读取权限。").arg(kestrun::kAnswerFile),
                       {folderLine(workingFolder), reasonLine(result.reason)});
    case ResultFile::State::Read:
        break;
    }
    return {};
}

FailureMessage busyFolderMessage(const QString &workingFolder, int waitedSeconds)
{
    // waitedSeconds is only reported here; the waiting happens in the caller.
    return compose(translate("另一个窗口正在这个文件夹里查找：请稍后再试。"),
                   {folderLine(workingFolder),
                    translate("等了 %1 秒，这个文件夹仍被另一个 Lirandel 占用，所以没有运行 Kestrun。")
                        .arg(waitedSeconds)});
}
