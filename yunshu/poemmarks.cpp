/*
 * Draws the checked poem as rows of cells, each cell a character with its tone-class mark under
 * it, a line number in the gutter and a rhyme label after the line's last cell. measure sets every
 * size from the fonts; rowTop and rowAt map between row numbers and y, and they widen the gap
 * before a stanza. paintEvent, tooltips and clicks all map a point to a line and a position the
 * same way: lines count from 1, and position 0 means the gutter. describe gives the spoken text
 * for one character and is also used to test whether a point is over one.
 */
#include "poemmarks.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

#include <algorithm>

namespace {

using rhymes::ToneClass;

// Readable on the light and the dark palettes alike, and told apart without the colour too: the
// mark itself says 平, 仄 or 中, and a wrong character is underlined.
const QColor Right(0x2e, 0x8b, 0x3d);
// Used for a 中 character: either class is accepted there.
const QColor Either(0x2f, 0x6f, 0xd6);
const QColor Wrong(0xd3, 0x2f, 0x2f);

// The lines a screen reader is told at once; a long paste is read on demand by its tooltips.
constexpr int DescribedLines = 40;

// None, and any value not listed, shows as "?".
QString markText(ToneClass own)
{
    switch (own) {
    case ToneClass::Ping: return QStringLiteral("平");
    case ToneClass::Ze: return QStringLiteral("仄");
    case ToneClass::Both: return QStringLiteral("中");
    case ToneClass::None: break;
    }
    return QStringLiteral("?");
}

// The ink of Han characters in the font, from whichever font supplies their glyphs: fonts'
// own line heights differ by half a character (Noto Sans CJK's leading against DejaVu's),
// so the rows are laid out on what is drawn.
QRectF hanInk(const QFont &font)
{
    QPainterPath path;
    // The measured text mixes Han characters so that the ink spans their highest and lowest
    // strokes.
    path.addText(0, 0, font, QStringLiteral("国平仄中"));
    return path.boundingRect();
}

void drawCentred(QPainter &painter, const QString &text, int left, int width, qreal baseline)
{
    // Centred by the advance, not the ink, so characters and marks line up on one axis.
    const qreal advance = QFontMetricsF(painter.font()).horizontalAdvance(text);
    painter.drawText(QPointF(left + (width - advance) / 2, baseline), text);
}

}  // namespace

PoemMarks::PoemMarks(QWidget *parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // This must run before any sizeHint or paint, since both divide by or add the cell and row
    // sizes it sets.
    measure();
}

void PoemMarks::setLines(std::vector<verse::Line> lines)
{
    shownLines = std::move(lines);
    // Any old highlight could point past the new lines, so it is cleared.
    highlightedLine = highlightedPosition = 0;
    widest = 0;
    for (const verse::Line &line : shownLines)
        widest = std::max(widest, static_cast<int>(line.marks.size()));
    describeAll();
    updateGeometry();
    // A minimum size equal to the hint keeps a layout from squeezing the rows and columns.
    setMinimumSize(sizeHint());
    update();
}

void PoemMarks::setHighlight(int line, int position)
{
    highlightedLine = line;
    highlightedPosition = position;
    update();
}

QFont PoemMarks::characterFont() const
{
    QFont large = font();
    // Characters are drawn 1.3 times and marks 0.8 times the widget's font.
    large.setPointSizeF(font().pointSizeF() * 1.3);
    return large;
}

QFont PoemMarks::markFont() const
{
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    return small;
}

void PoemMarks::measure()
{
    const QFontMetrics characters(characterFont());
    // The Han characters may come from a fallback font taller than the widget's own.
    cellWidth = characters.horizontalAdvance(QChar(u'国')) + 8;
    const QRectF characterInk = hanInk(characterFont());
    const QRectF markInk = hanInk(markFont());
    // From the row's top: a gap, the character, a gap, its mark, a gap to the next row.
    characterBaseline = 4 - characterInk.top();
    markBaseline = characterBaseline + characterInk.bottom() + 5 - markInk.top();
    characterHeight = static_cast<int>(std::ceil(characterBaseline + characterInk.bottom())) + 2;
    rowHeight = static_cast<int>(std::ceil(markBaseline + markInk.bottom())) + 6;
    // The gutter fits three-digit line numbers and the gap drawn before the cells.
    gutter = QFontMetrics(font()).horizontalAdvance(QStringLiteral("000")) + 12;
}

