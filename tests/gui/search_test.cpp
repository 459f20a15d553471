// Searches from the window, end to end: the real Kestrun on small tables, and a stand-in
// script, found by the same lookup, for every way a run can fail. Each test works in a
// fresh folder, as a user's folder holding data.txt.

#include "folderlock.h"
#include "mainwindow.h"
#include "testfiles.h"
#include "windowsearch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Filled by captureMessages while a test runs; init clears both lists before installing the
// handler, so each test sees only the messages of its own searches.
QStringList traces;
QStringList warnings;

// The debug traces of the default category, and the window's own warnings, not Qt's.
void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Copying the category name into a QByteArray makes the comparisons below compare text rather
    // than pointers.
    const QByteArray category = context.category;
    // Messages of any other type or category are dropped and not passed on to the previous
    // handler, so Qt's own warnings never land in traces or warnings.
    if (type == QtDebugMsg && category == "default")
        traces << message;
    else if (type == QtWarningMsg && category == "lirandel.search")
        warnings << message;
}

// How the debug stream shows a plain term, then the line feed written after it.
QString traceOf(const QString &term)
{
    // The quotes and the space come from the debug stream, the line feed from the window's own
    // output. For example, "ng ang" is expected as the quoted term, a space and a line feed. Only
    // terms that need no escaping are passed here.
    return '"' + term + "\" \n";
}

// Expected as a second trace only in rows that set errorOne, the clean exit that left no
// SearchAnswer.txt.
const QString errorOneTrace = "error 1 \n";

// What the working folder holds besides data.txt when the search starts.
enum Layout { StaleResult, NoResult, ResultIsFolder, ResultIsFifo };

// Five lines carry a tone digit after the syllable; "no tone digit ang" and "ab0ang6" are never
// listed, not even for the empty term. "an1 安" matches "an" but not "ang".
const QByteArray sampleTable = "ang2 昂盎\n"
                               "bang1 帮邦\n"
                               "an1 安\n"
                               "no tone digit ang\n"
                               "ab0ang6\n"
                               "zhang3 长掌\n"
                               "nang2 囊\n";

// The result for "ang" on sampleTable: the four toned lines ending in ang, in table order, each
// with a line feed.
const QString angLines = u"ang2 昂盎\nbang1 帮邦\nzhang3 长掌\nnang2 囊\n"_s;

// Where QStatusBar draws its message: from 6 px on, up to the size grip or 12 px before the end.
int messageWidth(QStatusBar *statusBar)
{
    int right = statusBar->width() - 12;
    // The grip only counts while visible; a hidden grip leaves the 12 px margin in force.
    if (auto *grip = statusBar->findChild<QSizeGrip *>(); grip && grip->isVisible())
        right = grip->x();
    // Subtracting the 6 px start turns the right edge into a width: a 400 px bar without a visible
    // grip gives 400 - 12 - 6 = 382 px.
    return right - 6;
}

// Points this process's standard output at a pipe that is full or has no reader, until destroyed.
class BlockedOutput
{
public:
    // With full set, the pipe is stuffed so that further writes block; otherwise its read end is
    // closed so that writes fail with SIGPIPE. If any system call fails, ready stays false.
    explicit BlockedOutput(bool full)
    {
        // Flushed first so that text buffered earlier reaches the real output and not the pipe.
        std::fflush(stdout);
        // On failure ends and saved stay -1, so ready stays false and the destructor closes
        // nothing.
        if (::pipe(ends) != 0)
            return;
        if (full) {
            ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
            const QByteArray block(4096, 'x');
            // Each write of up to 4096 bytes that gets anything in continues the loop; it stops at
            // the first write that returns 0 or -1. Blocking mode is then restored so that the
            // filter's own writes wait for ever instead of failing.
            while (::write(ends[1], block.constData(), block.size()) > 0) {
            }
            ::fcntl(ends[1], F_SETFL, 0);
        } else {
            ::close(ends[0]);
            // -1 marks the read end as closed, so the destructor does not close it a second time.
            ends[0] = -1;
        }
        saved = ::dup(STDOUT_FILENO);
        // Both the copy and the redirection must succeed; if only dup works, saved is still
        // restored in the destructor.
        ready = saved >= 0 && ::dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO;
    }
    // stdout is put back before the pipe ends are closed, so descriptor 1 never points at a pipe
    // that is half gone.
    ~BlockedOutput()
    {
        if (saved >= 0) {
            ::dup2(saved, STDOUT_FILENO);
            ::close(saved);
        }
        // Closes the write end and, in the full case, the read end as well.
        for (int end : ends)
            if (end >= 0)
                ::close(end);
    }
    // Checked by the caller only after the destructor has run, since nothing may be written to
    // stdout while it is redirected.
    bool ready = false;

private:
    // ends[0] is the read end, ends[1] the write end; -1 means none.
    int ends[2] = {-1, -1};
    // The original stdout, duplicated, or -1 if it was never saved.
    int saved = -1;
};

}  // namespace

