/*
 * Lays out and paints a rhyme answer as a scrolling grid, and turns mouse, keyboard and tooltip
 * events into the view's signals. layOut places the model's blocks into the placed list, which is
 * sorted by top. indexAt, visualRect, setSelection and paintEvent search that list by binary
 * search instead of walking every row. Cell sizes come from measureCells and each word block's
 * widest pinyin from measurePinyin; both must be current before layOut runs, so every setter or
 * event that changes the font, the pinyin or the marks calls them in that order. Syllable and
 * glyph widths are cached in the two ShapedPieces, keyed per piece, and kept until the font
 * changes.
 */
#include "answerview.h"

#include "answeraccessible.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace {

// Half a character of room on each side of a word, never under 4 pixels: a character width of 16
// gives 8, and one of 6 gives 4.
int cellPadding(int characterWidth)
{
    return std::max(4, characterWidth / 2);
}

// The pinyin font is the word font scaled to 62%: a 10-point word font gives 6.2-point pinyin.
QFont pinyinFont(const QFont &wordFont)
{
    QFont small = wordFont;
    small.setPointSizeF(wordFont.pointSizeF() * 0.62);
    return small;
}

// A syllable as the pinyin row shows it, with what goes before it: nothing for the first, a
// blank, or a dot instead of the blank before a neutral last syllable (jiē·shang), so that its
// tone shows too.
enum class Before { Nothing, Blank, Dot };

// The separator depends only on the syllable's place, and the last-and-neutral test takes
// precedence over the blank. With three syllables whose last has tone 5, index 0 gets Nothing, 1
// gets a Blank and 2 gets a Dot.
Before beforeSyllable(const std::vector<rhymes::Syllable> &syllables, std::size_t i)
{
    if (i + 1 == syllables.size() && syllables[i].tone == 5)
        return Before::Dot;
    return i > 0 ? Before::Blank : Before::Nothing;
}

QString pinyinPiece(const rhymes::Syllable &syllable, Before before)
{
    // The text measured and drawn for one syllable is its marked spelling after its separator; a
    // Before outside the three cases gives the bare spelling.
    const QString marked = QString::fromStdString(syllable.marked());
    switch (before) {
    case Before::Nothing:
        return marked;
    case Before::Blank:
        return u' ' + marked;
    case Before::Dot:
        return QStringLiteral("·") + marked;
    }
    return marked;
}

// The same piece has the same key: measuring thousands of words then costs a lookup each. The
// initial's and the final's letters are packed as they are (at most 2 and 5 bytes, ü being two),
// which is cheaper than finding their ids among the finals' names. NoKey: too long to pack.
quint64 pieceKey(const rhymes::Syllable &syllable, Before before)
{
    // Bytes 0–1 hold the initial and bytes 2–6 the final, each padded with zeros. The top byte
    // holds tone × 8, plus 4 for erhua, plus the Before value (0, 1 or 2). Tone 3 without erhua
    // after a Blank puts 25 there; tone 5 after a Dot puts 42.
    quint64 key = 0;
    int shift = 0;
    for (const std::string *part : {&syllable.initial, &syllable.final}) {
        const std::size_t room = part == &syllable.initial ? 2 : 5;
        // A part longer than its room cannot be packed, and the whole piece gets NoKey.
        if (part->size() > room)
            return ShapedPieces::NoKey;
        for (std::size_t i = 0; i < room; ++i, shift += 8)
            key |= static_cast<quint64>(i < part->size() ? static_cast<unsigned char>((*part)[i]) : 0) << shift;
    }
    return key | static_cast<quint64>(syllable.tone * 8 + (syllable.erhua ? 4 : 0) + static_cast<int>(before)) << 56;
}

// A piece's width in the pinyin font, shaped once: shaping is most of what measuring costs.
int pieceWidth(ShapedPieces &pieces, const rhymes::Syllable &syllable, Before before)
{
    // The key names the piece in the cache and the lambda gives its text. The width is rounded to
    // whole pixels here, so a word's pinyin width is a sum of rounded pieces.
    return qRound(pieces.width(pieceKey(syllable, before), [&] { return pinyinPiece(syllable, before); }));
}

// Large enough that 平 and 仄 are told apart at a glance, below the pinyin's size.
QFont markFont(const QFont &wordFont)
{
    // The mark font is 80% of the word font: 10-point words give 8-point marks.
    QFont small = wordFont;
    small.setPointSizeF(wordFont.pointSizeF() * 0.8);
    return small;
}

// Reading headings are measured and drawn in the word font made bold; readingHeadingHeight and
// paintEvent both use it, so the measured height matches the drawn text.
QFont readingHeadingFont(const QFont &wordFont)
{
    QFont bold = wordFont;
    bold.setBold(true);
    return bold;
}

