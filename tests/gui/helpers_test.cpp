// The search's helpers on their own: where the filter is looked for, how the result file
// is opened and becomes the view's text, and the folder lock.

#include "filterlocation.h"
#include "folderlock.h"
#include "resultfile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// Qt needs these declarations before QTest::addColumn and QFETCH can carry ResultFile::State and
// FileType as column types. Without them, the data tables below do not compile.
Q_DECLARE_METATYPE(ResultFile::State)
Q_DECLARE_METATYPE(FileType)

class HelpersTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls init before each test function, and again before each data row. Every row therefore
    // gets its own empty root folder.
    void init();
    void cleanup();
    void findsTheFilter_data();
    void findsTheFilter();
    void readsTheResultFile_data();
    void readsTheResultFile();
    void readsOnlyARegularFile_data();
    void readsOnlyARegularFile();
    void readsNoMoreThanTheSizeAtOpening();
    void folderLockIsExclusive();
    void folderLockOnAMissingFolder();

private:
    // Held through a pointer so that cleanup can destroy it, which removes the folder and
    // everything the row wrote into it.
    std::unique_ptr<QTemporaryDir> root;
    // Saved because findsTheFilter makes the "work" folder below root the current one.
    QString previousFolder;
};

void HelpersTest::init()
{
    root = std::make_unique<QTemporaryDir>();
    QVERIFY(root->isValid());
    // Saved before any row changes the current folder, so that cleanup can put it back.
    previousFolder = QDir::currentPath();
}

void HelpersTest::cleanup()
{
    // The previous folder must be current again before the temporary root is deleted. Otherwise
    // the process would be left inside a removed folder.
    QDir::setCurrent(previousFolder);
    root.reset();
}

void HelpersTest::findsTheFilter_data()
{
    // Folders are named relative to a fresh root; "@name" in the PATH value stands for the
    // absolute folder, a bare name stays relative. The current folder is "work".
    QTest::addColumn<QStringList>("holders");        // folders with an executable Kestrun
    // Rows in holders get their Kestrun written with the executable flag. Rows in notExecutable
    // get the same script without it.
    QTest::addColumn<QStringList>("notExecutable");  // folders with a Kestrun that cannot run
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("searchPath");
    QTest::addColumn<QString>("expected");           // the folder found, empty for none

    // In this row every folder, including "work" and "work/sub", holds a runnable Kestrun. The
    // expected "program" shows that the program folder wins over the first PATH folder.
    const QStringList everywhere{"program", "first", "second", "work", "work/sub"};
    QTest::newRow("program folder before PATH")
        << everywhere << QStringList() << "@program" << "@first:@second" << "program";
    QTest::newRow("PATH when the program folder lacks it")
        << QStringList{"second"} << QStringList() << "@program" << "@first:@second" << "second";
    QTest::newRow("PATH folders in their order")
        << QStringList{"first", "second"} << QStringList() << "@program" << "@second:@first" << "second";
    // The program folder and "first" hold a Kestrun that cannot run. The search passes over both
    // and settles on "second", the next PATH entry.
    QTest::newRow("a file that cannot run is passed over")
        << QStringList{"second"} << QStringList{"program", "first"} << "@program" << "@first:@second"
        << "second";
    // Here "." would name "work", which does hold a runnable Kestrun. The empty expectation shows
    // that the current folder is still not searched.
    QTest::newRow("dot on PATH never searches the current folder")
        << QStringList{"work"} << QStringList() << "@program" << ".:@first" << "";
    // "sub" would resolve against the current folder to "work/sub", which holds Kestrun. The
    // result is still empty.
    QTest::newRow("relative PATH entry never searched")
        << QStringList{"work/sub"} << QStringList() << "@program" << "sub:@first" << "";
    QTest::newRow("empty PATH entries never search the current folder")
        << QStringList{"work"} << QStringList() << "@program" << "::" << "";
    QTest::newRow("empty program folder never searches the current folder")
        << QStringList{"work"} << QStringList() << "" << "" << "";
    QTest::newRow("nowhere") << QStringList() << QStringList() << "@program" << "@first" << "";
}

void HelpersTest::findsTheFilter()
{
    QFETCH(QStringList, holders);
    QFETCH(QStringList, notExecutable);
    QFETCH(QString, programFolder);
    QFETCH(QString, searchPath);
    QFETCH(QString, expected);

    // mkpath of "work/sub" also creates "work", which is why "work" is not listed on its own.
    QDir folders(root->path());
    for (const char *folder : {"program", "first", "second", "work/sub"})
        QVERIFY(folders.mkpath(folder));
    for (const QString &folder : holders)
        QVERIFY(writeFixture(folders.filePath(folder + "/Kestrun"), "#!/bin/sh\n", true));
    for (const QString &folder : notExecutable)
        QVERIFY(writeFixture(folders.filePath(folder + "/Kestrun"), "#!/bin/sh\n"));
    // With "work" current, any relative or empty entry that were searched would find its Kestrun
    // there.
    QVERIFY(QDir::setCurrent(folders.filePath("work")));

    const QString absolute = root->path() + '/';
    // replace edits the fetched copies in place, and each '@' becomes the root with a slash. For
    // example, "@first:@second" becomes "<root>/first:<root>/second". An empty program folder
    // stays empty.
    const QString found = findFilterIn(programFolder.replace('@', absolute), searchPath.replace('@', absolute));
    // An empty expectation must come back as a null QString. Otherwise the full path to that
    // folder's Kestrun is expected.
    QCOMPARE(found, expected.isEmpty() ? QString() : folders.filePath(expected + "/Kestrun"));
}