class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dialogAsksForTheRhyme();
    void searchesWithTheFilter_data();
    void searchesWithTheFilter();
    void twoSearchesInARow();
    void cancelRunsNothing();
    void termArrivesAsOneArgument_data();
    void termArrivesAsOneArgument();
    void failureIsShownNotAnOldResult_data();
    void failureIsShownNotAnOldResult();
    void filterInTheWorkingFolderNeverRuns();
    void searchesWhateverItsOwnOutput_data();
    void searchesWhateverItsOwnOutput();
    void waitsForAnotherWindowInTheFolder();
    void busyFolderRunsNothing();
    void folderThatCannotBeLockedIsSearchedAnyway();

private:
    // cancelRunsNothing passes std::nullopt and expects no new run; inspect, when given, is called
    // with the dialog while it is showing.
    bool search(const std::optional<QString> &term, const std::function<void(QInputDialog *)> &inspect = {})
    {
        return searchFromWindow(window.get(), term, inspect);
    }
    void useRealFilter();
    void useStandIn(const QByteArray &script);
    // Children are looked up by object name on each call.
    QPlainTextEdit *view() const { return window->findChild<QPlainTextEdit *>("ShowAnswer"); }
    QStatusBar *statusBar() const { return window->findChild<QStatusBar *>("statusBar"); }
    QString statusMessage() const { return statusBar()->currentMessage(); }
    // Native separators, as the tooltip's folder line is compared against this text.
    QString workingFolder() const { return QDir::toNativeSeparators(QDir::currentPath()); }

    // The test's working folder; its QTemporaryDir deletes it when reset, which cleanup does only
    // after leaving it.
    std::unique_ptr<QTemporaryDir> work;
    // Holds the script written by useStandIn; a second call replaces and deletes the first folder.
    std::unique_ptr<QTemporaryDir> standInFolder;
    // Created after the current folder has moved into work, so the window starts in that folder.
    std::unique_ptr<MainWindow> window;
    // Saved by init and put back by cleanup, together with PATH.
    QString previousFolder;
    QByteArray previousPath;
    QtMessageHandler previousHandler = nullptr;
};

// Order matters: the state is saved before it is changed, and the window is built only once the
// current folder is the fresh one.
void SearchTest::init()
{
    previousFolder = QDir::currentPath();
    previousPath = qgetenv("PATH");
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    QVERIFY(QDir::setCurrent(work->path()));
    window = std::make_unique<MainWindow>();
    window->show();
    traces.clear();
    warnings.clear();
    // Installed last, so nothing the window logs while being built and shown is captured.
    previousHandler = qInstallMessageHandler(captureMessages);
}

// The handler is restored first and the window destroyed before the folder changes back; work goes
// last, once it is no longer the current folder.
void SearchTest::cleanup()
{
    qInstallMessageHandler(previousHandler);
    window.reset();
    QDir::setCurrent(previousFolder);
    qputenv("PATH", previousPath);
    standInFolder.reset();
    work.reset();
}

void SearchTest::useRealFilter()
{
    // PATH then names only the folder of KESTRUN_PATH, so a lookup there finds the real filter and
    // nothing from the system folders.
    qputenv("PATH", QFile::encodeName(QFileInfo(KESTRUN_PATH).absolutePath()));
}

// The stand-in is the only Kestrun on PATH; its script runs in the working folder.
void SearchTest::useStandIn(const QByteArray &script)
{
    standInFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(standInFolder->isValid());
    // The script is written executable, under the name the window looks for.
    QVERIFY(writeFixture(standInFolder->filePath("Kestrun"), script, true));
    // The script's folder is the only entry on PATH.
    qputenv("PATH", QFile::encodeName(standInFolder->path()));
}