// A reading's heading stands at the foot of its row, wrapped where the view is narrower than it.
constexpr int HeadingFlags = Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap;

}  // namespace

// Both piece caches get their fonts before measureCells, so cell sizes exist before any model
// arrives. The accessibility factory is installed through a function-local static, so it is
// installed once per process however many views are made.
AnswerView::AnswerView(QWidget *parent)
    : QAbstractItemView(parent)
{
    // Words are selected one cell at a time, several at once with the usual modifiers. The view
    // never edits, and it scrolls only vertically, by pixels.
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectItems);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    // Mouse tracking lets viewportEvent see moves made with no button held, so it can change the
    // pointer over show-all rows.
    setMouseTracking(true);
    wordPieces.setFont(font());
    pinyinPieces.setFont(pinyinFont(font()));
    measureCells();
    static const bool described = [] {
        QAccessible::installFactory(answerAccessibleFactory);
        return true;
    }();
    Q_UNUSED(described);
}

AnswerRowKind AnswerView::kind(int row) const
{
    // A row's kind comes from the model's Kind role as an int; every row lives in column 0.
    return static_cast<AnswerRowKind>(rowData(row, AnswerRole::Kind).toInt());
}

QVariant AnswerView::rowData(int row, int role) const
{
    return model()->data(model()->index(row, 0), role);
}

void AnswerView::setModel(QAbstractItemModel *model)
{
    // layout is the same model seen as an AnswerLayout, or null for any other model, which debug
    // builds reject by assertion. With a null layout the view paints nothing and its geometry
    // queries return empty results. The pinyin widths are measured before layOut, which reads
    // them.
    layout = dynamic_cast<const AnswerLayout *>(model);
    Q_ASSERT(!model || layout);
    QAbstractItemView::setModel(model);
    measurePinyin();
    layOut();
}

void AnswerView::measureCells()
{
    // The widest common character sets the cell: a word of n characters takes n of them.
    const QFontMetrics metrics(font());
    // Each height is a multiple of the font's line height. With a 20-pixel line, the word part is
    // 30 and a heading is 40. A 12-pixel pinyin line adds 15 when pinyin shows, and the mark line
    // adds its own height when marks show. The margin is half a character.
    characterWidth = metrics.horizontalAdvance(QChar(u'国'));
    wordHeight = metrics.height() * 3 / 2;
    cellHeight = wordHeight + (showPinyin ? QFontMetrics(pinyinFont(font())).height() * 5 / 4 : 0);
    headingHeight = metrics.height() * 2;
    margin = characterWidth / 2;
    markHeight = marksShown ? QFontMetrics(markFont(font())).height() : 0;
    cellHeight += markHeight;
}

void AnswerView::setToneMarksShown(bool shown)
{
    // An unchanged state does nothing; otherwise the cell height changes, so cells are remeasured
    // before the grid is laid out again.
    if (shown == marksShown)
        return;
    marksShown = shown;
    measureCells();
    layOut();
}

void AnswerView::layOut()
{
    // Blocks are stacked in order from the top margin, so placed stays sorted both by top and by
    // block; placedAtY, placedOfRow and paintEvent rely on that. A word block's cell is the wider
    // of its word length in characters and its widest pinyin, plus padding on both sides, capped
    // at the usable width. With 600 pixels, 20-pixel characters, two-character words, 50 pixels of
    // pinyin and padding 10, the cell is 70. Eight cells fit a line, each widens to 75, and 20
    // words take 3 lines.
    placed.clear();
    contentHeight = margin;
    if (layout) {
        // The width is kept at 1 or more, so a viewport narrower than its margins still divides
        // cleanly.
        const int width = std::max(1, viewport()->width() - 2 * margin);
        const auto &blocks = layout->blocks();
        placed.reserve(blocks.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const AnswerLayout::Block &block = blocks[i];
            if (block.kind == AnswerRowKind::Word) {
                // blockPinyinWidths is empty while pinyin is hidden, and the bounds check then
                // counts every block's pinyin as 0.
                const int pinyin = i < blockPinyinWidths.size() ? blockPinyinWidths[i] : 0;
                const int narrowest = std::min(width, std::max(block.length * characterWidth, pinyin)
                                                          + 2 * cellPadding(characterWidth));
                // At least one column, so a cell wider than the view still gets a line of its own.
                const int columns = std::max(1, width / narrowest);
                // The line's room is shared out among its cells: no empty band at its end.
                const int cellWidth = width / columns;
                // The count rounds up: 20 words at 8 to a line need 3 lines, the last one partly
                // empty.
                const int lines = (block.rowCount + columns - 1) / columns;
                placed.push_back({static_cast<int>(i), contentHeight, lines * cellHeight, columns, cellWidth});
            } else if (block.kind == AnswerRowKind::ReadingHeading) {
                placed.push_back({static_cast<int>(i), contentHeight, readingHeadingHeight(block.firstRow, width), 1,
                                  width});
            } else {
                placed.push_back({static_cast<int>(i), contentHeight, headingHeight, 1, width});
            }
            contentHeight += placed.back().height;
        }
    }
    contentHeight += margin;
    updateGeometries();
    viewport()->update();
}

