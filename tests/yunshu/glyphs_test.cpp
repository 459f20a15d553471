// Every character of the shipped lexicon is drawn with a real glyph: by the font the answer
// uses (with the fallbacks the system finds for it) and by the Chinese font the package
// depends on. And words fit their cells at the scale the test runs at (QT_SCALE_FACTOR).

#include "answermodel.h"
#include "answerview.h"
#include "typing.h"
#include "yunshuwindow.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLineEdit>
#include <QRawFont>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <set>

namespace {

// The distinct characters of the word column of a words file.
std::set<char32_t> lexiconCharacters(const QString &path, QString *error)
{
    std::set<char32_t> characters;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return characters;
    }
    while (!file.atEnd()) {
        const QString word = QString::fromUtf8(file.readLine()).section(u'\t', 0, 0);
        for (const char32_t character : word.toUcs4())
            characters.insert(character);
    }
    return characters;
}

QString listed(const QList<char32_t> &characters)
{
    QString text;
    for (const char32_t character : characters.mid(0, 40))
        text += QString::fromUcs4(&character, 1) + QStringLiteral(" U+%1").arg(character, 4, 16, QChar(u'0')) + u' ';
    return text + QStringLiteral("(%1 in all)").arg(characters.size());
}

}  // namespace

class GlyphsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answerFontDrawsEveryCharacter();
    void packagedFontHasEveryCharacter();
    void wordsFitTheirCells();

private:
    std::set<char32_t> characters;
    QFont answerFont;
};

void GlyphsTest::initTestCase()
{
    QString error;
    characters = lexiconCharacters(QStringLiteral(SHIPPED_LEXICON), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(characters.size() > 8000);
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow window(QStringLiteral(FIXTURE_LEXICON), &settings);
    answerFont = window.findChild<AnswerView *>("answer")->font();
}

void GlyphsTest::answerFontDrawsEveryCharacter()
{
    // Laid out as the view lays out a word, through the font's fallbacks: glyph 0 is the
    // empty box a font draws for a character it lacks.
    QList<char32_t> missing;
    for (const char32_t character : characters) {
        QTextLayout layout(QString::fromUcs4(&character, 1), answerFont);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const bool drawn = !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun &run) {
            const QList<quint32> glyphs = run.glyphIndexes();
            return !glyphs.isEmpty() && !glyphs.contains(0u);
        });
        if (!drawn)
            missing << character;
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no glyph in " + answerFont.family() + ": " + listed(missing)));
}

void GlyphsTest::packagedFontHasEveryCharacter()
{
    // Noto covers the common characters; a few rare ones of the table, beyond the BMP,
    // only BabelStone Han has.
    const struct {
        const char *family;
        const char *package;
    } packaged[] = {{"Noto Sans CJK SC", "fonts-noto-cjk"}, {"BabelStone Han", "fonts-babelstone-han"}};
    QList<QRawFont> fonts;
    for (const auto &font : packaged) {
        QVERIFY2(QFontDatabase::families().contains(font.family), qPrintable(QString("%1 is not installed").arg(font.package)));
        fonts << QRawFont::fromFont(QFont(font.family));
        QVERIFY(fonts.last().isValid());
    }
    QList<char32_t> missing;
    for (const char32_t character : characters)
        if (std::none_of(fonts.begin(), fonts.end(), [&](const QRawFont &font) { return font.supportsCharacter(character); }))
            missing << character;
    QVERIFY2(missing.isEmpty(), qPrintable("in none of the packaged fonts: " + listed(missing)));
}

void GlyphsTest::wordsFitTheirCells()
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    YunshuWindow window(QStringLiteral(FIXTURE_LEXICON), &settings);
    QSignalSpy loaded(&window, &YunshuWindow::lexiconReady);
    QVERIFY(loaded.wait(5000));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy answered(&window, &YunshuWindow::answerShown);
    typeText(window.findChild<QLineEdit *>(), QStringLiteral("光"));
    QVERIFY(answered.count() > 0 || answered.wait(2000));
    auto *view = window.findChild<AnswerView *>("answer");
    auto *model = qobject_cast<AnswerModel *>(view->model());
    const QFontMetrics metrics(view->font());
    int checked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QRect cell = view->visualRect(model->index(row, 0));
        if (model->kind(row) != AnswerModel::RowKind::Word || cell.top() > view->viewport()->height())
            continue;
        const QString word = model->text(row);
        QVERIFY2(metrics.horizontalAdvance(word) <= cell.width() - 2, qPrintable(word));
        QVERIFY2(metrics.height() <= cell.height() - 2, qPrintable(word));
        ++checked;
    }
    QCOMPARE(checked, model->wordCount());
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.size(), window.size() * window.devicePixelRatio());
    shot.save(QStringLiteral(SCREENSHOT_FOLDER "/yunshu-offscreen-scale-%1.png").arg(window.devicePixelRatio()));
}

QTEST_MAIN(GlyphsTest)
#include "glyphs_test.moc"