void SearchTest::dialogAsksForTheRhyme()
{
    useRealFilter();
    QString title, label, initialText;
    // Each start value differs from the one expected, so the comparisons below also prove that the
    // callback ran.
    QLineEdit::EchoMode echo = QLineEdit::Password;
    QWidget *parent = nullptr;
    bool modal = false;
    QVERIFY(search("ang", [&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        label = dialog->labelText();
        initialText = dialog->textValue();
        echo = dialog->textEchoMode();
        parent = dialog->parentWidget();
        modal = dialog->isModal();
    }));
    QCOMPARE(title, u"查找韵字"_s);
    QCOMPARE(label, u"请输入韵脚:"_s);
    QCOMPARE(initialText, QString());
    QCOMPARE(echo, QLineEdit::Normal);
    QCOMPARE(parent, window.get());
    QVERIFY(modal);
}

// Each row: the bytes written to data.txt, the term typed into the dialog and the text the view
// must show.
void SearchTest::searchesWithTheFilter_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ang") << sampleTable << "ang" << angLines;
    QTest::newRow("ok on an empty field lists every toned line") << sampleTable << ""
        << u"ang2 昂盎\nbang1 帮邦\nan1 安\nzhang3 长掌\nnang2 囊\n"_s;
    // Split at the blank, the term would be "ng", which the second line matches too.
    QTest::newRow("term with a blank is one argument") << QByteArray("ng ang2 x\nang2 昂\n") << "ng ang"
        << "ng ang2 x\n";
    // Carriage returns are dropped: the view shows plain line feeds.
    QTest::newRow("crlf table") << QByteArray("ang2 昂\r\nan1 安\r\nbang1 帮\r\n") << "ang"
        << u"ang2 昂\nbang1 帮\n"_s;
    QTest::newRow("no final line break") << QByteArray("an1 安\nang2 昂") << "ang" << u"ang2 昂\n"_s;
    QTest::newRow("nothing matches") << sampleTable << "iong" << "";
    // The table is decoded from GB18030, and only its ang line is listed.
    QTest::newRow("table saved as gb18030")
        << QByteArray(QStringEncoder("GB18030").encode(u"ang2 昂盎\r\nan1 安\r\n"_s)) << "ang"
        << u"ang2 昂盎\n"_s;
    // The lone byte 0xE9 is not valid UTF-8; only that line shows U+FFFD in its place, and the
    // other lines are still decoded as UTF-8.
    QTest::newRow("a latin-1 line leaves the utf-8 lines alone")
        << "ang2 昂盎\ncaf\xE9 ang1\n"_ba << "ang" << u"ang2 昂盎\ncaf\uFFFD ang1\n"_s;
    // 200000 characters of three UTF-8 bytes each, so this one line is 600005 bytes long.
    const QString longLine = "ang2 " + QString(200000, u'昂');
    QTest::newRow("very long line") << (longLine + "\nan1\n").toUtf8() << "ang" << longLine + '\n';
}

void SearchTest::searchesWithTheFilter()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, term);
    QFETCH(QString, shown);

    useRealFilter();
    QVERIFY(writeFixture("data.txt", table));
    QVERIFY(search(term));

    QCOMPARE(view()->toPlainText(), shown);
    QCOMPARE(view()->textCursor().position(), shown.size());  // after the text, as line by line leaves it
    QCOMPARE(statusMessage(), QString());
    QCOMPARE(statusBar()->toolTip(), QString());
    // A successful search leaves exactly one trace, its term, and no warning.
    QCOMPARE(traces, QStringList{traceOf(term)});
    QCOMPARE(warnings, QStringList());
}

void SearchTest::twoSearchesInARow()
{
    useRealFilter();
    QVERIFY(writeFixture("data.txt", sampleTable));
    QVERIFY(search("ang"));
    QCOMPARE(view()->toPlainText(), angLines);

    QString viewUnderDialog = "not asked";
    // The callback reads the view while the dialog is open: the first result must already be
    // cleared before the second term is asked for.
    QVERIFY(search("an", [&](QInputDialog *) { viewUnderDialog = view()->toPlainText(); }));
    QCOMPARE(viewUnderDialog, QString());
    QCOMPARE(view()->toPlainText(), u"an1 安\n"_s);
    // Traces pile up across both searches, one for each.
    QCOMPARE(traces, (QStringList{traceOf("ang"), traceOf("an")}));
}