// A reading's heading is long (the line, its reading, its groups, its counts): it wraps at a
// narrow width instead of being cut, the lines it adds making the row taller.
int AnswerView::readingHeadingHeight(int row, int width) const
{
    // A heading that fits on one line keeps the plain heading height. Otherwise the wrapped text
    // is measured in a box tall enough never to clip, and each line beyond the first is added.
    // With a 40-pixel heading and 20-pixel lines, text wrapping to 60 pixels adds 40, for 80.
    const QFontMetrics metrics(readingHeadingFont(font()));
    const QString text = rowData(row, Qt::DisplayRole).toString();
    if (metrics.horizontalAdvance(text) <= width)
        return headingHeight;
    const int wrapped = metrics.boundingRect(QRect(0, 0, width, headingHeight * 100), HeadingFlags, text).height();
    return headingHeight + std::max(0, wrapped - metrics.height());
}

const AnswerView::Placed *AnswerView::placedAtY(int y) const
{
    // Finds the last block starting at or above y by binary search on top, then checks that y lies
    // inside it. A y above the first block, in the bottom margin or past the content gives null.
    const auto after = std::upper_bound(placed.begin(), placed.end(), y,
                                        [](int value, const Placed &block) { return value < block.top; });
    if (after == placed.begin())
        return nullptr;
    const Placed &block = *std::prev(after);
    return y < block.top + block.height ? &block : nullptr;
}

const AnswerView::Placed *AnswerView::placedOfRow(int row) const
{
    // Uses the same search keyed on each block's first model row, so it needs a non-null layout
    // and blocks in row order. The block found is the last one starting at or before row, with no
    // check that row falls inside it.
    const auto &blocks = layout->blocks();
    const auto after = std::upper_bound(placed.begin(), placed.end(), row, [&](int value, const Placed &block) {
        return value < blocks[static_cast<std::size_t>(block.block)].firstRow;
    });
    if (after == placed.begin())
        return nullptr;
    return &*std::prev(after);
}

QRect AnswerView::contentRect(int row) const
{
    const Placed *block = placedOfRow(row);
    if (!block)
        return {};
    const AnswerLayout::Block &rows = layout->blocks()[static_cast<std::size_t>(block->block)];
    const int offset = row - rows.firstRow;
    const int line = offset / block->columns;
    const int column = offset % block->columns;
    const bool heading = rows.kind != AnswerRowKind::Word;
    return QRect(margin + column * block->cellWidth, block->top + line * cellHeight, block->cellWidth,
                 heading ? block->height : cellHeight);
}

QRect AnswerView::visualRect(const QModelIndex &index) const
{
    // Rows past the model's end are rejected here, since placedOfRow would otherwise give them the
    // last block's geometry. The rect moves from content into viewport coordinates by the scroll
    // value.
    if (!index.isValid() || !layout || index.row() >= model()->rowCount())
        return {};
    return contentRect(index.row()).translated(0, -verticalOffset());
}

void AnswerView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // EnsureVisible scrolls only when the item sticks out above or below, by just enough to show
    // it with a margin to spare; the top case wins when both apply. A null rect, from an invalid
    // or unplaced index, leaves the scroll bar alone.
    const QRect rect = visualRect(index);
    if (rect.isNull())
        return;
    QScrollBar *bar = verticalScrollBar();
    const int viewHeight = viewport()->height();
    if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < 0))
        bar->setValue(bar->value() + rect.top() - margin);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && rect.bottom() > viewHeight))
        bar->setValue(bar->value() + rect.bottom() - viewHeight + margin);
    else if (hint == PositionAtCenter)
        bar->setValue(bar->value() + rect.center().y() - viewHeight / 2);
}

QModelIndex AnswerView::indexAt(const QPoint &point) const
{
    // Points in the left margin, between blocks or right of the last column give no index.
    // Anywhere in a heading or show-all block maps to its one row. In a word block, a point past
    // the last word of a partial line gives none.
    const QPoint content = point + QPoint(0, verticalOffset());
    const Placed *block = placedAtY(content.y());
    if (!block || content.x() < margin)
        return {};
    const AnswerLayout::Block &rows = layout->blocks()[static_cast<std::size_t>(block->block)];
    const int column = (content.x() - margin) / block->cellWidth;
    if (column >= block->columns)
        return {};
    const int offset = (content.y() - block->top) / cellHeight * block->columns + column;
    if (rows.kind != AnswerRowKind::Word)
        return model()->index(rows.firstRow, 0);
    return offset < rows.rowCount ? model()->index(rows.firstRow + offset, 0) : QModelIndex();
}

