#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QStringView>

#include <optional>

class QPainter;

// Pieces of text shaped once, then drawn as glyphs: an answer draws the same characters and
// syllables again and again, and shaping them anew on every paint was most of a paint's time.
// A piece has a key of its caller's choosing, one text to a key; NoKey shapes it every time.
class ShapedPieces
{
public:
    static constexpr quint64 NoKey = 0;

    void setFont(const QFont &font);  // forgets every piece
    const QFont &font() const { return shapingFont; }

    template <typename MakeText>
    qreal width(quint64 key, MakeText makeText)
    {
        return piece(key, makeText).width;
    }
    // Draws the piece with its baseline at `baseline`; returns its width.
    template <typename MakeText>
    qreal draw(QPainter &painter, QPointF baseline, quint64 key, MakeText makeText)
    {
        const Piece &shaped = piece(key, makeText);
        drawPiece(painter, baseline, shaped);
        return shaped.width;
    }

    // Text drawn character by character, each a piece keyed by its code point. The width is
    // nothing when a character would join the one before it (a combining mark): only shaping
    // the whole text draws that right, and such text must not be drawn by characters.
    std::optional<qreal> charactersWidth(QStringView text);
    void drawCharacters(QPainter &painter, QPointF baseline, QStringView text);

private:
    struct Piece
    {
        QList<QGlyphRun> runs;  // placed with the baseline at y = 0
        qreal width = 0;
    };

    template <typename MakeText>
    const Piece &piece(quint64 key, MakeText makeText)
    {
        const auto found = key == NoKey ? pieces.constEnd() : pieces.constFind(key);
        return found != pieces.constEnd() ? *found : shape(key, makeText());
    }
    const Piece &shape(quint64 key, const QString &text);
    Piece shaped(const QString &text) const;
    void drawPiece(QPainter &painter, QPointF baseline, const Piece &shaped) const;

    QFont shapingFont;
    QHash<quint64, Piece> pieces;
    Piece unkept;  // the last piece shaped under NoKey
};