void SearchTest::cancelRunsNothing()
{
    // The script records each run in runs.txt and exits with 66, so the first search leaves a
    // message in the status bar.
    useStandIn("#!/bin/sh\nprintf run >> runs.txt\nexit 66\n");
    QVERIFY(search("ang"));
    QVERIFY(!statusMessage().isEmpty());
    // Text typed by hand must be cleared by a cancelled search as well.
    view()->setPlainText("typed by hand");

    QString viewUnderDialog = "not asked";
    QVERIFY(search(std::nullopt, [&](QInputDialog *) { viewUnderDialog = view()->toPlainText(); }));
    QCOMPARE(viewUnderDialog, QString());
    QCOMPARE(view()->toPlainText(), QString());
    QCOMPARE(statusMessage(), QString());
    QCOMPARE(traces, QStringList{traceOf("ang")});
    QFile runs("runs.txt");
    QVERIFY(runs.open(QIODevice::ReadOnly));
    // A single "run" proves the cancelled search started nothing.
    QCOMPARE(runs.readAll(), "run");
}

void SearchTest::termArrivesAsOneArgument_data()
{
    QTest::addColumn<QString>("term");

    QTest::newRow("rhyme") << "ang";
    QTest::newRow("empty field") << "";
    QTest::newRow("blank inside") << "ng ang";
    QTest::newRow("blanks around") << " ang ";
    QTest::newRow("wildcards") << "*ng?";
    QTest::newRow("quotes and dollar") << "a\"n'g$HOME";
    QTest::newRow("chinese") << u"昂"_s;
}

void SearchTest::termArrivesAsOneArgument()
{
    QFETCH(QString, term);

    // The script writes the argument count, then each argument on a line of its own, and leaves an
    // empty SearchAnswer.txt so that the search succeeds.
    useStandIn("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > arguments.txt\n: > SearchAnswer.txt\n");
    QVERIFY(search(term));
    QFile arguments("arguments.txt");
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    // For example, "ng ang" must give "1\nng ang\n"; split at the blank it would give
    // "2\nng\nang\n". Wildcards, quotes and $HOME must arrive as typed.
    QCOMPARE(arguments.readAll(), "1\n" + term.toUtf8() + '\n');
    QCOMPARE(statusMessage(), QString());
    QCOMPARE(traces.size(), 1);
}