QModelIndex AnswerView::wordNear(QPoint contentPoint) const
{
    // Unlike indexAt, this clamps to the nearest column and to the block's last word, so a point
    // right of a short last line still finds a word. A show-all block gives its row; other
    // headings give nothing. Only keyboard moves use it.
    const Placed *block = placedAtY(contentPoint.y());
    if (!block)
        return {};
    const AnswerLayout::Block &rows = layout->blocks()[static_cast<std::size_t>(block->block)];
    if (rows.kind == AnswerRowKind::ShowAll)
        return model()->index(rows.firstRow, 0);
    if (rows.kind != AnswerRowKind::Word)
        return {};
    const int column = std::clamp((contentPoint.x() - margin) / block->cellWidth, 0, block->columns - 1);
    const int offset = (contentPoint.y() - block->top) / cellHeight * block->columns + column;
    return model()->index(rows.firstRow + std::min(offset, rows.rowCount - 1), 0);
}

// The word as drawn in its cell: whole when it fits, else cut at the front.
QString AnswerView::fittedText(const QString &text, const QRect &cell, const QFontMetrics &metrics) const
{
    // Two pixels are kept for the cell's frame. Cutting at the left keeps the word's last
    // characters, where the rhyme is.
    const int room = cell.width() - 2;
    // Room for as many of the widest common character holds the word without measuring it,
    // which would cost as much again as drawing it.
    if (static_cast<qsizetype>(characterWidth) * text.size() <= room)
        return text;
    return metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, Qt::ElideLeft, room);
}

// The next row the cursor rests on: a word, or a show-all row.
QModelIndex AnswerView::stepWord(int row, int step) const
{
    // Scans from the row after, or before, in the step's direction, passing over headings. If no
    // word or show-all row is found before either end, it returns the starting row's index, so the
    // cursor stays put.
    for (int next = row + step; next >= 0 && next < model()->rowCount(); next += step)
        if (const AnswerRowKind found = kind(next); found == AnswerRowKind::Word || found == AnswerRowKind::ShowAll)
            return model()->index(next, 0);
    return model()->index(row, 0);
}

bool AnswerView::isShowAll(const QModelIndex &index) const
{
    return index.isValid() && layout && kind(index.row()) == AnswerRowKind::ShowAll;
}

void AnswerView::pressShowAll(int row)
{
    if (isShowAll(model()->index(row, 0)))
        emit showAllRequested(row);
}

QModelIndex AnswerView::firstWord() const
{
    // Starting one row outside the model lets stepWord test row 0 itself; lastWord starts past the
    // end for the same reason.
    return layout && model()->rowCount() > 0 ? stepWord(-1, 1) : QModelIndex();
}

QModelIndex AnswerView::lastWord() const
{
    return layout && model()->rowCount() > 0 ? stepWord(model()->rowCount(), -1) : QModelIndex();
}

QModelIndex AnswerView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    // An answer with no word blocks gives no index. When the current index is on a heading, or
    // there is none, the cursor goes to the first word instead of stepping.
    if (!layout || std::none_of(layout->blocks().begin(), layout->blocks().end(),
                                [](const AnswerLayout::Block &block) { return block.kind == AnswerRowKind::Word; }))
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid() || (kind(current.row()) != AnswerRowKind::Word && !isShowAll(current)))
        return firstWord();
    const QRect here = contentRect(current.row());
    // Up and down keep the column, passing over headings to the nearest line of words.
    const auto verticalStep = [&](int distance) {
        const int direction = distance > 0 ? 1 : -1;
        // Probes every half cell from one step away, down the current cell's centre column, so a
        // heading between two word lines is skipped; with 45-pixel cells the probes fall 22 pixels
        // apart. Running off the content goes to the last or first word.
        for (int y = here.center().y() + distance; y >= 0 && y < contentHeight; y += direction * cellHeight / 2) {
            const QModelIndex found = wordNear(QPoint(here.center().x(), y));
            if (found.isValid() && found != current)
                return found;
        }
        return direction > 0 ? lastWord() : firstWord();
    };
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious:
        return stepWord(current.row(), -1);
    case MoveRight:
    case MoveNext:
        return stepWord(current.row(), 1);
    case MoveUp:
        return verticalStep(-cellHeight);
    case MoveDown:
        return verticalStep(cellHeight);
    case MovePageUp:
        // A page is the viewport less one cell, never less than one cell, so the line at the edge
        // stays in view.
        return verticalStep(-std::max(cellHeight, viewport()->height() - cellHeight));
    case MovePageDown:
        return verticalStep(std::max(cellHeight, viewport()->height() - cellHeight));
    case MoveHome:
        return firstWord();
    case MoveEnd:
        return lastWord();
    }
    return current;
}

