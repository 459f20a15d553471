// Two windows in one folder, as two clicks on the menu entry start them: two processes
// that search at the same moment, many rounds each, and each shows exactly its own lines.
// This program is both the test and, started with --search, one of the two windows.

#include "mainwindow.h"
#include "testfiles.h"
#include "windowsearch.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int rounds = 40;

const QByteArray sampleTable = "ang2 昂盎\n"
                               "ong1 嗡\n"
                               "bang1 帮邦\n"
                               "hong2 红洪\n"
                               "zhang3 长掌\n"
                               "zhong1 中钟\n";

const QMap<QString, QString> expectedLines = {
    {"ang", u"ang2 昂盎\nbang1 帮邦\nzhang3 长掌\n"_s},
    {"ong", u"ong1 嗡\nhong2 红洪\nzhong1 中钟\n"_s},
};

// One window in the current folder: searches for the term round after round and checks
// each result. Its exit status is the number of rounds that went wrong.
int searchRounds(const QString &term)
{
    MainWindow window;
    window.show();
    int wrong = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool asked = searchFromWindow(&window, term);
        const QString shown = window.findChild<QPlainTextEdit *>("ShowAnswer")->toPlainText();
        const QString message = window.findChild<QStatusBar *>("statusBar")->currentMessage();
        if (!asked || shown != expectedLines.value(term) || !message.isEmpty()) {
            ++wrong;
            std::fprintf(stderr, "round %d of %s showed \"%s\" (%s)\n", round, qPrintable(term),
                         qPrintable(shown), qPrintable(message));
        }
    }
    return wrong;
}

}  // namespace

class TwoWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void eachWindowShowsItsOwnResult();
};

void TwoWindowsTest::eachWindowShowsItsOwnResult()
{
    QTemporaryDir work;
    QTemporaryDir standIn;
    QVERIFY(work.isValid() && standIn.isValid());
    QVERIFY(writeFixture(work.filePath("data.txt"), sampleTable));
    // The real filter, then a pause before the window reads: time for the other window's
    // filter to overwrite the result, were nothing to keep it out.
    QVERIFY(writeFixture(standIn.filePath("Kestrun"),
                         "#!/bin/sh\n'" KESTRUN_PATH "' \"$@\"\nstatus=$?\nsleep 0.02\nexit $status\n", true));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH", standIn.path() + ":/usr/bin:/bin");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess windows[2];
    const QString terms[2] = {"ang", "ong"};
    for (int i = 0; i < 2; ++i) {
        windows[i].setWorkingDirectory(work.path());
        windows[i].setProcessEnvironment(environment);
        windows[i].setProcessChannelMode(QProcess::SeparateChannels);
        windows[i].start(QCoreApplication::applicationFilePath(), {"--search", terms[i]});
    }
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(windows[i].waitForFinished(120000), qPrintable(terms[i] + " did not finish"));
        const QByteArray complaints = windows[i].readAllStandardError();
        QCOMPARE(windows[i].exitStatus(), QProcess::NormalExit);
        QVERIFY2(windows[i].exitCode() == 0,
                 qPrintable(QString("%1 rounds of %2 wrong:\n%3")
                                .arg(windows[i].exitCode())
                                .arg(terms[i], QString::fromUtf8(complaints))));
    }
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--search") == 0)
        return searchRounds(QString::fromLocal8Bit(argv[2]));
    TwoWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "two_windows_test.moc"
