// Times the rhyme book window offscreen on a lexicon (the shipped one by default):
// - from one keystroke to the painted answer, for inputs of 1 to 4 characters taken from the
//   lexicon, in every scheme; the last character is typed (an input method's commit for a Han
//   character), the window answers and the event loop paints what changed (the answer, the
//   field, the status bar), as it does for a user; the peer is the engine's query alone for
//   the same input as the window asks it (the best YunshuWindow::WordsShownPerReading words of
//   each reading, and the count of all), measured in the same run;
// - from the start of a process to a painted, usable window, and to the painted answer for an
//   input given at start (once the lexicon is loaded), over a few runs of this program started
//   again with --start-up;
// - pressing the show-all row of a one-character input's answer, to the answer with every
//   word painted; the peer is the engine's query without a limit;
// - a keystroke after 28,000 distinct characters the lexicon does not hold (a pasted page): the
//   window must refuse it as fast as any answer; the peer is the engine's query alone again;
// - from closing the window to the end of its loader, while a large words file is read as text;
// - in the 格律检查 pane, from a keystroke in 杜甫《登高》 (each character in turn typed over
//   itself) to its marks painted; the peer is the checker alone on the same text, one checker
//   kept from check to check as the pane keeps one. And choosing a fault, to its suggestions
//   shown (the pane finds them then, not at each keystroke).
// Usage: yunshu-bench [--pane] [LEXICON]   (QT_QPA_PLATFORM=offscreen); --pane: the pane's rows only

#include "answermodel.h"
#include "answerview.h"
#include "checkpane.h"
#include "poemeditor.h"
#include "poemmarks.h"
#include "statistics.h"
#include "typing.h"
#include "yunshuwindow.h"

#include "rhymes/lexicon.h"
#include "rhymes/query.h"
#include "rhymes/scheme.h"
#include "verse/check.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace {

constexpr int InputsPerLength = 40;
constexpr int StartUpRuns = 11;
constexpr int UnknownCharacters = 28000;
constexpr int UnknownRuns = 21;
constexpr int PaneKeystrokeRounds = 3;  // over the 56 characters of the poem
constexpr int FaultChoiceRuns = 21;

// Inputs spread evenly over the lexicon's entries of each length, the same on every run.
QStringList chooseInputs(const rhymes::Lexicon &lexicon)
{
    std::map<int, std::vector<const rhymes::Entry *>> byLength;
    for (const rhymes::Entry &entry : lexicon.entries())
        if (entry.syllables.size() >= 1 && entry.syllables.size() <= 4)
            byLength[static_cast<int>(entry.syllables.size())].push_back(&entry);
    QStringList inputs;
    for (auto &[length, entries] : byLength) {
        const std::size_t step = std::max<std::size_t>(1, entries.size() / InputsPerLength);
        for (std::size_t i = step / 2; i < entries.size() && inputs.size() < InputsPerLength * length; i += step)
            inputs << QString::fromStdString(entries[i]->text);
    }
    return inputs;
}

