#pragma once

#include <QComboBox>

// The search field: an editable combo box whose drop-down holds the history. It never
// completes or inserts by itself: what the user typed is exactly what is searched.
class SearchField : public QComboBox
{
    Q_OBJECT

public:
    // Far more than a line of verse; a longer paste is cut here, since the line edit lays out its
    // whole text on every keystroke and a pasted page would make each one take a visible moment.
    static constexpr int MaxInputLength = 500;

    explicit SearchField(QWidget *parent = nullptr);

    QString input() const;
    // Whether the field holds as much as it takes, so that a paste may have been cut.
    bool isFull() const;
    // Replaces the drop-down's items and leaves the text being typed alone.
    void setHistory(const QStringList &inputs);

signals:
    void inputChanged(const QString &input);
    void inputConfirmed();  // Enter in the field

private:
    void takeText(const QString &text);

    bool cutHalf = false;  // the last paste was cut before half a character
};
