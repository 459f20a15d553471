#include "shapedpieces.h"

#include <QPainter>
#include <QTextLayout>

namespace {

// Beyond this many pieces the cache starts again: a pasted page of rare characters must not
// keep growing it.
constexpr qsizetype MaxPieces = 40000;

// The text's code points one by one, as long as `each` wants more.
template <typename Each>
void forEachCodePoint(QStringView text, Each each)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (!each(character))
            return;
    }
}

// Whether every character of the text stands alone: none is a mark or a joiner that shaping
// would put together with the one before it.
bool charactersStandAlone(QStringView text)
{
    bool alone = true;
    forEachCodePoint(text, [&](char32_t character) {
        const QChar::Category category = QChar::category(character);
        alone = category != QChar::Mark_NonSpacing && category != QChar::Mark_SpacingCombining
            && category != QChar::Mark_Enclosing && character != 0x200C && character != 0x200D;
        return alone;
    });
    return alone;
}

}  // namespace

void ShapedPieces::setFont(const QFont &font)
{
    shapingFont = font;
    pieces.clear();
}

const ShapedPieces::Piece &ShapedPieces::shape(quint64 key, const QString &text)
{
    if (key == NoKey) {
        unkept = shaped(text);
        return unkept;
    }
    if (pieces.size() >= MaxPieces)
        pieces.clear();
    return *pieces.insert(key, shaped(text));
}

ShapedPieces::Piece ShapedPieces::shaped(const QString &text) const
{
    QTextLayout layout(text, shapingFont);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Piece shaped;
    shaped.width = line.isValid() ? line.horizontalAdvance() : 0;
    const qreal ascent = line.isValid() ? line.ascent() : 0;
    for (QGlyphRun run : layout.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF &position : positions)
            position.ry() -= ascent;
        run.setPositions(positions);
        shaped.runs.push_back(run);
    }
    return shaped;
}

void ShapedPieces::drawPiece(QPainter &painter, QPointF baseline, const Piece &shaped) const
{
    for (const QGlyphRun &run : shaped.runs)
        painter.drawGlyphRun(baseline, run);
}

std::optional<qreal> ShapedPieces::charactersWidth(QStringView text)
{
    if (!charactersStandAlone(text))
        return std::nullopt;
    qreal width = 0;
    forEachCodePoint(text, [&](char32_t character) {
        width += this->width(character, [&] { return QString::fromUcs4(&character, 1); });
        return true;
    });
    return width;
}

void ShapedPieces::drawCharacters(QPainter &painter, QPointF baseline, QStringView text)
{
    forEachCodePoint(text, [&](char32_t character) {
        baseline.rx() += draw(painter, baseline, character, [&] { return QString::fromUcs4(&character, 1); });
        return true;
    });
}