int AnswerView::horizontalOffset() const
{
    return 0;
}

int AnswerView::verticalOffset() const
{
    // The scroll bar's value is the content y shown at the viewport's top.
    return verticalScrollBar()->value();
}

bool AnswerView::isIndexHidden(const QModelIndex &) const
{
    // Every row is shown, headings included.
    return false;
}

void AnswerView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // Maps the rubber band into content coordinates. For each word block it touches, the band
    // selects the words in the lines and columns it covers; headings and show-all rows are never
    // selected this way. Each line gives one contiguous range of rows, cut at the block's last
    // word, and the whole selection is applied at once with the caller's command.
    const QRect content = rect.normalized().translated(0, verticalOffset());
    QItemSelection selection;
    const auto &blocks = layout->blocks();
    for (const Placed &block : placed) {
        const AnswerLayout::Block &rows = blocks[static_cast<std::size_t>(block.block)];
        if (rows.kind != AnswerRowKind::Word || block.top > content.bottom()
            || block.top + block.height <= content.top())
            continue;
        const int firstLine = std::max(0, (content.top() - block.top) / cellHeight);
        const int lastLine = std::min(block.height / cellHeight - 1, (content.bottom() - block.top) / cellHeight);
        const int firstColumn = std::max(0, (content.left() - margin) / block.cellWidth);
        const int lastColumn = std::min(block.columns - 1, (content.right() - margin) / block.cellWidth);
        // A band wholly in the margin, or right of the last column, covers no column.
        if (lastColumn < firstColumn)
            continue;
        for (int line = firstLine; line <= lastLine; ++line) {
            const int from = line * block.columns + firstColumn;
            const int to = std::min(line * block.columns + lastColumn, rows.rowCount - 1);
            if (from <= to)
                selection.select(model()->index(rows.firstRow + from, 0), model()->index(rows.firstRow + to, 0));
        }
    }
    selectionModel()->select(selection, command);
}

QRegion AnswerView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const QRect visible = viewport()->rect();
    // For each selected row, the visible part of its cell joins the region.
    for (const QItemSelectionRange &range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QRect rect = visualRect(model()->index(row, 0));
            // Rows past the screen's end need no repainting: stop there, whatever the size.
            if (rect.top() > visible.bottom())
                break;
            if (rect.intersects(visible))
                region += rect;
        }
    return region;
}

void AnswerView::updateGeometries()
{
    QScrollBar *bar = verticalScrollBar();
    // The range lets the last pixel of content reach the viewport's bottom: 1000 pixels of content
    // in a 400-pixel view scroll from 0 to 600. Content shorter than the view does not scroll.
    bar->setSingleStep(cellHeight);
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, contentHeight - viewport()->height()));
    QAbstractItemView::updateGeometries();
}