void SearchTest::failureIsShownNotAnOldResult_data()
{
    QTest::addColumn<QByteArray>("script");    // null: no Kestrun anywhere
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("summary");      // the status bar's message
    QTest::addColumn<QStringList>("details");  // lines of the tooltip after the summary; %1: the
                                               // working folder, %2: the stand-in's path, %3: any
                                               // text, which must not be empty
    QTest::addColumn<bool>("errorOne");

    const QString folder = u"工作文件夹：%1"_s;
    const QString program = u"程序：%2"_s;
    const QString someReason = u"原因：%3"_s;
    const QByteArray complaint = "echo 'Kestrun: cannot open data.txt: No such file or directory' >&2\n"
                                 "echo 'a second line' >&2\n";
    // A null script means the file is removed after useStandIn, so the only folder on PATH is
    // empty.
    QTest::newRow("filter not found") << QByteArray() << int(StaleResult)
        << u"找不到 Kestrun：请把它放在 Lirandel 旁边。"_s
        << QStringList{u"Lirandel 所在的文件夹和 PATH 中的文件夹里都没有可以运行的 Kestrun。"_s,
                       u"Lirandel 所在的文件夹：%3"_s} << false;
    // The shebang names an interpreter that does not exist, so the start itself fails.
    QTest::newRow("filter cannot start") << QByteArray("#!/nonexistent/interpreter\n") << int(StaleResult)
        << u"无法启动 Kestrun：请确认它是可以运行的程序。"_s << QStringList{program, someReason} << false;
    // The script kills itself with SIGSEGV, so the run does not end normally.
    QTest::newRow("filter crashes") << QByteArray("#!/bin/sh\nkill -SEGV $$\n") << int(StaleResult)
        << u"Kestrun 意外终止，没有结果：请重试。"_s << QStringList{folder, program, someReason} << false;
    QTest::newRow("started without a term, 64") << QByteArray("#!/bin/sh\nexit 64\n") << int(StaleResult)
        << u"Kestrun 没有收到韵脚：请确认它与 Lirandel 是同一版本。"_s
        << QStringList{program, u"状态：64"_s} << false;
    QTest::newRow("no data.txt in the working folder, 66") << QByteArray("#!/bin/sh\nexit 66\n")
        << int(StaleResult) << u"没有可读的 data.txt：请把韵表放进工作文件夹。"_s << QStringList{folder} << false;
    // The script writes two lines to stderr; only the first must follow the reason's label.
    QTest::newRow("the filter's own reason, its first line") << "#!/bin/sh\n" + complaint + "exit 66\n"
        << int(StaleResult) << u"没有可读的 data.txt：请把韵表放进工作文件夹。"_s
        << QStringList{folder, u"原因：Kestrun: cannot open data.txt: No such file or directory"_s} << false;
    QTest::newRow("result file cannot be created, 73") << QByteArray("#!/bin/sh\nexit 73\n") << int(StaleResult)
        << u"无法写入 SearchAnswer.txt：请检查工作文件夹的权限。"_s << QStringList{folder} << false;
    QTest::newRow("read or write failed, 74") << QByteArray("#!/bin/sh\nexit 74\n") << int(StaleResult)
        << u"读写韵表或结果时出错：请检查磁盘后重试。"_s << QStringList{folder} << false;
    QTest::newRow("other exit status") << QByteArray("#!/bin/sh\nexit 3\n") << int(StaleResult)
        << u"Kestrun 以状态 3 结束：请在工作文件夹中运行它看原因。"_s << QStringList{folder, program} << false;
    // The only row that expects errorOneTrace.
    QTest::newRow("result file missing after a clean exit") << QByteArray("#!/bin/sh\nexit 0\n") << int(NoResult)
        << u"Kestrun 没有留下 SearchAnswer.txt：请重试。"_s << QStringList{folder} << true;
    QTest::newRow("result file is a folder") << QByteArray("#!/bin/sh\nexit 0\n") << int(ResultIsFolder)
        << u"SearchAnswer.txt 不是普通文件：请删除它后重试。"_s
        << QStringList{folder, u"SearchAnswer.txt 是一个文件夹，Lirandel 不读它。"_s} << false;
    QTest::newRow("result file is a fifo, no hang") << QByteArray("#!/bin/sh\nexit 0\n") << int(ResultIsFifo)
        << u"SearchAnswer.txt 不是普通文件：请删除它后重试。"_s
        << QStringList{folder, u"SearchAnswer.txt 是一个命名管道，Lirandel 不读它。"_s} << false;
}

