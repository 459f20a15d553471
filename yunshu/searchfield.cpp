#include "searchfield.h"

#include <QAbstractItemView>
#include <QLineEdit>

SearchField::SearchField(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(NoInsert);
    // Inline completion from the history would turn 光 into 光明 while typing.
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Its size never follows its text or its history: a long paste or entry would widen the
    // window past the screen. Long entries are elided in the drop-down and whole in their tooltip.
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(2);
    view()->setTextElideMode(Qt::ElideMiddle);
    lineEdit()->setClearButtonEnabled(true);
    lineEdit()->setMaxLength(MaxInputLength);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SearchField::takeText);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &SearchField::inputConfirmed);
}

// The length limit counts UTF-16 units, so a paste cut there may end in the first half of a
// character beyond the BMP (𠀀), which would show as �: that half goes too.
void SearchField::takeText(const QString &text)
{
    qsizetype half = -1;
    for (qsizetype i = 0; i < text.size() && half < 0; ++i)
        if (text.at(i).isHighSurrogate() && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate()))
            half = i;
    cutHalf = half >= 0 || (cutHalf && text.size() >= MaxInputLength - 1);
    if (half >= 0) {
        // Setting the text again comes back here with the whole characters.
        lineEdit()->setText(QString(text).remove(half, 1));
        lineEdit()->setCursorPosition(static_cast<int>(half));
        return;
    }
    emit inputChanged(text);
}

bool SearchField::isFull() const
{
    return input().size() >= MaxInputLength || cutHalf;
}

QString SearchField::input() const
{
    return lineEdit()->text();
}

void SearchField::setHistory(const QStringList &inputs)
{
    const QString typed = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    {
        const QSignalBlocker quietBox(this);
        const QSignalBlocker quietText(lineEdit());
        clear();
        addItems(inputs);
        for (int i = 0; i < inputs.size(); ++i)
            setItemData(i, inputs.at(i), Qt::ToolTipRole);
        setCurrentIndex(-1);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
    }
}
