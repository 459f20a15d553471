// Words and pinyin drawn from pieces shaped once look as the same text shaped whole and drawn
// by QPainter does: same place, same ink, within a pixel's rounding.

#include "shapedpieces.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cstdlib>

namespace {

// The canvas is wide and tall enough for every sample text at 16 points, drawn from Baseline.
constexpr int Width = 240;
constexpr int Height = 60;
const QPointF Baseline(10, 40);

// A white background, so any drawn pixel reads as darker than it.
QImage blank()
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The smallest rectangle holding every pixel darker than the background, and the sum of ink.
struct Ink
{
    QRect bounds;
    qint64 amount = 0;
};

// Darkness is 255 minus the gray level. Only pixels darker than 40 widen the bounds, so faint
// antialiasing does not move an edge. Every pixel's darkness is still added to the amount. For
// example, a black pixel adds 255 and widens the bounds, while a pixel of gray 230 adds 25 but
// leaves the bounds alone.
Ink inkOf(const QImage &image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int darkness = 255 - qGray(image.pixel(x, y));
            if (darkness > 40)
                ink.bounds |= QRect(x, y, 1, 1);
            ink.amount += darkness;
        }
    return ink;
}

QFont testFont(qreal points)
{
    QFont font;
    font.setPointSizeF(points);
    return font;
}

}  // namespace

class ShapedPiecesTest : public QObject
{
    Q_OBJECT

private slots:
    void charactersDrawAsTheWholeText_data();
    void charactersDrawAsTheWholeText();
    void aPieceDrawsAsItsText();
    void joiningCharactersAreNotDrawnApart();
    void anotherFontForgetsThePieces();
};

void ShapedPiecesTest::charactersDrawAsTheWholeText_data()
{
    // The rows cover Han characters alone, Han mixed with Latin, a character needing a surrogate
    // pair, and a leading ellipsis as used for a cut word.
    QTest::addColumn<QString>("text");
    QTest::newRow("two Han characters") << QStringLiteral("光明");
    QTest::newRow("four Han characters") << QStringLiteral("床前明月");
    QTest::newRow("Han and Latin letters") << QStringLiteral("卡拉OK");
    QTest::newRow("beyond the BMP") << QStringLiteral("𠀋光");
    QTest::newRow("cut at the front") << QStringLiteral("…明月光");
}

void ShapedPiecesTest::charactersDrawAsTheWholeText()
{
    QFETCH(QString, text);
    const QFont font = testFont(16);
    ShapedPieces pieces;
    pieces.setFont(font);

    QImage whole = blank();
    {
        QPainter painter(&whole);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(Baseline, text);
    }
    QImage drawn = blank();
    {
        // No font is set on this painter: the pieces draw with the font given through setFont.
        QPainter painter(&drawn);
        painter.setPen(Qt::black);
        pieces.drawCharacters(painter, Baseline, text);
    }
    // charactersWidth gives a value for these plain texts. It must agree with QFontMetricsF's
    // advance within one pixel.
    const std::optional<qreal> width = pieces.charactersWidth(text);
    QVERIFY(width);
    QVERIFY2(std::abs(*width - QFontMetricsF(font).horizontalAdvance(text)) <= 1.0,
             qPrintable(QStringLiteral("%1 against %2").arg(*width).arg(QFontMetricsF(font).horizontalAdvance(text))));
    const Ink expected = inkOf(whole);
    const Ink actual = inkOf(drawn);
    QVERIFY(!expected.bounds.isEmpty());
    // Each of the four edges of the ink may differ by one pixel at most, allowing for rounding of
    // glyph positions.
    for (const auto &[got, want] : {std::pair{actual.bounds.left(), expected.bounds.left()},
                                    std::pair{actual.bounds.right(), expected.bounds.right()},
                                    std::pair{actual.bounds.top(), expected.bounds.top()},
                                    std::pair{actual.bounds.bottom(), expected.bounds.bottom()}})
        QVERIFY2(std::abs(got - want) <= 1, qPrintable(QStringLiteral("edge at %1, not %2").arg(got).arg(want)));
    // The total ink may differ by a twentieth. An expected 20000 allows anything from 19000 to
    // 21000.
    QVERIFY2(std::abs(actual.amount - expected.amount) <= expected.amount / 20,
             qPrintable(QStringLiteral("ink %1 against %2").arg(actual.amount).arg(expected.amount)));
}

// A pinyin piece: tone marks on vowels, ü, and the dot before a neutral syllable.
void ShapedPiecesTest::aPieceDrawsAsItsText()
{
    const QFont font = testFont(11);
    ShapedPieces pieces;
    pieces.setFont(font);
    for (const QString &text : {QStringLiteral("guāng"), QStringLiteral(" lüè"), QStringLiteral("·shang")}) {
        QImage whole = blank();
        {
            QPainter painter(&whole);
            painter.setFont(font);
            painter.drawText(Baseline, text);
        }
        QImage drawn = blank();
        {
            QPainter painter(&drawn);
            // Key 7 stores the piece shaped from the lambda's text. The returned width must equal
            // the whole text's advance.
            const qreal width = pieces.draw(painter, Baseline, 7, [&] { return text; });
            QCOMPARE(width, QFontMetricsF(font).horizontalAdvance(text));
        }
        // The same key is the same piece: a caller's key names one text.
        QCOMPARE(pieces.width(7, [] { return QStringLiteral("not asked for"); }),
                 QFontMetricsF(font).horizontalAdvance(text));
        // Resetting the font, even to the same one, forgets key 7. Without this, the next text in
        // the loop would be answered by the previous piece and its width check would fail.
        pieces.setFont(font);
        QCOMPARE(inkOf(drawn).bounds, inkOf(whole).bounds);
    }
}

void ShapedPiecesTest::joiningCharactersAreNotDrawnApart()
{
    ShapedPieces pieces;
    pieces.setFont(testFont(12));
    // A combining macron, a variation selector and a zero-width joiner each join to their
    // neighbour. charactersWidth therefore returns no value, rather than widths of characters
    // drawn apart.
    for (const QString &text : {QStringLiteral("e\u0304"), QStringLiteral("明\uFE00"), QStringLiteral("a\u200Db")})
        QVERIFY2(!pieces.charactersWidth(text), qPrintable(text));
    // Under NoKey nothing is kept: two texts, two widths.
    const qreal one = pieces.width(ShapedPieces::NoKey, [] { return QStringLiteral("i"); });
    const qreal many = pieces.width(ShapedPieces::NoKey, [] { return QStringLiteral("mmmm"); });
    QVERIFY(many > one);
}

void ShapedPiecesTest::anotherFontForgetsThePieces()
{
    ShapedPieces pieces;
    pieces.setFont(testFont(10));
    // The optional is dereferenced directly, since plain Han text always gives a width in the
    // tests above.
    const qreal small = *pieces.charactersWidth(QStringLiteral("光明"));
    pieces.setFont(testFont(20));
    const qreal large = *pieces.charactersWidth(QStringLiteral("光明"));
    // Doubling the point size must grow the width by more than half. That could only happen if the
    // pieces shaped at 10 points were dropped on setFont.
    QVERIFY2(large > small * 1.5, qPrintable(QStringLiteral("%1 then %2").arg(small).arg(large)));
}

QTEST_MAIN(ShapedPiecesTest)
#include "shapedpieces_test.moc"