void SearchTest::failureIsShownNotAnOldResult()
{
    QFETCH(QByteArray, script);
    QFETCH(int, layout);
    QFETCH(QString, summary);
    QFETCH(QStringList, details);
    QFETCH(bool, errorOne);

    useStandIn(script);
    // Removing the script after useStandIn leaves PATH pointing at an empty folder.
    if (script.isNull())
        QVERIFY(QFile::remove(standInFolder->filePath("Kestrun")));
    if (layout == StaleResult)
        QVERIFY(writeFixture("SearchAnswer.txt", "ang2 from an earlier search\r\n"));
    else if (layout == ResultIsFolder)
        QVERIFY(QDir().mkdir("SearchAnswer.txt"));
    else if (layout == ResultIsFifo)
        QCOMPARE(::mkfifo("SearchAnswer.txt", 0600), 0);
    QVERIFY(writeFixture("data.txt", sampleTable));

    QVERIFY(search("ang"));
    QCOMPARE(view()->toPlainText(), QString());
    QCOMPARE(statusMessage(), summary);

    // The whole story is in the tooltip and the debug output, line for line.
    const QString standIn = QDir::toNativeSeparators(standInFolder->filePath("Kestrun"));
    // The tooltip's first line is the summary, and each further line must match one entry of
    // details.
    const QStringList toolTip = statusBar()->toolTip().split(u'\n');
    QCOMPARE(toolTip.value(0), summary);
    QCOMPARE(toolTip.size(), details.size() + 1);
    for (qsizetype i = 0; i < details.size(); ++i) {
        QString expected = details.at(i);
        // %1 and %2 are filled in here; %3 is left in place so that indexOf can find it.
        expected.replace("%1", workingFolder()).replace("%2", standIn);
        // Where %3 stands, only the text before it must match exactly. For example, the reason
        // line's prefix before %3 is three characters, so the line must begin with them and be at
        // least four long.
        const qsizetype anyText = expected.indexOf("%3");
        if (anyText < 0) {
            QCOMPARE(toolTip.at(i + 1), expected);
        } else {
            QVERIFY2(toolTip.at(i + 1).startsWith(expected.left(anyText)), qPrintable(toolTip.at(i + 1)));
            QVERIFY2(toolTip.at(i + 1).size() > anyText, "a reason follows");
        }
    }
    // The whole tooltip must be logged as one single warning.
    QCOMPARE(warnings, QStringList{statusBar()->toolTip()});
    QStringList expectedTraces{traceOf("ang")};
    if (errorOne)
        expectedTraces << errorOneTrace;
    QCOMPARE(traces, expectedTraces);

    // The sentence fits the status bar of the window at its first size, in the default font.
    QCOMPARE(window->width(), 536);
    // Measured in the status bar's own font against the room messageWidth computes.
    const int needed = QFontMetrics(statusBar()->font()).horizontalAdvance(summary);
    QVERIFY2(needed <= messageWidth(statusBar()),
             qPrintable(QString("%1 px needed, %2 px there").arg(needed).arg(messageWidth(statusBar()))));

    // The next search clears the message.
    QVERIFY(writeFixture(standInFolder->filePath("Kestrun"), "#!/bin/sh\n: > SearchAnswer.txt\n", true));
    // A folder or fifo left in place would spoil the next search; rmdir handles the folder, and
    // remove is tried only when rmdir fails.
    if (layout == ResultIsFolder || layout == ResultIsFifo)
        QVERIFY(QDir().rmdir("SearchAnswer.txt") || QFile::remove("SearchAnswer.txt"));
    QVERIFY(search("an"));
    QCOMPARE(statusMessage(), QString());
    QCOMPARE(statusBar()->toolTip(), QString());
}

void SearchTest::filterInTheWorkingFolderNeverRuns()
{
    const QByteArray planted = "#!/bin/sh\nprintf planted > planted.txt\n: > SearchAnswer.txt\n";
    // The same script sits in the working folder and in its bin folder; planted.txt appears if
    // either one ever runs.
    QVERIFY(writeFixture("Kestrun", planted, true));
    QVERIFY(QDir().mkdir("bin"));
    QVERIFY(writeFixture("bin/Kestrun", planted, true));
    QVERIFY(writeFixture("data.txt", sampleTable));
    // ".", the relative "bin" and the empty entries all point into the working folder; empty
    // entries name the current folder for a shell.
    qputenv("PATH", ".:bin::");

    QVERIFY(search("ang"));
    QVERIFY(!QFile::exists("planted.txt"));
    // With every PATH entry refused, the search must report that no Kestrun was found.
    QCOMPARE(statusMessage(), u"找不到 Kestrun：请把它放在 Lirandel 旁边。"_s);
}

void SearchTest::searchesWhateverItsOwnOutput_data()
{
    QTest::addColumn<bool>("full");

    // Handed on to the filter, a full pipe blocks its echo for ever, and one without a
    // reader kills it with SIGPIPE.
    QTest::newRow("stdout a full pipe") << true;
    QTest::newRow("stdout a pipe nobody reads any more") << false;
}

void SearchTest::searchesWhateverItsOwnOutput()
{
    QFETCH(bool, full);

    useRealFilter();
    QVERIFY(writeFixture("data.txt", sampleTable));
    bool ready = false;
    bool searched = false;
    QString first, second, message;
    {
        BlockedOutput output(full);
        // Results are kept in locals and compared only after output's destructor has restored
        // stdout, since a failing check would write to the blocked pipe.
        ready = output.ready;
        // A filter blocked on the pipe would hold the window for ever: end the test instead.
        ::alarm(60);
        // Nothing may print on this process's stdout until the output is back: checks come after.
        if (ready) {
            searched = search("ang");
            first = view()->toPlainText();
            // search("an") stands first, so the second search runs even when the first failed.
            searched = search("an") && searched;
            second = view()->toPlainText();
            message = statusMessage();
        }
        ::alarm(0);
    }
    // ready is checked only here, once stdout is back.
    QVERIFY(ready);
    QVERIFY(searched);
    QCOMPARE(first, angLines);
    QCOMPARE(second, u"an1 安\n"_s);
    QCOMPARE(message, QString());
}