// Until the answer is painted: the event loop repaints every changed part of the window in one
// pass, the answer's viewport among them. A second without it is a fault of the window.
class PaintWait : public QObject
{
public:
    explicit PaintWait(QWidget *answer) { answer->installEventFilter(this); }
    void wait()
    {
        QElapsedTimer waited;
        waited.start();
        while (!painted && waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (!painted)
            std::fprintf(stderr, "yunshu-bench: the answer was not painted within a second\n");
        painted = false;
    }
    void forget() { painted = false; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }

private:
    bool painted = false;
};

// What the last input left to do done and painted, before the next keystroke is timed.
void settle(QWidget &window, PaintWait &painted)
{
    QApplication::processEvents();
    window.repaint();
    QApplication::processEvents();
    painted.forget();
}

struct Timings
{
    std::vector<double> window;
    std::vector<double> query;
};

void printRow(const char *label, const Timings &timings)
{
    const double windowMedian = median(timings.window);
    const double queryMedian = median(timings.query);
    std::printf("%-14s %5zu  %8.2f %8.2f %8.2f   %8.3f %8.3f   %6.1f\n", label, timings.window.size(), windowMedian,
                percentile(timings.window, 0.95), *std::max_element(timings.window.begin(), timings.window.end()),
                queryMedian, percentile(timings.query, 0.95), queryMedian > 0 ? windowMedian / queryMedian : 0.0);
}

int keystrokes(const QString &lexiconPath)
{
    auto loaded = rhymes::Lexicon::load(lexiconPath.toStdString());
    if (auto *error = std::get_if<rhymes::LexiconError>(&loaded)) {
        std::fprintf(stderr, "yunshu-bench: %s: %s (line %d)\n", error->file.c_str(), error->reason.c_str(), error->line);
        return 1;
    }
    const auto &lexicon = std::get<rhymes::Lexicon>(loaded);
    const QStringList inputs = chooseInputs(lexicon);
    // The window reads the rhyme books beside the lexicon; the engine's timing does the same.
    auto books = rhymes::loadRhymeBooks(lexiconPath.toStdString());
    const rhymes::RhymeBooks noBooks;
    const rhymes::RhymeBooks &rhymeBooks = std::holds_alternative<rhymes::RhymeBooks>(books)
        ? std::get<rhymes::RhymeBooks>(books) : noBooks;

    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow window(lexiconPath, &settings);
    bool lexiconReady = false;
    QObject::connect(&window, &YunshuWindow::lexiconReady, [&] { lexiconReady = true; });
    window.resize(820, 600);
    window.show();
    while (!lexiconReady)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto *field = window.findChild<QLineEdit *>();
    auto *scheme = window.findChild<QComboBox *>("scheme");
    bool answered = false;
    QObject::connect(&window, &YunshuWindow::answerShown, [&] { answered = true; });
    auto *view = window.findChild<AnswerView *>("answer");
    PaintWait painted(view->viewport());

    std::printf("keystroke to painted answer, %lld inputs a scheme (ms)\n", static_cast<long long>(inputs.size()));
    std::printf("%-14s %5s  %8s %8s %8s   %8s %8s   %6s\n", "scheme/length", "n", "median", "p95", "max",
                "query", "q p95", "ratio");
    Timings all;
    std::map<int, Timings> byLength;
    for (int schemeIndex = 0; schemeIndex < scheme->count(); ++schemeIndex) {
        scheme->setCurrentIndex(schemeIndex);
        rhymes::Query query;
        query.scheme = rhymes::allSchemes()[static_cast<std::size_t>(schemeIndex)];
        query.limit = YunshuWindow::WordsShownPerReading;
        Timings timings;
        for (const QString &input : inputs) {
            // The input but its last character answered and painted first, each step of it done.
            const QList<uint> characters = input.toUcs4();
            const QString allButLast = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.data()),
                                                         characters.size() - 1);
            answered = field->text() == allButLast;
            field->clear();
            typeText(field, allButLast);
            while (!answered)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle(window, painted);
            const QString last = QString::fromUcs4(reinterpret_cast<const char32_t *>(&characters.last()), 1);

            answered = false;
            QElapsedTimer timer;
            timer.start();
            typeText(field, last);
            while (!answered)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            painted.wait();
            const double milliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;

            timer.restart();
            const rhymes::Answer answer = rhymes::answer(lexicon, rhymeBooks, input.toStdString(), query);
            const double queryMilliseconds = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            for (Timings *into : {&timings, &all, &byLength[static_cast<int>(characters.size())]}) {
                into->window.push_back(milliseconds);
                into->query.push_back(queryMilliseconds);
            }
        }
        const std::string_view name = rhymes::schemeId(query.scheme);
        printRow(std::string(name).c_str(), timings);
    }
    for (const auto &[length, timings] : byLength)
        printRow(QStringLiteral("%1 character%2").arg(length).arg(length == 1 ? "" : "s").toUtf8().constData(), timings);
    printRow("all", all);
    std::printf("targets: median <= 16 ms, p95 <= 8 ms (%s); ratio = window median / query median\n\n",
                percentile(all.window, 0.95) <= 8 ? "PASS" : "MISS");

    // The rest of a large answer, asked for: the show-all row of a one-character input pressed,
    // to the painted answer with every word; the peer is the engine's query without a limit.
    auto *model = qobject_cast<AnswerModel *>(view->model());
    Timings showAll;
    for (int schemeIndex = 0; schemeIndex < scheme->count(); ++schemeIndex) {
        scheme->setCurrentIndex(schemeIndex);
        rhymes::Query query;
        query.scheme = rhymes::allSchemes()[static_cast<std::size_t>(schemeIndex)];
        for (const QString &input : inputs) {
            if (input.toUcs4().size() != 1)
                continue;
            field->clear();
            answered = false;
            typeText(field, input);
            while (!answered)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle(window, painted);
            int row = 0;
            while (row < model->rowCount() && model->kind(row) != AnswerModel::RowKind::ShowAll)
                ++row;
            if (row == model->rowCount())
                continue;
            answered = false;
            QElapsedTimer timer;
            timer.start();
            view->pressShowAll(row);
            while (!answered)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            painted.wait();
            showAll.window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            const rhymes::Answer answer = rhymes::answer(lexicon, rhymeBooks, input.toStdString(), query);
            showAll.query.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::printf("show-all row pressed on a one-character input, every scheme (ms)\n");
    if (!showAll.window.empty())
        printRow("show all", showAll);
    std::printf("no target; the query is without a limit\n\n");

    // Characters the lexicon does not read, each once, from the BMP (a line edit holds 32,767
    // UTF-16 units): CJK extension A and the unified block, then Yi and Hangul.
    QString unknown;
    char32_t character = 0x3400;
    const auto nextUnknown = [&] {
        while (lexicon.entriesOf(QString::fromUcs4(&character, 1).toStdString()).size() > 0)
            ++character;
        return character++;
    };
    for (int i = 0; i < UnknownCharacters; ++i) {
        const char32_t next = nextUnknown();
        unknown += QString::fromUcs4(&next, 1);
    }
    const char32_t extra = nextUnknown();
    scheme->setCurrentIndex(0);
    field->setText(unknown);
    Timings pasted;
    for (int run = 0; run < UnknownRuns; ++run) {
        settle(window, painted);
        answered = false;
        QElapsedTimer timer;
        timer.start();
        // The last character taken back, then another typed (the field may be full).
        if (run % 2 == 0)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            typeText(field, QString::fromUcs4(&extra, 1));
        while (!answered)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        painted.wait();
        pasted.window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const rhymes::Answer answer = rhymes::answer(lexicon, field->text().toStdString(), rhymes::Query());
        pasted.query.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("keystroke after a paste of %d distinct unknown characters, %lld kept by the field (ms)\n",
                UnknownCharacters, static_cast<long long>(field->text().size()));
    printRow("unknown input", pasted);
    std::printf("target: max <= 50 ms\n\n");
    return 0;
}

int paneKeystrokes(const QString &lexiconPath)
{
    auto loaded = rhymes::Lexicon::load(lexiconPath.toStdString());
    auto books = rhymes::loadRhymeBooks(lexiconPath.toStdString());
    if (!std::holds_alternative<rhymes::Lexicon>(loaded) || !std::holds_alternative<rhymes::RhymeBooks>(books)) {
        std::fprintf(stderr, "yunshu-bench: cannot read %s or the books beside it\n", qPrintable(lexiconPath));
        return 1;
    }
    const auto &lexicon = std::get<rhymes::Lexicon>(loaded);
    const auto &rhymeBooks = std::get<rhymes::RhymeBooks>(books);
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    CheckPane pane(&settings);
    pane.resize(780, 520);
    pane.setSources(&lexicon, &rhymeBooks, {});
    const QString poem = QStringLiteral("风急天高猿啸哀，渚清沙白鸟飞回。\n无边落木萧萧下，不尽长江滚滚来。\n"
                                        "万里悲秋常作客，百年多病独登台。\n艰难苦恨繁霜鬓，潦倒新停浊酒杯。");
    pane.setText(poem);
    pane.show();
    auto *editor = pane.findChild<PoemEditor *>();
    auto *marks = pane.findChild<PoemMarks *>();
    PaintWait painted(marks);
    bool checked = false;
    QObject::connect(&pane, &CheckPane::checked, [&] { checked = true; });
    verse::CheckOptions options;
    options.suggestions = 0;
    const verse::Checker checker(lexicon, rhymeBooks);
    Timings typing;
    for (int round = 0; round < PaneKeystrokeRounds; ++round)
        for (int at = 0; at < poem.size(); ++at) {
            if (poem.at(at).isPunct() || poem.at(at) == u'\n')
                continue;
            QTextCursor cursor = editor->textCursor();
            cursor.setPosition(at);
            cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
            settle(pane, painted);
            checked = false;
            QElapsedTimer timer;
            timer.start();
            typeText(editor, poem.mid(at, 1));
            while (!checked)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            painted.wait();
            typing.window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            const verse::Report report = checker.check(poem.toStdString(), options);
            typing.query.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
    std::printf("格律检查 pane: a keystroke in 杜甫《登高》, a fault of 《出塞》 chosen (ms)\n");
    std::printf("                   n    median      p95      max    checker    c p95    ratio\n");
    printRow("keystroke", typing);

    // 出塞 with its last rhyme out of the group: the fault chosen anew each time, after a keystroke.
    const QString seeded = QStringLiteral("秦时明月汉时关，万里长征人未还。\n但使龙城飞将在，不教胡马度阴深。");
    pane.setText(seeded);
    pane.check();
    auto *findings = pane.findChild<QListWidget *>("checkFindings");
    auto *suggestions = pane.findChild<QListWidget *>("checkSuggestions");
    PaintWait suggested(suggestions->viewport());
    options.suggestions = 20;
    Timings choosing;
    for (int run = 0; run < FaultChoiceRuns; ++run) {
        findings->setCurrentRow(-1);
        pane.check();
        settle(pane, suggested);
        QElapsedTimer timer;
        timer.start();
        findings->setCurrentRow(0);
        suggested.wait();
        choosing.window.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        const verse::Report report = checker.check(seeded.toStdString(), options);
        choosing.query.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    printRow("fault chosen", choosing);
    std::printf("target: a keystroke <= 16 ms, p95 (%s)\n\n", percentile(typing.window, 0.95) <= 16 ? "PASS" : "MISS");
    return 0;
}

// The child's part: the window as the program starts it, painted, then the lexicon's arrival
// and the answer to the input given, then the end. Each step is a line on stdout.
int startUp(const QString &lexiconPath)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow window(lexiconPath, &settings);
    window.setInput(QStringLiteral("光明"));
    window.show();
    QApplication::processEvents();
    window.repaint();
    std::puts("painted");
    std::fflush(stdout);
    bool answered = false;
    QObject::connect(&window, &YunshuWindow::answerShown, [&] { answered = true; });
    while (!answered)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    std::puts("answered");
    std::fflush(stdout);
    return 0;
}

// Waits for the child's next line; the time it came, since the child was started.
bool nextLine(QProcess &child, const QElapsedTimer &sinceStart, const char *expected, std::vector<double> &times)
{
    while (!child.canReadLine())
        if (!child.waitForReadyRead(10000))
            return false;
    times.push_back(static_cast<double>(sinceStart.nsecsElapsed()) / 1e6);
    return child.readLine().startsWith(expected);
}

int startUpTimes(const QString &lexiconPath)
{
    std::vector<double> painted;
    std::vector<double> answered;
    for (int run = 0; run < StartUpRuns; ++run) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(), {"--start-up", lexiconPath});
        if (!nextLine(child, timer, "painted", painted) || !nextLine(child, timer, "answered", answered)
            || !child.waitForFinished(10000) || child.exitCode() != 0) {
            std::fprintf(stderr, "yunshu-bench: the start-up run failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
    }
    std::printf("start-up, %d runs of a new process (ms)     median      max\n", StartUpRuns);
    std::printf("  painted, usable window                  %8.0f %8.0f   target <= 300\n", median(painted),
                *std::max_element(painted.begin(), painted.end()));
    std::printf("  lexicon loaded, answer to 光明 painted   %8.0f %8.0f   target <= 60 (%s)\n", median(answered),
                *std::max_element(answered.begin(), answered.end()), median(answered) <= 60 ? "PASS" : "MISS");
    return 0;
}

// The child's part: the window loading a large words file as text, closed once it is painted;
// prints how long the closing took, the loader stopped and joined.
int closeDuringLoad(const QString &lexiconPath)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    auto window = std::make_unique<YunshuWindow>(lexiconPath, &settings);
    window->show();
    QApplication::processEvents();
    window->repaint();
    QElapsedTimer timer;
    timer.start();
    window->close();
    window.reset();
    std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
    return 0;
}

// Closing the window while a words file 16 times the shipped one is read as text (no compiled
// form, the cache unwritable): the time from the close to the loader's end.
int closeTimes(const QString &lexiconPath)
{
    QTemporaryDir folder;
    QFile source(lexiconPath);
    QFile large(folder.filePath("words-x16.txt"));
    if (!source.open(QIODevice::ReadOnly) || !large.open(QIODevice::WriteOnly))
        return 1;
    const QByteArray content = source.readAll();
    for (int i = 0; i < 16; ++i)
        large.write(content);
    large.close();
    QFile(folder.filePath("not-a-folder")).open(QIODevice::WriteOnly);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CACHE_HOME", folder.filePath("not-a-folder/cache"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--close-during-load", large.fileName()});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return 1;
        times.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::printf("closing during a load of a x16 words file as text (ms)   median %6.1f  max %6.1f   target <= 100 (%s)\n",
                median(times), *std::max_element(times.begin(), times.end()), median(times) <= 100 ? "PASS" : "MISS");
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments().mid(1);
    const bool child = !arguments.isEmpty() && arguments.first() == "--start-up";
    const bool closing = !arguments.isEmpty() && arguments.first() == "--close-during-load";
    const bool paneOnly = !arguments.isEmpty() && arguments.first() == "--pane";
    if (child || closing || paneOnly)
        arguments.removeFirst();
    const QString lexicon = arguments.value(0, QStringLiteral(SHIPPED_LEXICON));
    if (child)
        return startUp(lexicon);
    if (closing)
        return closeDuringLoad(lexicon);
    if (paneOnly)
        return paneKeystrokes(lexicon);
    int status = keystrokes(lexicon);
    status = status != 0 ? status : paneKeystrokes(lexicon);
    status = status != 0 ? status : startUpTimes(lexicon);
    return status != 0 ? status : closeTimes(lexicon);
}