void AnswerView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (!layout)
        return;
    // The damaged rect is converted to content coordinates. Painting starts at the block that
    // holds its top, found by the same search as placedAtY, and stops at the first block below its
    // bottom. Headings and show-all rows draw their single row. Word blocks draw only the lines
    // inside the damage: cells first, then pinyin in a second pass over the same rows.
    const int top = event->rect().top() + verticalOffset();
    const int bottom = event->rect().bottom() + verticalOffset();
    const QPalette &colours = palette();
    const QFont wordFont = font();
    const QFont headingFont = readingHeadingFont(wordFont);
    QFont lengthFont = wordFont;
    // Headings other than reading headings use this smaller font, 80% of the words' size, in the
    // placeholder colour.
    lengthFont.setPointSizeF(wordFont.pointSizeF() * 0.8);
    const QModelIndex current = currentIndex();
    const QItemSelectionModel *selection = selectionModel();
    const auto &blocks = layout->blocks();

    const auto firstVisible = std::upper_bound(placed.begin(), placed.end(), top,
                                               [](int value, const Placed &block) { return value < block.top; });
    for (auto block = firstVisible == placed.begin() ? firstVisible : std::prev(firstVisible);
         block != placed.end() && block->top <= bottom; ++block) {
        const AnswerLayout::Block &rows = blocks[static_cast<std::size_t>(block->block)];
        if (rows.kind == AnswerRowKind::ShowAll) {
            paintShowAll(painter, contentRect(rows.firstRow).translated(0, -verticalOffset()), rows.firstRow);
            continue;
        }
        if (rows.kind != AnswerRowKind::Word) {
            const QRect rect = contentRect(rows.firstRow).translated(0, -verticalOffset());
            const bool reading = rows.kind == AnswerRowKind::ReadingHeading;
            painter.setFont(reading ? headingFont : lengthFont);
            painter.setPen(colours.color(reading ? QPalette::WindowText : QPalette::PlaceholderText));
            painter.drawText(rect, reading ? HeadingFlags : Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                             rowData(rows.firstRow, Qt::DisplayRole).toString());
            // A one-pixel rule in the palette's Mid colour runs along a reading heading's bottom
            // edge.
            if (reading)
                painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colours.color(QPalette::Mid));
            continue;
        }
        painter.setFont(wordFont);
        // Only the lines crossing the damage are drawn, and to stops at the block's last word, so
        // a partial last line draws no empty cells.
        const int firstLine = std::max(0, (top - block->top) / cellHeight);
        const int lastLine = std::min(block->height / cellHeight - 1, (bottom - block->top) / cellHeight);
        const int from = firstLine * block->columns;
        const int to = std::min(rows.rowCount, (lastLine + 1) * block->columns);
        for (int offset = from; offset < to; ++offset) {
            const int row = rows.firstRow + offset;
            const QModelIndex index = model()->index(row, 0);
            // Each cell is inset by a pixel, which leaves a gap between neighbouring highlights.
            const QRect rect = contentRect(row).translated(0, -verticalOffset()).adjusted(1, 1, -1, -1);
            const bool selected = selection && selection->isSelected(index);
            if (selected)
                painter.fillRect(rect, colours.brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                     QPalette::Highlight));
            // Near rhymes in a lighter colour, halfway to the background.
            QColor wordColour = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
            // Each channel is averaged with the base: black text on a white base gives grey (127,
            // 127, 127).
            if (!selected && index.data(AnswerRole::Near).toBool()) {
                const QColor base = colours.color(QPalette::Base);
                wordColour = QColor((wordColour.red() + base.red()) / 2, (wordColour.green() + base.green()) / 2,
                                    (wordColour.blue() + base.blue()) / 2);
            }
            painter.setPen(wordColour);
            // The characters take at most the top wordHeight of the cell, above the pinyin and the
            // marks.
            const QRect wordRect(rect.left(), rect.top(), rect.width(), std::min(rect.height(), wordHeight));
            paintWord(painter, wordRect, fittedText(index.data().toString(), wordRect, painter.fontMetrics()));
            if (marksShown)
                paintMarks(painter, rect, index.data(AnswerRole::ToneMarks).toString(), selected);
            // The dotted focus frame shows only while the view has focus.
            if (index == current && hasFocus()) {
                painter.setPen(QPen(colours.color(QPalette::Highlight), 1, Qt::DotLine));
                painter.drawRect(rect.adjusted(0, 0, -1, -1));
            }
        }
        if (!showPinyin)
            continue;
        for (int offset = from; offset < to; ++offset) {
            const int row = rows.firstRow + offset;
            const QRect rect = contentRect(row).translated(0, -verticalOffset()).adjusted(1, 1, -1, -1);
            // The pinyin band starts five sixths of the way down the word part: with a 30-pixel
            // word part, that is 25 pixels below the cell's top.
            paintPinyin(painter, QRect(rect.left(), rect.top() + wordHeight * 5 / 6, rect.width(),
                                       rect.height() - wordHeight * 5 / 6),
                        row, selection && selection->isSelected(model()->index(row, 0)));
        }
    }
}

// A show-all row reads as a link, and shows the keyboard's focus as a word does.
void AnswerView::paintShowAll(QPainter &painter, const QRect &rect, int row)
{
    // The link text sits a sixth of a heading above the row's bottom. drawText reports the text's
    // bounds, and the focus frame goes around those bounds, two pixels wider and one taller on
    // each side, not around the whole row.
    QFont link = font();
    link.setUnderline(true);
    painter.setFont(link);
    painter.setPen(palette().color(QPalette::Link));
    const QString text = rowData(row, Qt::DisplayRole).toString();
    QRect bounds;
    painter.drawText(rect.adjusted(0, 0, 0, -headingHeight / 6), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     text, &bounds);
    if (currentIndex().row() == row && hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(bounds.adjusted(-2, -1, 2, 1));
    }
}

int AnswerView::pinyinWidth(int row) const
{
    // Sums each syllable's rounded piece width, separators included; a row without syllables
    // measures 0. Both layOut's cell width and paintPinyin's centring use this sum.
    const std::vector<rhymes::Syllable> *syllables = layout->syllables(row);
    if (!syllables)
        return 0;
    int width = 0;
    for (std::size_t i = 0; i < syllables->size(); ++i)
        width += pieceWidth(pinyinPieces, (*syllables)[i], beforeSyllable(*syllables, i));
    return width;
}