void SearchTest::waitsForAnotherWindowInTheFolder()
{
    useRealFilter();
    QVERIFY(writeFixture("data.txt", sampleTable));
    FolderLock other;
    // Another lock holder now occupies the working folder, as a second window would.
    QCOMPARE(other.tryLock(QDir::currentPath()), FolderLock::Outcome::Locked);
    // The unlock fires only if events are processed while the search waits for the lock.
    QTimer::singleShot(500, this, [&] { other.unlock(); });

    QElapsedTimer waited;
    waited.start();
    QVERIFY(search("ang"));
    // 450 rather than 500 ms leaves room for timer slack.
    QVERIFY2(waited.elapsed() >= 450, qPrintable(QString("searched after %1 ms").arg(waited.elapsed())));
    QCOMPARE(view()->toPlainText(), angLines);
    QCOMPARE(statusMessage(), QString());
}

void SearchTest::busyFolderRunsNothing()
{
    // The script records each run in runs.txt, so a missing file proves it never started.
    useStandIn("#!/bin/sh\nprintf run >> runs.txt\n: > SearchAnswer.txt\n");
    QVERIFY(writeFixture("data.txt", sampleTable));
    FolderLock other;
    QCOMPARE(other.tryLock(QDir::currentPath()), FolderLock::Outcome::Locked);

    QElapsedTimer waited;
    waited.start();
    QVERIFY(search("ang"));
    // 9500 ms leaves room for slack on the 10-second wait the tooltip names.
    QVERIFY2(waited.elapsed() >= 9500, qPrintable(QString("gave up after %1 ms").arg(waited.elapsed())));
    QVERIFY(!QFile::exists("runs.txt"));
    QCOMPARE(statusMessage(), u"另一个窗口正在这个文件夹里查找：请稍后再试。"_s);
    QCOMPARE(statusBar()->toolTip(),
             u"另一个窗口正在这个文件夹里查找：请稍后再试。\n工作文件夹：%1\n"
             "等了 10 秒，这个文件夹仍被另一个 Lirandel 占用，所以没有运行 Kestrun。"_s.arg(workingFolder()));
    QCOMPARE(view()->toPlainText(), QString());

    // Once the other window is done, the next search runs.
    other.unlock();
    QVERIFY(search("ang"));
    QCOMPARE(statusMessage(), QString());
    QFile runs("runs.txt");
    QVERIFY(runs.open(QIODevice::ReadOnly));
    // After the unlock the script ran exactly once.
    QCOMPARE(runs.readAll(), "run");
}

void SearchTest::folderThatCannotBeLockedIsSearchedAnyway()
{
    // The lock only keeps other windows out: a folder that cannot be opened for it (here one
    // deleted under the window) is searched all the same, and the filter says what it finds.
    useStandIn("#!/bin/sh\necho 'Kestrun: cannot open data.txt: No such file or directory' >&2\nexit 66\n");
    // The folder is deleted while it is still the current one, so the lock cannot be taken.
    const QString gone = QDir::currentPath();
    QVERIFY(QDir(gone).removeRecursively());

    QVERIFY(search("ang"));
    QCOMPARE(statusMessage(), u"没有可读的 data.txt：请把韵表放进工作文件夹。"_s);
    // Two warnings in order: the failed lock, then the tooltip of the failed search.
    QCOMPARE(warnings.size(), 2);
    // The folder has no name any more: it is the current one, ".".
    const QString lockWarning = u"无法锁定工作文件夹 .（"_s;
    QVERIFY2(warnings.at(0).startsWith(lockWarning), qPrintable(warnings.at(0)));
    // Longer than the fixed text before and after it, so some reason from the system sits in
    // between.
    QVERIFY2(warnings.at(0).size() > lockWarning.size() + QString(u"）：不加锁继续查找。"_s).size(),
             "the system's reason is given");
    QCOMPARE(warnings.at(1), statusBar()->toolTip());
    // The folder line of the tooltip shows "." since the folder has no path any more.
    QCOMPARE(statusBar()->toolTip().split(u'\n').value(1), u"工作文件夹：."_s);
}

// Builds the application object and runs each slot, with init before and cleanup after every test.
QTEST_MAIN(SearchTest)
#include "search_test.moc"
