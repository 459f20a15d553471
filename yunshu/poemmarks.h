#pragma once

#include "verse/check.h"

#include <QWidget>

#include <vector>

// The checked poem drawn line by line, each character with its 平仄 mark under it: green where
// it fits its place, blue for a character of both classes (中), red where a fault says it is
// wrong, grey for one whose class is unknown. A rhyme line ends in its rhyme group, red when it
// is out of the poem's rhyme; in free form a letter names each line's rhyme chain. Only the
// rows and columns on screen are drawn, so a long paste costs no more than a poem.
class PoemMarks : public QWidget
{
    Q_OBJECT

public:
    explicit PoemMarks(QWidget *parent = nullptr);

    void setLines(std::vector<verse::Line> lines);
    const std::vector<verse::Line> &lines() const { return shownLines; }
    // Sets off a character (position 1-based) or, with position 0, a whole line; line 0: none.
    void setHighlight(int line, int position);
    // Where a line's character is drawn, for scrolling to it.
    QRect cellRect(int line, int position) const;

    // What a reader of the screen hears for a character: it, its class and whether it fits.
    QString describe(int line, int position) const;
    void retranslate();

    QSize sizeHint() const override;

signals:
    // A character was clicked: its line and position, 1-based.
    void characterClicked(int line, int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void measure();
    int rowTop(int row) const;  // row 0-based; the count of rows gives the bottom
    int rowAt(int y) const;
    QFont characterFont() const;
    QFont markFont() const;
    QString rhymeLabel(const verse::Line &line) const;
    void describeAll();

    std::vector<verse::Line> shownLines;
    int highlightedLine = 0;
    int highlightedPosition = 0;
    // Sizes follow the font: a cell is a character over its mark.
    int cellWidth = 0;
    int rowHeight = 0;
    qreal characterBaseline = 0;  // from a row's top
    qreal markBaseline = 0;
    int characterHeight = 0;      // from a row's top to below the character's ink
    int gutter = 0;
    int widest = 0;  // characters in the longest line
};