void AnswerView::measurePinyin()
{
    // Pushes one width for every block, 0 for non-word blocks, so each index matches the block
    // index layOut looks up. The vector stays empty while pinyin is hidden or there is no layout.
    blockPinyinWidths.clear();
    if (!layout || !showPinyin)
        return;
    for (const AnswerLayout::Block &block : layout->blocks()) {
        int widest = 0;
        if (block.kind == AnswerRowKind::Word)
            for (int row = block.firstRow; row < block.firstRow + block.rowCount; ++row)
                widest = std::max(widest, pinyinWidth(row));
        blockPinyinWidths.push_back(widest);
    }
}

void AnswerView::paintPinyin(QPainter &painter, const QRect &rect, int row, bool selected) const
{
    // Syllables before the rhyming tail are drawn in the placeholder colour, and the tail in the
    // link colour; a selected row uses the highlighted text colour throughout.
    const std::vector<rhymes::Syllable> *syllables = layout->syllables(row);
    if (!syllables)
        return;
    const QPalette &colours = palette();
    // The syllables that rhyme with the input stand out; the ones before them step back.
    const std::size_t rhyming = std::min(syllables->size(), static_cast<std::size_t>(rowData(row, AnswerRole::RhymingSyllables).toInt()));
    const std::size_t first = syllables->size() - rhyming;
    // The run is centred in the cell by its measured width and set on a baseline one pinyin ascent
    // below the band's top. Each draw returns its advance, which moves the baseline right for the
    // next piece.
    QPointF baseline(rect.left() + (rect.width() - pinyinWidth(row)) / 2.0,
                     rect.top() + QFontMetricsF(pinyinPieces.font()).ascent());
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    for (std::size_t i = 0; i < syllables->size(); ++i) {
        if (i == first)
            painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Link));
        const rhymes::Syllable &syllable = (*syllables)[i];
        const Before place = beforeSyllable(*syllables, i);
        baseline.rx() += pinyinPieces.draw(painter, baseline, pieceKey(syllable, place),
                                           [&] { return pinyinPiece(syllable, place); });
    }
}

// A word centred in its cell, drawn from its characters' glyphs when they stand alone.
void AnswerView::paintWord(QPainter &painter, const QRect &rect, const QString &text) const
{
    // charactersWidth gives a width only when the word can be drawn from cached glyphs; otherwise
    // the painter draws the text centred in its own font. The glyph path centres the same way,
    // with the baseline one ascent below a line-high box centred in the rect.
    const std::optional<qreal> width = wordPieces.charactersWidth(text);
    if (!width) {
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        return;
    }
    const QFontMetricsF metrics(wordPieces.font());
    wordPieces.drawCharacters(painter,
                              QPointF(rect.left() + (rect.width() - *width) / 2,
                                      rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent()),
                              text);
}

void AnswerView::setPinyinShown(bool shown)
{
    // The order matters: measureCells changes the cell height, measurePinyin fills or empties the
    // widths, and only then does layOut read both.
    if (shown == showPinyin)
        return;
    showPinyin = shown;
    measureCells();
    measurePinyin();
    layOut();
}

void AnswerView::mousePressEvent(QMouseEvent *event)
{
    // Each press clears this flag, so only a double-click that began on a show-all row is
    // swallowed.
    showAllJustPressed = false;
    // A middle click puts the word under the pointer on the 选词 list, as Space does the chosen ones.
    if (event->button() == Qt::MiddleButton) {
        const QModelIndex word = indexAt(event->position().toPoint());
        // This test drops presses on headings, on empty space and on invalid indices, whose flags
        // lack ItemIsSelectable.
        if (word.flags() & Qt::ItemIsSelectable) {
            selectionModel()->setCurrentIndex(word, QItemSelectionModel::ClearAndSelect);
            emit chooseRequested();
        }
        event->accept();
        return;
    }
    // A show-all row is pressed like a button; the current word stays where it was.
    if (event->button() == Qt::LeftButton && isShowAll(indexAt(event->position().toPoint()))) {
        // The row is remembered, and the base class never sees this press, so neither the
        // selection nor the current index changes.
        pressedShowAll = indexAt(event->position().toPoint()).row();
        event->accept();
        return;
    }
    QAbstractItemView::mousePressEvent(event);
}

void AnswerView::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed row is cleared whatever happens. It is pressed only when the left button comes
    // up over the same row, so dragging off cancels.
    if (pressedShowAll >= 0) {
        const int pressed = std::exchange(pressedShowAll, -1);
        if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).row() == pressed) {
            showAllJustPressed = true;
            pressShowAll(pressed);
        }
        event->accept();
        return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
}

