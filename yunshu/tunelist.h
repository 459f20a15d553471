#pragma once

#include "verse/tunes.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;

// The tunes of the 词谱 as a list to pick from: a field that narrows it by name, pinyin or
// initials (江南, rumeng, rml), and its order, by length or by name.
class TuneList : public QWidget
{
    Q_OBJECT

public:
    explicit TuneList(QWidget *parent = nullptr);

    // The book outlives the list; nullptr empties it.
    void setBook(const verse::TuneBook *book);

signals:
    void tuneChosen(const verse::Tune *tune);

private:
    void refill();

    const verse::TuneBook *book = nullptr;
    std::vector<const verse::Tune *> shown;
    QLineEdit *search = nullptr;
    QComboBox *order = nullptr;
    QListWidget *list = nullptr;
};
