// Times showing a 100,000-line result the way a search does (SearchAnswer.txt read into one
// string, inserted once into the cleared view) against one QPlainTextEdit::setPlainText of
// the same text, in the same run, and prints the medians and their ratio; the same result
// with one Latin-1 line, which is decoded line by line, is timed too. The old
// line-by-line insertion is timed a few times for reference.
// Usage: display-bench [REPEATS]   (run offscreen: QT_QPA_PLATFORM=offscreen)

#include "resultfile.h"
#include "splitmix64.h"
#include "statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr int resultLines = 100000;
constexpr int lineByLineRepeats = 3;

// Lines as Kestrun writes them: a syllable with its tone digit, a blank, some characters, CR LF.
QByteArray makeResult()
{
    const char *syllables[] = {"ang", "bang", "chang", "dang", "fang", "gang", "hang", "kang", "lang",
                               "mang", "nang", "pang", "rang", "sang", "shang", "tang", "wang",
                               "yang", "zang", "zhang"};
    SplitMix64 random(20261201);
    auto next = [&random](quint32 range) { return quint32(random.next() % range); };
    QString text;
    for (int line = 0; line < resultLines; ++line) {
        text += QLatin1String(syllables[next(std::size(syllables))]) + QChar(u'1' + next(5)) + u' ';
        const quint32 characters = 1 + next(24);
        for (quint32 i = 0; i < characters; ++i)
            text += QChar(char16_t(0x4E00 + next(0x5000)));
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

// The whole time until the view is drawn: the change, then the layout and painting it queues.
double milliseconds(QPlainTextEdit &view, const std::function<void()> &show)
{
    view.clear();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    show();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int repeats = argc > 1 ? std::max(1, atoi(argv[1])) : 9;

    QTemporaryDir folder;
    const QString resultPath = folder.filePath("SearchAnswer.txt");
    const QString mixedPath = folder.filePath("mixed.txt");
    const QByteArray bytes = makeResult();
    // The same result with one Latin-1 line in the middle: every line is then decoded on its own.
    const qsizetype middle = bytes.indexOf('\n', bytes.size() / 2) + 1;
    const QByteArray mixed = bytes.left(middle) + "caf\xE9 ang1\r\n" + bytes.mid(middle);
    for (const auto &[path, content] : {std::pair{resultPath, bytes}, std::pair{mixedPath, mixed}}) {
        QFile file(path);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            std::fprintf(stderr, "display-bench: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    const QString text = readResultFile(resultPath).text;

    QPlainTextEdit view;
    view.resize(321, 341);
    view.show();

    auto asSearchDoes = [&] { view.insertPlainText(readResultFile(resultPath).text); };
    auto mixedAsSearchDoes = [&] { view.insertPlainText(readResultFile(mixedPath).text); };
    auto setPlainText = [&] { view.setPlainText(text); };
    auto lineByLine = [&] {
        QFile result(resultPath);
        result.open(QIODevice::ReadOnly);
        QTextStream stream(&result);
        while (!stream.atEnd())
            view.insertPlainText(stream.readLine() + "\n");
    };

    milliseconds(view, asSearchDoes);  // warms the file cache and the fonts
    std::vector<double> search, mixedSearch, plain, old;
    for (int round = 0; round < repeats; ++round) {
        search.push_back(milliseconds(view, asSearchDoes));
        mixedSearch.push_back(milliseconds(view, mixedAsSearchDoes));
        plain.push_back(milliseconds(view, setPlainText));
        if (round < lineByLineRepeats)
            old.push_back(milliseconds(view, lineByLine));
    }

    const double ratio = median(search) / median(plain);
    std::printf("A %d-line result (%lld bytes) shown in the result view, offscreen; medians of %d "
                "interleaved repeats:\n", resultLines, static_cast<long long>(bytes.size()), repeats);
    std::printf("  search (read SearchAnswer.txt, insert once)  %8.1f ms\n", median(search));
    std::printf("  the same with one Latin-1 line, line by line %8.1f ms\n", median(mixedSearch));
    std::printf("  QPlainTextEdit::setPlainText, same text      %8.1f ms\n", median(plain));
    std::printf("  line by line, as before (%zu repeats)        %8.1f ms\n", old.size(), median(old));
    std::printf("ratio search / setPlainText: %.2f (target <= 1.20)\n", ratio);
    std::printf("ratio mixed search / setPlainText: %.2f\n", median(mixedSearch) / median(plain));
    return 0;
}