void HelpersTest::readsTheResultFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString chinese = u"ang2 昂盎\r\nbang1 帮邦\r\n"_s;
    // The GB18030 bytes of one line, used on their own to build tables that mix encodings line by
    // line.
    const QByteArray gb18030Line = QStringEncoder("GB18030").encode(u"bang1 帮邦"_s);
    QTest::newRow("crlf line ends") << QByteArray("ang2 a\r\nbang1 b\r\n") << "ang2 a\nbang1 b\n";
    QTest::newRow("lf line ends") << QByteArray("ang2 a\nbang1 b\n") << "ang2 a\nbang1 b\n";
    QTest::newRow("last line without a line break") << QByteArray("ang2 a\r\nbang1 b") << "ang2 a\nbang1 b\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nang2\r\n") << "\n\nang2\n";
    QTest::newRow("lone cr stays in its line") << QByteArray("a\rng2\r\n") << "a\rng2\n";
    // Only a CR directly before LF is dropped. In "ang2\r\r\n" the first CR survives into the
    // text.
    QTest::newRow("only the cr right before lf goes") << QByteArray("ang2\r\r\n") << "ang2\r\n";
    QTest::newRow("utf-8") << chinese.toUtf8() << u"ang2 昂盎\nbang1 帮邦\n"_s;
    QTest::newRow("utf-8 with byte-order mark") << "\xEF\xBB\xBF" + chinese.toUtf8() << u"ang2 昂盎\nbang1 帮邦\n"_s;
    QTest::newRow("gb18030 from a Chinese Windows table")
        << QByteArray(QStringEncoder("GB18030").encode(chinese)) << u"ang2 昂盎\nbang1 帮邦\n"_s;
    QTest::newRow("utf-16 with byte-order mark")
        << QByteArray(QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom).encode(chinese))
        << u"ang2 昂盎\nbang1 帮邦\n"_s;
    // Decoded as a whole, the one Latin-1 line turned every UTF-8 line into GB18030 mojibake.
    QTest::newRow("utf-8 lines and a latin-1 line")
        << QByteArray("ang2 \xE6\x98\x82\xE7\x9B\x8E\r\ncaf\xE9\r\nbang1 \xE5\xB8\xAE\r\n")
        << u"ang2 昂盎\ncaf\uFFFD\nbang1 帮\n"_s;
    // A last line with no line break is still decoded on its own and gains a trailing newline.
    QTest::newRow("latin-1 last line without a line break")
        << QByteArray("ang2 \xE6\x98\x82\r\ncaf\xE9") << u"ang2 昂\ncaf\uFFFD\n"_s;
    QTest::newRow("a gb18030 line among utf-8 lines")
        << "ang2 昂盎\r\n"_ba + gb18030Line + "\r\nan1 安\r\n"_ba << u"ang2 昂盎\nbang1 帮邦\nan1 安\n"_s;
    // With a UTF-8 byte-order mark at the start, the GB18030 line is decoded as UTF-8 too. Its two
    // characters come out as four replacement characters.
    QTest::newRow("byte-order mark decides for the whole file")
        << "\xEF\xBB\xBF" "ang2 \xE6\x98\x82\r\n"_ba + gb18030Line + "\r\n"_ba
        << u"ang2 昂\nbang1 \uFFFD\uFFFD\uFFFD\uFFFD\n"_s;
    // Only a mark at the very start of the file is a byte-order mark. The same bytes opening a
    // later line stay in the text as U+FEFF.
    QTest::newRow("a line starting with a zero-width no-break space keeps it")
        << "ang2 a\r\ncaf\xE9\r\n\xEF\xBB\xBFx1\r\n"_ba << u"ang2 a\ncaf\uFFFD\n\uFEFFx1\n"_s;
    // 300000 characters in one line, so the read must not cut or split a long line.
    const QString longLine = "ang2 " + QString(300000, u'昂');
    QTest::newRow("very long line") << (longLine + "\r\n").toUtf8() << longLine + '\n';
}

void HelpersTest::readsTheResultFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    const QString path = root->filePath("SearchAnswer.txt");
    QVERIFY(writeFixture(path, bytes));
    // The fixture is written first, then read back through the same path the application uses.
    const ResultFile result = readResultFile(path);
    QCOMPARE(result.status, ResultFile::State::Read);
    QCOMPARE(result.text, text);
}

