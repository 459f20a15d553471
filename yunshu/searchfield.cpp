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
    connect(lineEdit(), &QLineEdit::textChanged, this, &SearchField::inputChanged);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &SearchField::inputConfirmed);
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
