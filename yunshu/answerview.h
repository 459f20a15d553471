#pragma once

#include "answerroles.h"
#include "shapedpieces.h"

#include <QAbstractItemView>

#include <vector>

class QPainter;

// The answer as a flowing grid: each heading on a line of its own, the words of one length in
// cells of one width, as many to a line as fit. A word is drawn whole; only when the view is
// narrower than its cell is it cut at the front, keeping the end that rhymes, and its tooltip
// gives it whole. The layout is arithmetic on the model's blocks (its AnswerLayout), so thousands
// of words cost no more than the few dozen lines on screen; all else comes through data() and the
// roles of answerroles.h.
class AnswerView : public QAbstractItemView
{
    Q_OBJECT

public:
    explicit AnswerView(QWidget *parent = nullptr);

    // The model must implement AnswerLayout too; another one shows nothing.
    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;

    // The pinyin under each word, the rhyming syllables set off; on by default.
    void setPinyinShown(bool shown);
    bool pinyinShown() const { return showPinyin; }
    // A 平/仄 mark under each character of every word, from the model's AnswerRole::ToneMarks.
    void setToneMarksShown(bool shown);
    bool toneMarksShown() const { return marksShown; }
    // Presses a show-all row, as a click, Enter or a screen reader's action does.
    void pressShowAll(int row);

signals:
    // Double-click, Enter or the copy shortcut on the chosen words.
    void copyRequested();
    // Space, Insert, a middle click or the context menu: the chosen words go on the 选词 list.
    void chooseRequested();
    // A reading's show-all row was pressed: its words cut short by the limit are wanted.
    void showAllRequested(int row);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // A block of the model placed in content coordinates (y grows down from the top).
    struct Placed
    {
        int block;
        int top;
        int height;
        int columns;    // words to a line; 1 for a heading
        int cellWidth;  // the whole width for a heading
    };

    void layOut();
    int readingHeadingHeight(int row, int width) const;
    void measureCells();
    void paintMarks(QPainter &painter, const QRect &cell, const QString &marks, bool selected);
    const Placed *placedAtY(int y) const;
    const Placed *placedOfRow(int row) const;
    QRect contentRect(int row) const;  // in content coordinates
    QModelIndex wordNear(QPoint contentPoint) const;
    QString fittedText(const QString &text, const QRect &cell, const QFontMetrics &metrics) const;
    QModelIndex stepWord(int row, int step) const;
    bool isShowAll(const QModelIndex &index) const;
    void paintShowAll(QPainter &painter, const QRect &rect, int row);
    QModelIndex firstWord() const;
    QModelIndex lastWord() const;
    AnswerRowKind kind(int row) const;
    QVariant rowData(int row, int role) const;
    void measurePinyin();
    int pinyinWidth(int row) const;
    void paintPinyin(QPainter &painter, const QRect &rect, int row, bool selected) const;
    void paintWord(QPainter &painter, const QRect &rect, const QString &text) const;

    const AnswerLayout *layout = nullptr;  // the model's, or nothing without one
    std::vector<Placed> placed;
    int contentHeight = 0;
    int cellHeight = 0;
    int headingHeight = 0;
    int characterWidth = 0;
    int margin = 0;
    bool showPinyin = true;
    int wordHeight = 0;                        // the characters' part of a cell
    std::vector<int> blockPinyinWidths;        // per model block: its widest pinyin
    mutable ShapedPieces wordPieces;    // the words' characters, in the view's font
    mutable ShapedPieces pinyinPieces;  // the syllables, in the pinyin font
    bool marksShown = false;
    int markHeight = 0;  // the line of marks under a word, when shown
    int pressedShowAll = -1;  // the show-all row under a mouse button held down
    bool showAllJustPressed = false;  // the second click of a double-click on it is no copy
};