void AnswerView::contextMenuEvent(QContextMenuEvent *event)
{
    // Over a selected word the selection is kept, so both actions act on every chosen word; over
    // an unselected word, that word alone becomes the selection. Anywhere else no menu opens.
    const QModelIndex word = indexAt(event->pos());
    if (!(word.flags() & Qt::ItemIsSelectable))
        return;
    if (!selectionModel()->isSelected(word))
        selectionModel()->setCurrentIndex(word, QItemSelectionModel::ClearAndSelect);
    QMenu menu(this);
    menu.addAction(tr("Add to the 选词 list (Space)"), this, &AnswerView::chooseRequested);
    menu.addAction(tr("Copy (Ctrl+C)"), this, &AnswerView::copyRequested);
    menu.exec(event->globalPos());
}

// One mark under the middle of each character, in the word's character cells.
void AnswerView::paintMarks(QPainter &painter, const QRect &cell, const QString &marks, bool selected)
{
    // Marks sit one character width apart along the cell's bottom markHeight, the run centred:
    // three marks with 20-pixel characters about a centre at 100 start at 70, then 90 and 110. The
    // painter's font is restored because paintEvent sets the word font only once per block.
    const QFont wordFont = painter.font();
    painter.setFont(markFont(wordFont));
    const QPalette &colours = palette();
    // In the text's colour: the marks are read as the words are, not set back as the pinyin is.
    painter.setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int count = static_cast<int>(marks.size());
    int left = cell.center().x() - count * characterWidth / 2;
    for (const QChar mark : marks) {
        const QRect place(left, cell.bottom() - markHeight, characterWidth, markHeight);
        painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, QString(mark));
        left += characterWidth;
    }
    painter.setFont(wordFont);
}

void AnswerView::resizeEvent(QResizeEvent *event)
{
    // A new width changes the column counts, so the grid is laid out again once the base class has
    // resized the viewport.
    QAbstractItemView::resizeEvent(event);
    layOut();
}

void AnswerView::reset()
{
    // The pressed show-all row and the accessible items refer to old rows, so both are dropped
    // before the base reset. The view then returns to the top and measures the new answer.
    pressedShowAll = -1;
    forgetAnswerItems(this);
    QAbstractItemView::reset();
    verticalScrollBar()->setValue(0);
    measurePinyin();
    layOut();
}

void AnswerView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The pieces are kept from answer to answer, for one font.
        wordPieces.setFont(font());
        pinyinPieces.setFont(pinyinFont(font()));
        // With the new fonts in place, cells and pinyin widths are remeasured before the layout.
        measureCells();
        measurePinyin();
        layOut();
    }
    QAbstractItemView::changeEvent(event);
}

void AnswerView::keyPressEvent(QKeyEvent *event)
{
    // Enter or Space on a show-all row presses it, as on a button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        && isShowAll(currentIndex())) {
        pressShowAll(currentIndex().row());
        event->accept();
        return;
    }
    // The base class would copy only the current word, and hand Enter on to the window.
    if (event->matches(QKeySequence::Copy) || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit copyRequested();
        event->accept();
        return;
    }
    // Space or Insert with any modifier held goes on to the base class.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Insert) && event->modifiers() == Qt::NoModifier) {
        emit chooseRequested();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void AnswerView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The words now under the pointer came with the show-all row's press: none is copied.
    if (std::exchange(showAllJustPressed, false)) {
        event->accept();
        return;
    }
    // The base class handles the click first; then the word under the pointer replaces the
    // selection. A double-click off any word copies nothing.
    QAbstractItemView::mouseDoubleClickEvent(event);
    // A double-click copies the word under the pointer, whatever was chosen before.
    const QModelIndex word = indexAt(event->position().toPoint());
    if (!(word.flags() & Qt::ItemIsSelectable))
        return;
    selectionModel()->setCurrentIndex(word, QItemSelectionModel::ClearAndSelect);
    emit copyRequested();
}

bool AnswerView::viewportEvent(QEvent *event)
{
    // The pointer over a show-all row says it can be pressed.
    if (event->type() == QEvent::MouseMove && layout) {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (isShowAll(indexAt(move->position().toPoint())))
            viewport()->setCursor(Qt::PointingHandCursor);
        else
            viewport()->unsetCursor();
    }
    // A word cut in its cell is named whole above its readings.
    if (event->type() == QEvent::ToolTip && layout) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex word = indexAt(help->pos());
        if (word.isValid() && kind(word.row()) == AnswerRowKind::Word) {
            const QRect cell = visualRect(word).adjusted(1, 1, -1, -1);
            const QString text = word.data().toString();
            if (fittedText(text, cell, QFontMetrics(font())) != text) {
                QToolTip::showText(help->globalPos(), text + u'\n' + word.data(Qt::ToolTipRole).toString(),
                                   viewport(), cell);
                return true;
            }
        }
    }
    return QAbstractItemView::viewportEvent(event);
}

void AnswerView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // The screen reader hears the new item only while the view has focus, so current-index changes
    // made while focus is elsewhere stay silent.
    if (current.isValid() && hasFocus())
        announceAnswerItem(this, current.row());
}