void HelpersTest::readsOnlyARegularFile_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<ResultFile::State>("status");
    QTest::addColumn<FileType>("type");

    // A missing file reports Missing, with the type left as Regular.
    QTest::newRow("missing") << "missing" << ResultFile::State::Missing << FileType::Regular;
    QTest::newRow("a folder") << "folder" << ResultFile::State::NotRegular << FileType::Directory;
    // Opening a FIFO for reading blocks until a writer appears. The row passes only if the open
    // does not wait.
    QTest::newRow("a fifo, opened without blocking") << "fifo" << ResultFile::State::NotRegular << FileType::Pipe;
    QTest::newRow("a link to the table") << "link to table" << ResultFile::State::NotRegular
                                         << FileType::SymbolicLink;
    // A link is reported as a link and not followed, so /dev/zero is never read.
    QTest::newRow("a link to /dev/zero, never read without end") << "link to zero" << ResultFile::State::NotRegular
                                                                 << FileType::SymbolicLink;
    QTest::newRow("a dangling link") << "dangling link" << ResultFile::State::NotRegular << FileType::SymbolicLink;
    // A path whose parent is a regular file cannot be opened at all. It reports Unreadable, not
    // NotRegular.
    QTest::newRow("a file where its folder should be") << "file as folder" << ResultFile::State::Unreadable
                                                       << FileType::Regular;
}

void HelpersTest::readsOnlyARegularFile()
{
    QFETCH(QString, layout);
    QFETCH(ResultFile::State, status);
    QFETCH(FileType, type);

    QDir folder(root->path());
    QString path = folder.filePath("SearchAnswer.txt");
    // data.txt is both the target of the links and the regular file that stands in as a folder.
    QVERIFY(writeFixture(folder.filePath("data.txt"), "ang2 昂\n"));
    if (layout == "folder")
        QVERIFY(folder.mkdir("SearchAnswer.txt"));
    else if (layout == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (layout == "link to table")
        QVERIFY(QFile::link("data.txt", path));
    else if (layout == "link to zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (layout == "dangling link")
        QVERIFY(QFile::link("nowhere.txt", path));
    else if (layout == "file as folder")
        path = folder.filePath("data.txt/SearchAnswer.txt");

    const ResultFile result = readResultFile(path);
    QCOMPARE(result.status, status);
    QCOMPARE(result.type, type);
    // No text is returned in any of these cases. A reason is only checked for Unreadable.
    QCOMPARE(result.text, QString());
    if (status == ResultFile::State::Unreadable)
        QVERIFY2(!result.reason.isEmpty(), "the system's reason is passed on");
}

void HelpersTest::readsNoMoreThanTheSizeAtOpening()
{
    // A kernel file says it is empty and yet yields text: only the size at opening counts.
    const QString status = "/proc/self/status";
    // Some systems have no /proc, so the test is skipped there.
    if (!QFile::exists(status))
        QSKIP("no /proc on this system");
    const ResultFile result = readResultFile(status);
    QCOMPARE(result.status, ResultFile::State::Read);
    // The reported size at opening is zero, so nothing is read even though the file yields text.
    QCOMPARE(result.text, QString());

    // And a file that grows after its opening is read as it was.
    const QString path = root->filePath("SearchAnswer.txt");
    QVERIFY(writeFixture(path, "ang2 a\r\n"));
    QFile opened;
    // The size is recorded by openRegularFile itself, before the append below.
    const FileOpening opening = openRegularFile(opened, path);
    QCOMPARE(opening.result, FileOpening::Result::Opened);
    QFile appender(path);
    QVERIFY(appender.open(QIODevice::Append));
    QCOMPARE(appender.write("bang1 b\r\n"), 9);
    appender.close();
    // "ang2 a\r\n" is 8 bytes. The 9 bytes appended after opening do not change the recorded size.
    QCOMPARE(opening.size, 8);
}

void HelpersTest::folderLockIsExclusive()
{
    FolderLock first;
    FolderLock second;
    // The second lock is taken on a separate object over the same folder, which models a second
    // search.
    QCOMPARE(first.tryLock(root->path()), FolderLock::Outcome::Locked);
    QVERIFY(first.isLocked());
    QCOMPARE(second.tryLock(root->path()), FolderLock::Outcome::Busy);
    QVERIFY(!second.isLocked());
    // Asking again while already holding the lock reports Locked, not Busy.
    QCOMPARE(first.tryLock(root->path()), FolderLock::Outcome::Locked);  // held already
    first.unlock();
    // Once the first lock is released, the other object can take it.
    QCOMPARE(second.tryLock(root->path()), FolderLock::Outcome::Locked);
    // Nothing appears beside the user's table.
    QCOMPARE(QDir(root->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void HelpersTest::folderLockOnAMissingFolder()
{
    FolderLock lock;
    // "gone" was never created, so locking it fails and does not wait.
    QCOMPARE(lock.tryLock(root->filePath("gone")), FolderLock::Outcome::Failed);
    // The system's reason for the failure must reach the caller as text.
    QVERIFY2(!lock.reason().isEmpty(), "the system's reason is passed on");
    QVERIFY(!lock.isLocked());
}

// Runs the tests with a core application, without a GUI. The moc include is required because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(HelpersTest)
#include "helpers_test.moc"
