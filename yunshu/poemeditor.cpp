/*
 * Limits the text area for the poem to MaxCharacters UTF-16 units. A paste through
 * insertFromMimeData and a whole text given to setPoem both pass through fitting, which keeps as
 * much as there is room for and counts what it drops. Whenever anything is dropped, pasteCut is
 * emitted once with that count.
 */
#include "poemeditor.h"

#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

PoemEditor::PoemEditor(QWidget *parent)
    : QPlainTextEdit(parent)
{
    // A poem copied from a web page often comes as one paragraph: it is wrapped, not cut off.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QString PoemEditor::fitting(const QString &text, int room, int *leftOut) const
{
    *leftOut = 0;
    // room and the counts are in UTF-16 units, as QString::size measures them.
    if (text.size() <= room)
        return text;
    // The room can be zero or negative when the text is already full, and then nothing is kept.
    int kept = std::max(0, room);
    // A cut just after a high surrogate would split a pair, so that unit goes as well. With room 5
    // and a pair at units 4–5, four units are kept.
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    *leftOut = static_cast<int>(text.size()) - kept;
    return text.left(kept);
}

void PoemEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const int selected = static_cast<int>(textCursor().selectedText().size());
    // characterCount includes the final paragraph separator, hence the -1, and the selection will
    // be replaced, so it frees room. For example, with 19990 characters and 5 selected, room is
    // 20000 − (19991 − 1 − 5) = 15.
    const int room = MaxCharacters - (static_cast<int>(document()->characterCount()) - 1 - selected);
    int leftOut = 0;
    const QString kept = fitting(source->text(), room, &leftOut);
    QTextCursor cursor = textCursor();
    cursor.insertText(kept);
    setTextCursor(cursor);
    ensureCursorVisible();
    if (leftOut > 0)
        emit pasteCut(leftOut);
}

void PoemEditor::setPoem(const QString &text)
{
    int leftOut = 0;
    setPlainText(fitting(text, MaxCharacters, &leftOut));
    if (leftOut > 0)
        emit pasteCut(leftOut);
}
