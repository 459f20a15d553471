#include "searchfield.h"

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
    lineEdit()->setClearButtonEnabled(true);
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
        setCurrentIndex(-1);
        lineEdit()->setText(typed);
        lineEdit()->setCursorPosition(cursor);
    }
}
