// Checks that the window's result view draws every character of the given UTF-8 files with a
// real glyph: the font Qt picks for the view, or a fallback font Qt merges in, must have it.
// Glyph 0 is a font's "missing" box, the tofu a user would see.
//
// Usage: glyph_coverage FILE...   (run with QT_QPA_PLATFORM=offscreen)
// Prints, for each file, the count of distinct characters and of those without a glyph, and
// the first of them; exits with 1 when any character lacks one, 2 when a file cannot be read.

#include "mainwindow.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPlainTextEdit>
#include <QSet>
#include <QStringDecoder>
#include <QTextLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Lays out the one character with the view's font, fallback included.
bool hasGlyph(char32_t character, const QFont &font)
{
    QTextLayout layout(QString::fromUcs4(&character, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return false;
    for (const QGlyphRun &run : runs) {
        const QList<quint32> glyphs = run.glyphIndexes();
        if (glyphs.isEmpty() || glyphs.contains(0))
            return false;
    }
    return true;
}

// The distinct characters of a file, line breaks aside, in code point order; false when it
// cannot be read or is not UTF-8.
bool readCharacters(const QString &path, QList<char32_t> &characters)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "glyph_coverage: cannot open %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        std::fprintf(stderr, "glyph_coverage: %s is not UTF-8\n", qPrintable(path));
        return false;
    }
    QSet<char32_t> seen;
    for (const char32_t character : text.toUcs4()) {
        // Line ends and the words table's field separators are never drawn.
        if (QChar::category(character) != QChar::Other_Control)
            seen.insert(character);
    }
    characters = seen.values();
    std::sort(characters.begin(), characters.end());
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList files = application.arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: glyph_coverage FILE...\n");
        return 2;
    }

    MainWindow window;
    const auto *view = window.findChild<QPlainTextEdit *>("ShowAnswer");
    if (!view) {
        std::fprintf(stderr, "glyph_coverage: the window has no result view ShowAnswer\n");
        return 2;
    }
    const QFont font = view->font();
    std::printf("result view font: %s (resolved to %s)\n", qPrintable(font.toString()),
                qPrintable(QFontInfo(font).family()));

    int status = 0;
    for (const QString &path : files) {
        QList<char32_t> characters;
        if (!readCharacters(path, characters))
            return 2;
        QList<char32_t> missing;
        for (const char32_t character : characters) {
            if (!hasGlyph(character, font))
                missing.append(character);
        }
        std::printf("%s: %lld distinct characters, characters without a glyph: %lld\n",
                    qPrintable(path), static_cast<long long>(characters.size()),
                    static_cast<long long>(missing.size()));
        const qsizetype shown = std::min<qsizetype>(missing.size(), 20);
        for (qsizetype i = 0; i < shown; ++i) {
            const char32_t character = missing.at(i);
            std::printf("  U+%04X %s\n", static_cast<unsigned>(character),
                        qPrintable(QString::fromUcs4(&character, 1)));
        }
        if (!missing.isEmpty())
            status = 1;
    }
    return status;
}