QSize PoemMarks::sizeHint() const
{
    const QFontMetrics marks(font());
    int badge = 0;
    // Only the first 200 labels are measured, so the hint's cost stays bounded on a long paste.
    for (std::size_t i = 0; i < shownLines.size() && i < 200; ++i)
        badge = std::max(badge, marks.horizontalAdvance(rhymeLabel(shownLines[i])));
    // The width allows for the longest line plus the widest label. rowTop(count) is the bottom of
    // the last row, because rowTop clamps its index.
    return {gutter + widest * cellWidth + badge + 16, rowTop(static_cast<int>(shownLines.size())) + 8};
}

// A stanza (a blank line in the text) begins after a gap of a third of a row.
int PoemMarks::rowTop(int row) const
{
    const int stanza = shownLines.empty() ? 0
        : shownLines[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(shownLines.size()) - 1))].stanza;
    return 4 + row * rowHeight + stanza * (rowHeight / 3);
}

int PoemMarks::rowAt(int y) const
{
    // The first row whose bottom is below y; stanzas only grow, so the tops are in order.
    int low = 0;
    // A y below all rows gives the row count, and a y above the first row gives 0; callers check
    // the result against the lines.
    int high = static_cast<int>(shownLines.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (rowTop(middle) + rowHeight <= y)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

QRect PoemMarks::cellRect(int line, int position) const
{
    // Lines count from 1 here; position 0 covers the whole row, gutter included.
    const int top = rowTop(line - 1);
    if (position == 0)
        return {0, top, width(), rowHeight};
    return {gutter + (position - 1) * cellWidth, top, cellWidth, rowHeight};
}

QString PoemMarks::rhymeLabel(const verse::Line &line) const
{
    QStringList groups;
    for (const std::string &group : line.groups)
        groups << QString::fromStdString(group);
    // A line with no rhyme group is still labelled, with "?".
    if (groups.isEmpty())
        groups << QStringLiteral("?");
    const QString group = groups.join(QStringLiteral("、"));
    // Free form: the chain's letter and its group, and how many syllables rhyme with the
    // chain's line before when more than the last.
    if (line.chain) {
        QString label = QStringLiteral("%1  %2").arg(QLatin1Char(line.chain)).arg(group);
        if (line.sharedSyllables > 1)
            label += QStringLiteral("  ") + tr("%n syllables rhyme", nullptr, line.sharedSyllables);
        return label;
    }
    // Lines with no rhyme position and no chain get no label.
    if (!line.rhymePosition)
        return {};
    return (line.rhymeOk ? tr("rhyme %1") : tr("out of rhyme: %1")).arg(group);
}

void PoemMarks::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QFont large = characterFont();
    const QFont small = markFont();

    const QRect exposed = event->rect();
    // Only the exposed rows are drawn; with no lines lastRow is -1 and the loop does not run.
    const int firstRow = std::max(0, rowAt(exposed.top()));
    const int lastRow = std::min(static_cast<int>(shownLines.size()) - 1, rowAt(exposed.bottom()));
    // Integer division truncates toward zero, so a left edge inside the gutter may give -1, which
    // std::max raises to 0.
    const int firstColumn = std::max(0, (exposed.left() - gutter) / cellWidth);
    const int lastColumn = (exposed.right() - gutter) / cellWidth;
    for (int row = firstRow; row <= lastRow; ++row) {
        const verse::Line &line = shownLines[static_cast<std::size_t>(row)];
        const int top = rowTop(row);
        if (highlightedLine == row + 1 && highlightedPosition == 0)
            painter.fillRect(QRect(0, top, width(), rowHeight), palette().color(QPalette::AlternateBase));
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        const QString number = QString::number(row + 1);
        // Line numbers are right-aligned 8 pixels before the cells.
        painter.drawText(QPointF(gutter - 8 - QFontMetricsF(font()).horizontalAdvance(number), top + characterBaseline),
                         number);
        const int count = static_cast<int>(line.marks.size());
        // The column range is also cut to this line's own marks, since lines differ in length.
        for (int column = firstColumn; column <= std::min(lastColumn, count - 1); ++column) {
            const verse::Mark &mark = line.marks[static_cast<std::size_t>(column)];
            const QRect cell(gutter + column * cellWidth, top, cellWidth, rowHeight);
            if (highlightedLine == row + 1 && highlightedPosition == column + 1)
                painter.fillRect(cell.adjusted(1, 0, -1, -4), palette().color(QPalette::Highlight).lighter(170));
            // A wrong mark is red whatever its class; an unknown class uses the placeholder
            // colour.
            const QColor colour = mark.wrong                       ? Wrong
                                  : mark.own == ToneClass::None   ? palette().color(QPalette::PlaceholderText)
                                  : mark.own == ToneClass::Both   ? Either
                                                                  : Right;
            painter.setFont(large);
            painter.setPen(palette().color(QPalette::Text));
            drawCentred(painter, QString::fromStdString(mark.character), cell.left(), cellWidth, top + characterBaseline);
            if (mark.wrong) {
                painter.setPen(QPen(Wrong, 2));
                // The underline sits just below the character's ink, above the mark.
                const int y = top + characterHeight;
                painter.drawLine(cell.left() + 5, y, cell.right() - 5, y);
            }
            painter.setFont(small);
            painter.setPen(colour);
            drawCentred(painter, markText(mark.own), cell.left(), cellWidth, top + markBaseline);
        }
        const QString label = rhymeLabel(line);
        if (!label.isEmpty()) {
            painter.setFont(font());
            // A label is red only for a rhyme line out of rhyme; otherwise it uses the link
            // colour.
            painter.setPen(line.rhymePosition && !line.rhymeOk ? Wrong : palette().color(QPalette::Link));
            // The label follows this line's own last cell, not the widest line's.
            painter.drawText(QPointF(gutter + count * cellWidth + 8, top + characterBaseline), label);
        }
    }
}

QString PoemMarks::describe(int line, int position) const
{
    if (line < 1 || line > static_cast<int>(shownLines.size()))
        return {};
    const verse::Line &shown = shownLines[static_cast<std::size_t>(line - 1)];
    if (position < 1 || position > static_cast<int>(shown.marks.size()))
        return {};
    const verse::Mark &mark = shown.marks[static_cast<std::size_t>(position - 1)];
    QString own;
    switch (mark.own) {
    case ToneClass::Ping: own = tr("level (平)"); break;
    case ToneClass::Ze: own = tr("oblique (仄)"); break;
    case ToneClass::Both: own = tr("either (中): it has a level and an oblique reading"); break;
    case ToneClass::None: own = tr("unknown (?)"); break;
    }
    QString verdict;
    if (mark.wrong)
        verdict = tr("wrong here, the place wants %1").arg(markText(mark.expected));
    else if (mark.expected == ToneClass::Ping || mark.expected == ToneClass::Ze)
        verdict = tr("fits the place's %1").arg(markText(mark.expected));
    else
        verdict = tr("the place takes either");
    return tr("%1: %2, %3").arg(QString::fromStdString(mark.character), own, verdict);
}

void PoemMarks::describeAll()
{
    QStringList lines;
    // Lines past the first DescribedLines are left out of the description.
    const int described = std::min(DescribedLines, static_cast<int>(shownLines.size()));
    for (int line = 1; line <= described; ++line) {
        const verse::Line &shown = shownLines[static_cast<std::size_t>(line - 1)];
        QStringList characters;
        for (std::size_t position = 1; position <= shown.marks.size(); ++position)
            characters << describe(line, static_cast<int>(position));
        QString text = tr("Line %1: %2").arg(line).arg(characters.join(QStringLiteral("; ")));
        if (const QString rhyme = rhymeLabel(shown); !rhyme.isEmpty())
            text += QStringLiteral("; ") + rhyme;
        lines << text;
    }
    // This one text describes the whole widget to assistive tools, one line per poem line.
    setAccessibleDescription(lines.join(u'\n'));
}

bool PoemMarks::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint point = static_cast<QHelpEvent *>(event)->pos();
        const int line = rowAt(point.y()) + 1;
        // Points in the gutter give position 0, which describe turns down, so the gutter shows no
        // tooltip.
        const int position = point.x() >= gutter ? (point.x() - gutter) / cellWidth + 1 : 0;
        const QString text = describe(line, position);
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, this, cellRect(line, position));
        // The event is accepted in every case, so the base class never shows a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

void PoemMarks::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int line = rowAt(point.y()) + 1;
    const int position = point.x() >= gutter ? (point.x() - gutter) / cellWidth + 1 : 0;
    // Only a left click on an actual character is reported; other presses still reach QWidget.
    if (event->button() == Qt::LeftButton && !describe(line, position).isEmpty())
        emit characterClicked(line, position);
    QWidget::mousePressEvent(event);
}

void PoemMarks::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // Every size follows the font, so a font change measures again and resets the minimum.
        measure();
        setMinimumSize(sizeHint());
    }
    QWidget::changeEvent(event);
}

void PoemMarks::retranslate()
{
    // The descriptions and labels are built with tr, so a language change rebuilds them.
    describeAll();
    setMinimumSize(sizeHint());
    update();
}
